// The texture cache: one load per path, misses retried, unloading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/define/TextureManager.h"
#include "platform/engine/World.h"
#include "support/Harness.h"

namespace {

// The pid in the directory name keeps test processes running side by side out of each other's
// files. The resource root is set to this directory, so the path "Texture/Stage1" is looked up as
// Texture/Stage1.png below it.
struct Textures : ::testing::Test {
    Textures() {
        root = std::filesystem::temp_directory_path() / ("tz_textures_" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Texture");
        h.World().GetResources().SetRoot(root.string());
    }
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the whole run.
    ~Textures() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next load.
    void Write(const char* name) { std::ofstream(root / "Texture" / name) << "picture"; }
    void Remove(const char* name) { std::filesystem::remove(root / "Texture" / name); }

    tz::test::Harness h;
    std::filesystem::path root;
};

TEST_F(Textures, EachPathLoadsOnceAndMissesAreRetried) {
    TextureManager* textures = TextureManager::get();
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(TextureManager::get(), textures);
    EXPECT_EQ(textures->GetNode()->Name(), "_TextureManager");
    EXPECT_EQ(textures->GetNode()->GetScene(), &h.World().PersistentScene());

    Write("Stage1.png");
    auto first = textures->LoadTexture("Texture/Stage1");
    ASSERT_NE(first, nullptr);
    // With the file gone, only the cache can supply the second load.
    Remove("Stage1.png");
    EXPECT_EQ(textures->LoadTexture("Texture/Stage1"), first) << "served from the cache, not the file";

    auto* widget = h.World().CreateNode("Picture")->AddComponent<widgets::TextureWidget>();
    textures->SetUITexture(widget, "Texture/Stage1");
    EXPECT_EQ(widget->mainTexture, first);
    textures->SetUITexture(widget, "Texture/Missing");
    EXPECT_EQ(widget->mainTexture, first) << "a missing picture leaves the widget as it was";
    // A miss must leave no entry behind, or the file written next would never be looked for.
    EXPECT_FALSE(textures->IsCached("Texture/Missing"));
    Write("Missing.png");
    EXPECT_NE(textures->LoadTexture("Texture/Missing"), nullptr) << "tried again";
    EXPECT_EQ(textures->LoadTexture(""), nullptr);

    textures->UnloadTexture("Texture/Stage1");
    EXPECT_FALSE(textures->IsCached("Texture/Stage1"));
    // Unloading drops only the cache entry, so this load goes back to the missing file.
    EXPECT_EQ(textures->LoadTexture("Texture/Stage1"), nullptr) << "loaded again, and the file is gone";
    EXPECT_EQ(widget->mainTexture, first) << "the widget keeps what it shows";
    textures->SetUITexture(widget, TextureManager::TexturePtr{});
    EXPECT_EQ(widget->mainTexture, nullptr);
    textures->ClearCache();
    EXPECT_EQ(textures->CachedCount(), 0u);
}

}  // namespace
