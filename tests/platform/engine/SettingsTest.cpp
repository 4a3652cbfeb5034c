#include "platform/engine/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tz-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        StoredSettings::SetWriteHookForTest(nullptr);
        std::error_code ec;
        fs::permissions(folder_ / StoredSettings::kFileName, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }
    fs::path File() const { return folder_ / StoredSettings::kFileName; }

    fs::path folder_;
};

TEST_F(StoredSettingsTest, ReopenReadsBackEveryTypeExactly) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"Ad", -1}};
    const std::vector<std::pair<std::string, float>> floats = {{"tenth", 0.1f},    {"third", 1.0f / 3},
                                                               {"tiny", 1e-45f},   {"big", FLT_MAX},
                                                               {"negZero", -0.0f}, {"one", 1.0f}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"escapes", "quote \" backslash \\ newline \n tab \t"},
        {"utf8", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"nul", std::string("a\0b", 3)},
        {"\xE9\x8D\xB5", "key in UTF-8"},
    };
    {
        StoredSettings s(folder_);
        for (const auto& [k, v] : ints) s.SetInt(k, v);
        for (const auto& [k, v] : floats) s.SetFloat(k, v);
        for (const auto& [k, v] : texts) s.SetString(k, v);
        s.SetString("bad", "a\xFF");  // stored repaired, so memory and file agree
        EXPECT_EQ(s.GetString("bad"), "a\xEF\xBF\xBD");
        ASSERT_TRUE(s.Save());
    }
    StoredSettings s(folder_);
    for (const auto& [k, v] : ints) EXPECT_EQ(s.GetInt(k, 7), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(k, 7)), std::bit_cast<uint32_t>(v)) << k;
    for (const auto& [k, v] : texts) EXPECT_EQ(s.GetString(k, "x"), v) << k;
    EXPECT_EQ(s.GetString("bad"), "a\xEF\xBF\xBD");

    // The wrong type reads as missing.
    EXPECT_EQ(s.GetInt("utf8", 42), 42);
    EXPECT_EQ(s.GetInt("one", 42), 42);
    EXPECT_EQ(s.GetFloat("max", 4.5f), 4.5f);
    EXPECT_EQ(s.GetString("tenth", "d"), "d");
    EXPECT_EQ(s.GetInt("missing", 3), 3);
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"settings.json"});
}

TEST_F(StoredSettingsTest, FrameFlushWritesOnlyChanges) {
    StoredSettings s(folder_);
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_FALSE(fs::exists(File()));  // nothing changed, nothing written

    s.SetInt("enablemusic", 10);
    s.SetString("GDPREnable", "yes");
    EXPECT_TRUE(s.IsDirty());
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(StoredSettings(folder_).GetInt("enablemusic"), 10);

    s.SetInt("enablemusic", 10);  // same value: no write due
    EXPECT_FALSE(s.IsDirty());
    s.SetInt("GDPREnable", 1);  // a key changes type
    s.DeleteKey("missing");
    EXPECT_TRUE(s.FlushIfDirty());
    {
        StoredSettings again(folder_);
        EXPECT_EQ(again.GetInt("GDPREnable"), 1);
        EXPECT_EQ(again.GetString("GDPREnable", "none"), "none");
    }

    s.DeleteKey("enablemusic");
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_FALSE(StoredSettings(folder_).HasKey("enablemusic"));
    s.DeleteAll();
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_FALSE(StoredSettings(folder_).HasKey("GDPREnable"));

    StoredSettings memoryOnly;
    memoryOnly.SetInt("a", 1);
    EXPECT_EQ(memoryOnly.GetInt("a"), 1);
    EXPECT_TRUE(memoryOnly.FlushIfDirty());
    EXPECT_FALSE(memoryOnly.Save());
}

// The process dies at each step of a write; the file must then hold the old values or the new ones.
StoredSettings::WriteStep g_dieAt;
void DieAt(StoredSettings::WriteStep step) {
    if (step == g_dieAt) _exit(0);
}

TEST_F(StoredSettingsTest, AKillDuringAWriteLeavesTheOldOrTheNewFile) {
    struct Case {
        StoredSettings::WriteStep step;
        bool durable;
        bool expectNew;
    };
    const Case cases[] = {
        {StoredSettings::WriteStep::TempHalfWritten, true, false},
        {StoredSettings::WriteStep::TempWritten, true, false},
        {StoredSettings::WriteStep::Renamed, true, true},
        {StoredSettings::WriteStep::TempHalfWritten, false, false},
        {StoredSettings::WriteStep::TempWritten, false, false},
        {StoredSettings::WriteStep::Renamed, false, true},
    };
    std::string longText(20000, 'x');  // the half-written file is far from complete
    for (const Case& c : cases) {
        {
            StoredSettings old(folder_);
            old.DeleteAll();
            old.SetInt("A0", 1);
            old.SetString("U01", "old");
            ASSERT_TRUE(old.Save());
        }
        const std::string oldFile = ReadFile(File());

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoredSettings s(folder_);
            s.SetInt("A0", 2);
            s.SetString("U01", longText);
            s.SetFloat("F1", 0.25f);
            g_dieAt = c.step;
            StoredSettings::SetWriteHookForTest(&DieAt);
            c.durable ? s.Save() : s.FlushIfDirty();
            _exit(3);  // the hook did not run
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << static_cast<int>(c.step);

        StoredSettings after(folder_);
        if (c.expectNew) {
            EXPECT_EQ(after.GetInt("A0"), 2);
            EXPECT_EQ(after.GetString("U01"), longText);
            EXPECT_EQ(after.GetFloat("F1"), 0.25f);
        } else {
            EXPECT_EQ(ReadFile(File()), oldFile) << static_cast<int>(c.step);
            EXPECT_EQ(after.GetInt("A0"), 1);
            EXPECT_FALSE(after.HasKey("F1"));
        }
        // Nothing was judged damaged, and a leftover temporary file does not stop the next save.
        for (const std::string& name : FileNames(folder_)) EXPECT_EQ(name.find("damaged"), std::string::npos);
        after.SetInt("A1", 5);
        EXPECT_TRUE(after.Save());
    }
}

