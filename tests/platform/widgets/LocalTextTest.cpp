// The text store: file format, placeholders, missing keys and resources, and the label component.
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/engine/Log.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"

using namespace uitest;
using widgets::LocalText;

namespace {

// Writes small language files to a temporary resource folder, loads them through the text store
// and checks the texts, the fallbacks and the logged complaints. The store is reached through
// static calls but belongs to the current world, so the order in which worlds are created and
// destroyed matters. Log messages are collected in this global because the sink is a plain
// function that can carry no state.
std::vector<std::string> g_logged;
void Capture(engine::LogLevel, std::string_view text) {
    // Makes an owned copy, since a string_view only borrows the characters.
    g_logged.emplace_back(text);
}

struct LocalTextTest : UiFixture {
    std::filesystem::path dir;
    LocalTextTest() {
        // The test's own name in the path keeps tests that run side by side out of each other's
        // files.
        dir =
            std::filesystem::temp_directory_path() /
            ("tz_localtext_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir / "Language");
        world.GetResources().SetRoot(dir.string());
        g_logged.clear();
        engine::SetLogSink(&Capture);
    }
    ~LocalTextTest() override {
        // The sink is detached before the clean-up.
        engine::SetLogSink(nullptr);
        std::error_code ec;
        // With the error code argument a failed removal is reported in ec and not thrown, which
        // matters inside a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& content) {
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the file is complete before a Load follows.
        std::ofstream(dir / "Language" / (name + ".txt"), std::ios::binary) << content;
    }
    size_t LoggedWith(const std::string& part) const {
        // Counts messages that contain the part, so a message with it twice still counts once.
        return static_cast<size_t>(std::count_if(g_logged.begin(), g_logged.end(),
                                                 [&](auto& l) { return l.find(part) != std::string::npos; }));
    }
};

TEST_F(LocalTextTest, ReadsKeysTextsAndPlaceholders) {
    // Starts with a byte order mark and mixes both line endings. Comment and blank lines count in
    // the numbering, which makes the line without a tab number 6. A # inside a text is kept.
    Write("English",
          "\xEF\xBB\xBF# texts of the lobby\r\n"
          "Stage\tStage {0}\r\n"
          "\n"
          "Text022\t[FF0000]{0}[-] of {1} #a\n"
          "Multi\tfirst\\nsecond \\\\n\n"
          "NoTab line is skipped\n"
          "Empty\t\n");
    ASSERT_TRUE(LocalText::Load("Language/English"));
    EXPECT_EQ(LocalText::Language(), "English");
    EXPECT_EQ(LocalText::GetText("Stage"), "Stage {0}");
    EXPECT_EQ(LocalText::Format("Stage", 12), "Stage 12");
    EXPECT_EQ(LocalText::Format("Text022", 3, "10"), "[FF0000]3[-] of 10 #a");
    // The file holds a backslash and n after "first", which becomes a line break. The doubled
    // backslash becomes a single one, and the n after it stays a letter.
    EXPECT_EQ(LocalText::GetText("Multi"), "first\nsecond \\n");
    EXPECT_TRUE(LocalText::Has("Empty"));
    EXPECT_EQ(LocalText::GetText("Empty"), "");
    EXPECT_FALSE(LocalText::Has("NoTab line is skipped"));
    EXPECT_EQ(LoggedWith("line 6"), 1u) << "the bad line is reported by number";
}

TEST_F(LocalTextTest, MissingKeyShowsTheKeyAndLogsOnce) {
    Write("English", "Ok\tOK\n");
    ASSERT_TRUE(LocalText::Load("Language/English"));
    EXPECT_EQ(LocalText::GetText("eDemand_GameExit"), "eDemand_GameExit");
    // The key itself serves as the format, and having no placeholder it ignores the argument. This
    // second miss adds no log entry.
    EXPECT_EQ(LocalText::Format("eDemand_GameExit", 1), "eDemand_GameExit");
    EXPECT_EQ(LoggedWith("eDemand_GameExit"), 1u);
}

TEST_F(LocalTextTest, MissingResourceFailsAndKeepsTheLoadedTexts) {
    Write("English", "Ok\tOK\n");
    ASSERT_TRUE(LocalText::Load("Language/English"));
    EXPECT_FALSE(LocalText::Load("Language/Klingon"));
    EXPECT_FALSE(LocalText::Load("../outside"));
    EXPECT_EQ(LocalText::GetText("Ok"), "OK");
    EXPECT_EQ(LocalText::Language(), "English");

    Write("Korean", "Ok\t\xED\x99\x95\xEC\x9D\xB8\n");
    ASSERT_TRUE(LocalText::Load("Language/Korean"));
    EXPECT_EQ(LocalText::GetText("Ok"), "\xED\x99\x95\xEC\x9D\xB8");
}

TEST_F(LocalTextTest, EachWorldHasItsOwnTexts) {
    ASSERT_TRUE(LocalText::LoadFromText("English", "Ok\tOK\n"));
    {
        // Has looks in the current world, so the text is not found here. When the block ends, the
        // outer world is current again with its texts intact.
        engine::World other;  // the current world while it lives
        EXPECT_FALSE(LocalText::Has("Ok"));
    }
    EXPECT_EQ(LocalText::GetText("Ok"), "OK");
}

TEST_F(LocalTextTest, LabelShowsItsKeysTextOnStartAndEveryReEnable) {
    ASSERT_TRUE(LocalText::LoadFromText("English", "Ok\tOK\nCancel\tCancel\n"));
    engine::Node* n = camera->CreateChild("caption");
    auto* label = n->AddComponent<widgets::Label>();
    auto* loc = n->AddComponent<widgets::LocalizeLabel>();
    loc->key = "Ok";
    engine::Node* m = camera->CreateChild("keyless");
    auto* label2 = m->AddComponent<widgets::Label>();
    // In English the key and its text are equal, so only the French text below proves that a
    // lookup took place.
    label2->SetText("Cancel");  // an empty key takes the label's own text as the key
    m->AddComponent<widgets::LocalizeLabel>();
    h.Step();
    EXPECT_EQ(label->Text(), "OK");
    EXPECT_EQ(label2->Text(), "Cancel");

    ASSERT_TRUE(LocalText::LoadFromText("French", "Ok\tD'accord\nCancel\tAnnuler\n"));
    EXPECT_EQ(label->Text(), "OK") << "no refresh while it stays shown";
    // No step follows, so the refresh must happen during the re-enabling itself.
    n->SetActive(false);
    m->SetActive(false);
    n->SetActive(true);
    m->SetActive(true);
    EXPECT_EQ(label->Text(), "D'accord");
    EXPECT_EQ(label2->Text(), "Annuler");
}

}  // namespace