std::vector<std::string> g_errors;
void CollectErrors(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) g_errors.emplace_back(text);
}

TEST_F(StoredSettingsTest, ADamagedFileIsKeptAsideAndNeverOverwritten) {
    const std::vector<std::string> damaged = {
        "{\"A0\": 1, ",          // cut short
        "",                      // empty
        "[1, 2]",                // not an object
        "{\"A0\": [1]}",         // a value of no stored type
        "{\"A0\": true}",        //
        "{\"A0\": null}",        //
        "{\"A0\": {\"x\": 1}}",  //
        "{\"A0\": 4294967296}",  // not a 32-bit int
        "{\"A0\": 1e300}",       // not a float
        "{\"A0\": \"a\xFF\"}",   // invalid UTF-8
    };
    FakeClock clock(std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + std::chrono::hours{3} +
                    std::chrono::minutes{4} + std::chrono::seconds{5});
    SetClock(&clock);
    const fs::path aside = folder_ / "settings.json.damaged-20240102T030405Z";
    for (const std::string& text : damaged) {
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        WriteFile(File(), text);
        g_errors.clear();
        SetLogSink(&CollectErrors);
        StoredSettings s(folder_);
        SetLogSink(nullptr);
        EXPECT_FALSE(s.HasKey("A0")) << text;
        ASSERT_EQ(g_errors.size(), 1u) << text;
        EXPECT_NE(g_errors[0].find("damaged"), std::string::npos) << g_errors[0];
        EXPECT_EQ(ReadFile(aside), text);
        EXPECT_FALSE(fs::exists(File()));

        s.SetInt("A0", 9);
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(ReadFile(aside), text);
        EXPECT_EQ(StoredSettings(folder_).GetInt("A0"), 9);
    }

    // A second damaged file in the same second gets its own name.
    WriteFile(File(), "garbage");
    StoredSettings again(folder_);
    EXPECT_EQ(ReadFile(folder_ / "settings.json.damaged-20240102T030405Z-2"), "garbage");
    SetClock(nullptr);
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    auto refusesToWrite = [&] {
        SetLogSink([](LogLevel, std::string_view) {});
        StoredSettings s(folder_);
        s.SetInt("A0", 2);
        bool flushed = s.FlushIfDirty();
        bool saved = s.Save();
        SetLogSink(nullptr);
        return !flushed && !saved && !s.HasKey("A1");
    };
    // A folder in the file's place cannot be read, even by root.
    fs::create_directory(File());
    WriteFile(File() / "A1", "keep");
    EXPECT_TRUE(refusesToWrite());
    EXPECT_EQ(ReadFile(File() / "A1"), "keep");
    fs::remove_all(File());

    if (geteuid() == 0) return;  // root reads files without permission
    WriteFile(File(), "{\"A1\": 1}");
    fs::permissions(File(), fs::perms::none);
    EXPECT_TRUE(refusesToWrite());
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(File()), "{\"A1\": 1}");
}

TEST(StoredSettingsFolderTest, DefaultFolderFollowsOptionThenEnvironment) {
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    };
    std::vector<Env> env = {{"TZ_SETTINGS_DIR", {}}, {"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (Env& e : env)
        if (const char* v = std::getenv(e.name)) e.saved = v;
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    struct Case {
        const char* option;
        const char* dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/s", "/env/s", "/xdg", "/home/p", "/opt/s"},
        {"", "/env/s", "/xdg", "/home/p", "/env/s"},
        {"", "", "/xdg", "/home/p", "/xdg/tzorvanimelka"},
        {"", nullptr, "relative", "/home/p", "/home/p/.local/share/tzorvanimelka"},
        {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/tzorvanimelka"},
    };
    for (const Case& c : cases) {
        set("TZ_SETTINGS_DIR", c.dir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(StoredSettings::DefaultFolder(c.option), fs::path(c.expected)) << c.expected;
    }
    for (const Env& e : env) set(e.name, e.saved ? e.saved->c_str() : nullptr);
}

}  // namespace
}  // namespace engine
