/*
 * Tests the settings store, mainly against real files in a temporary folder made for the test.
 * Values go from the setters into memory, and from there to disk either through Save, which
 * reports the result itself, or through FlushIfDirty, which hands a copy to a writer and needs
 * WaitUntilWritten before the file can be checked. Opening the folder with another store shows
 * what reached the disk. Forked children play a killed process and a second running copy. The
 * write hook, log sink and clock are shared by the whole process, so they have to be put back
 * after use.
 */
#include "platform/engine/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A missing or unreadable file gives an empty string and no error, the same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, so a store opened next sees the whole text.
void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to compare with a list.
    std::sort(names.begin(), names.end());
    return names;
}

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and folder_ takes
        // the name only after that.
        std::string pattern = (fs::temp_directory_path() / "tz-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The hook is static and would otherwise stay active in the next test. The error_code
        // forms below keep a missing file or folder from throwing.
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
    // 1e-45f rounds to the smallest float above zero, and together with FLT_MAX it covers both
    // ends of the positive range; 0.1f and 1/3 have no exact decimal form of a few digits.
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
        // This store is closed before the next one opens, so the values read below can only come
        // from the file.
        StoredSettings s(folder_);
        for (const auto& [k, v] : ints) s.SetInt(k, v);
        for (const auto& [k, v] : floats) s.SetFloat(k, v);
        for (const auto& [k, v] : texts) s.SetString(k, v);
        s.SetString("bad", "a\xFF");  // stored repaired, so memory and file agree
        EXPECT_EQ(s.GetString("bad"), "a\xEF\xBF\xBD");
        ASSERT_TRUE(s.Save());
    }
    StoredSettings s(folder_);
    // The fallbacks 7 and "x" differ from the stored values, so a lost key cannot pass. Floats are
    // compared by their bits because -0.0f == 0.0f would hide a lost sign.
    for (const auto& [k, v] : ints) EXPECT_EQ(s.GetInt(k, 7), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(k, 7)), std::bit_cast<uint32_t>(v)) << k;
    for (const auto& [k, v] : texts) EXPECT_EQ(s.GetString(k, "x"), v) << k;
    EXPECT_EQ(s.GetString("bad"), "a\xEF\xBF\xBD");

    // The wrong type reads as missing.
    EXPECT_EQ(s.GetInt("utf8", 42), 42);
    // 1.0f is a whole number but stays a float, so the file has to keep it apart from the integer
    // 1. In the same way INT_MAX is not handed out as a float.
    EXPECT_EQ(s.GetInt("one", 42), 42);
    EXPECT_EQ(s.GetFloat("max", 4.5f), 4.5f);
    EXPECT_EQ(s.GetString("tenth", "d"), "d");
    EXPECT_EQ(s.GetInt("missing", 3), 3);
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_FALSE(s.HasKey("missing"));
    // The store is still open here, so it keeps no lock or temporary file in the folder beside its
    // own file.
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
    // The hand-over alone clears the dirty state; the bytes may reach the disk later, so wait
    // before opening a second store.
    EXPECT_FALSE(s.IsDirty());
    EXPECT_TRUE(s.WaitUntilWritten());
    EXPECT_EQ(StoredSettings(folder_).GetInt("enablemusic"), 10);

    s.SetInt("enablemusic", 10);  // same value: no write due
    EXPECT_FALSE(s.IsDirty());
    s.SetInt("GDPREnable", 1);  // a key changes type
    s.DeleteKey("missing");
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_TRUE(s.WaitUntilWritten());
    {
        StoredSettings again(folder_);
        // A key holds one value of one type: setting the int replaced the string "yes", which now
        // reads as missing.
        EXPECT_EQ(again.GetInt("GDPREnable"), 1);
        EXPECT_EQ(again.GetString("GDPREnable", "none"), "none");
    }

    s.DeleteKey("enablemusic");
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_TRUE(s.WaitUntilWritten());
    EXPECT_FALSE(StoredSettings(folder_).HasKey("enablemusic"));
    s.DeleteAll();
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_TRUE(s.WaitUntilWritten());
    EXPECT_FALSE(StoredSettings(folder_).HasKey("GDPREnable"));

    // Without a folder the values live in memory only. A frame's flush has nothing to report and
    // gives true, while Save gives false because no file was written.
    StoredSettings memoryOnly;
    memoryOnly.SetInt("a", 1);
    EXPECT_EQ(memoryOnly.GetInt("a"), 1);
    EXPECT_TRUE(memoryOnly.FlushIfDirty());
    EXPECT_FALSE(memoryOnly.Save());
}

// The process dies at each step of a write; the file must then hold the old values or the new ones.
StoredSettings::WriteStep g_dieAt;
// _exit runs no destructors and ends the other threads too, so the disk stays as it was at this
// step even when the writer thread makes the call. Exit code 0 tells the parent that the step was
// reached.
void DieAt(StoredSettings::WriteStep step) {
    if (step == g_dieAt) _exit(0);
}

TEST_F(StoredSettingsTest, AKillDuringAWriteLeavesTheOldOrTheNewFile) {
    struct Case {
        StoredSettings::WriteStep step;
        // True writes through Save, false through a frame's hand-over and the writer.
        bool durable;
        bool expectNew;
    };
    // The rename is the turning point on both paths: a kill before it leaves the old file, a kill
    // after it the new one.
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
            // This store must be closed before the fork. If the parent still held the folder, the
            // child would count as a second copy and be refused its write.
            StoredSettings old(folder_);
            // Clears what the round before left behind, such as A1 and F1, so that F1 can only
            // come from the child.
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
            if (c.durable)
                s.Save();
            else if (s.FlushIfDirty())
                s.WaitUntilWritten();
            // The child must end here in any case, or it would go on to run the rest of the tests
            // as a second test process.
            _exit(3);  // the hook did not run
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << static_cast<int>(c.step);

        // Opening the store is what clears the temporary file, so it comes before the folder is
        // listed.
        StoredSettings after(folder_);
        // A temporary file the kill left behind is cleared away.
        EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"settings.json"});
        if (c.expectNew) {
            EXPECT_EQ(after.GetInt("A0"), 2);
            EXPECT_EQ(after.GetString("U01"), longText);
            EXPECT_EQ(after.GetFloat("F1"), 0.25f);
        } else {
            // The bytes are compared and not just the values, which shows that the old file was
            // not rewritten.
            EXPECT_EQ(ReadFile(File()), oldFile) << static_cast<int>(c.step);
            EXPECT_EQ(after.GetInt("A0"), 1);
            EXPECT_FALSE(after.HasKey("F1"));
        }
        // Nothing was judged damaged, and a leftover temporary file does not stop the next save.
        for (const std::string& name : FileNames(folder_)) EXPECT_EQ(name.find("damaged"), std::string::npos);
        // The save also shows that the killed child's hold on the folder ended with it.
        after.SetInt("A1", 5);
        EXPECT_TRUE(after.Save());
    }
}

std::vector<std::string> g_errors;
// The text is copied, since a string_view need not stay valid after the call. The list is global
// because the sink is a plain function without state.
void CollectErrors(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) g_errors.emplace_back(text);
}

TEST_F(StoredSettingsTest, ADamagedFileIsKeptAsideAndNeverOverwritten) {
    const std::vector<std::string> damaged = {
        "{\"A0\": 1, ",         // cut short
        "",                     // empty
        "[1, 2]",               // not an object
        "{\"A0\": \"a\xFF\"}",  // invalid UTF-8
        // nested deeper than any file the game writes (once crashed every start when written back)
        "{\"A0\": 1, \"Z\": " + std::string(50'000, '[') + std::string(50'000, ']') + "}",
    };
    // A fixed clock makes the name of the set-aside file known beforehand: 3 h, 4 min and 5 s
    // become 030405.
    FakeClock clock(std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + std::chrono::hours{3} +
                    std::chrono::minutes{4} + std::chrono::seconds{5});
    SetClock(&clock);
    const fs::path aside = folder_ / "settings.json.damaged-20240102T030405Z";
    for (const std::string& text : damaged) {
        // The clock stands still, so a set-aside file from the round before would push this
        // round's name to the "-2" form.
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        WriteFile(File(), text);
        g_errors.clear();
        // The sink is in place only while the store opens, so the single error counted below comes
        // from loading.
        SetLogSink(&CollectErrors);
        StoredSettings s(folder_);
        SetLogSink(nullptr);
        EXPECT_FALSE(s.HasKey("A0")) << text.substr(0, 40);
        EXPECT_FALSE(s.TakeUnsavedNotice());  // set aside: this session saves
        ASSERT_EQ(g_errors.size(), 1u) << text.substr(0, 40);
        EXPECT_NE(g_errors[0].find("damaged"), std::string::npos) << g_errors[0];
        // Comparing to a bool keeps a mismatch from printing the whole text, which is over 100000
        // characters in the nested case.
        EXPECT_EQ(ReadFile(aside) == text, true);
        // The damaged file was moved and not copied, so its old place is free for the save below.
        EXPECT_FALSE(fs::exists(File()));

        s.SetInt("A0", 9);
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(ReadFile(aside) == text, true);
        EXPECT_EQ(StoredSettings(folder_).GetInt("A0"), 9);
    }

    // A second damaged file in the same second gets its own name.
    WriteFile(File(), "garbage");
    StoredSettings again(folder_);
    // The file set aside in the last round still has the plain name, so this one gets "-2".
    EXPECT_EQ(ReadFile(folder_ / "settings.json.damaged-20240102T030405Z-2"), "garbage");
    SetClock(nullptr);
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    // True only if the hand-over and the save are both refused, nothing was taken from the file,
    // and the notice comes exactly once: the first TakeUnsavedNotice gives true and clears it, the
    // second gives false.
    auto refusesToWrite = [&] {
        SetLogSink([](LogLevel, std::string_view) {});
        StoredSettings s(folder_);
        s.SetInt("A0", 2);
        bool flushed = s.FlushIfDirty();
        bool saved = s.Save();
        SetLogSink(nullptr);
        // The player is told once.
        const bool told = s.TakeUnsavedNotice() && !s.TakeUnsavedNotice();
        return !flushed && !saved && !s.HasKey("A1") && told;
    };
    // A folder in the file's place cannot be read, even by root.
    fs::create_directory(File());
    // A file inside the folder would be lost if the store removed the folder to make room.
    WriteFile(File() / "A1", "keep");
    EXPECT_TRUE(refusesToWrite());
    EXPECT_EQ(ReadFile(File() / "A1"), "keep");
    fs::remove_all(File());

    if (geteuid() == 0) return;  // root reads files without permission
    WriteFile(File(), "{\"A1\": 1}");
    fs::permissions(File(), fs::perms::none);
    EXPECT_TRUE(refusesToWrite());
    // Permission is given back first, or the check itself could not read the file.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(File()), "{\"A1\": 1}");
}

TEST_F(StoredSettingsTest, ValuesOfOtherTypesAreKeptAndWrittenBackUnchanged) {
    // These are values no getter can return: 4294967296 is 2^32 and does not fit an int, and 1e300
    // is beyond the largest float.
    const json kept = json::parse(R"({"flag": true, "none": null, "list": [1, "x"], "object": {"x": 1},
                                      "big": 4294967296, "negative": -4294967296, "huge": 1e300})");
    json file = kept;
    file["A0"] = 7;
    file["U01"] = "text";
    WriteFile(File(), file.dump());
    g_errors.clear();
    SetLogSink(&CollectErrors);
    StoredSettings s(folder_);
    SetLogSink(nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(g_errors.empty()) << g_errors.front();
    EXPECT_EQ(s.GetInt("A0"), 7);
    EXPECT_EQ(s.GetString("U01"), "text");
    EXPECT_EQ(s.GetInt("flag", -1), -1);  // unreadable as an int, yet present
    EXPECT_EQ(s.GetInt("big", -1), -1);
    EXPECT_TRUE(s.HasKey("none"));

    s.SetInt("A1", 2);
    s.SetInt("flag", 3);  // a value the game sets is its own again
    ASSERT_TRUE(s.Save());
    // Parsed values are compared, so the order of keys and the spacing may change on a save.
    const json written = json::parse(ReadFile(File()));
    for (const auto& [key, value] : kept.items()) {
        if (key == "flag") continue;
        EXPECT_EQ(written.at(key), value) << key;
    }
    EXPECT_EQ(written.at("flag"), 3);
    EXPECT_EQ(written.at("A0"), 7);
    EXPECT_EQ(written.at("A1"), 2);
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"settings.json"});
}

TEST_F(StoredSettingsTest, ASecondProcessOnTheFolderLoadsButNeverWrites) {
    // The child opens the folder first and reports over toParent, then blocks on toChild, so it
    // holds the folder for as long as the parent needs.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A read ends only when the last write end is closed. If the child kept its own copy, the
        // parent's close could not wake it.
        close(toChild[1]);
        StoredSettings first(folder_);
        first.SetInt("A0", 1);
        char c = first.Save() ? 'y' : 'n';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);  // until the parent is done
        _exit(0);
    }
    char c = 0;
    // Waits until the child has opened the folder and saved; without this the parent might get
    // there first and be the one allowed to write.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const std::string before = ReadFile(File());
    // A store that does not hold the folder must leave temporary files alone, as one could belong
    // to a write the other copy has under way.
    WriteFile(folder_ / "settings.json.tmp-leftover", "not ours to clear");

    g_errors.clear();
    SetLogSink(&CollectErrors);
    StoredSettings second(folder_);
    EXPECT_TRUE(second.TakeUnsavedNotice()) << "told at once, before any change";
    EXPECT_FALSE(second.TakeUnsavedNotice());
    EXPECT_FALSE(second.IsOpen() && second.FlushIfDirty() && second.Save());
    // Loading still works without the right to write: the value is the one the child saved.
    EXPECT_EQ(second.GetInt("A0"), 1);
    second.SetInt("A0", 2);
    EXPECT_FALSE(second.FlushIfDirty());
    EXPECT_FALSE(second.Save());
    SetLogSink(nullptr);
    // The notice was taken above, and the refused writes since then do not raise it again.
    EXPECT_FALSE(second.TakeUnsavedNotice()) << "once";
    ASSERT_FALSE(g_errors.empty());
    EXPECT_NE(g_errors.front().find("another copy"), std::string::npos) << g_errors.front();
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_TRUE(fs::exists(folder_ / "settings.json.tmp-leftover"));

    // Closing the last write end ends the child's read and lets it exit. It has to come before
    // waitpid, or each process would wait for the other.
    close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : {toParent[0], toParent[1], toChild[0]}) close(fd);
    // Once the other copy is gone the folder is free again.
    EXPECT_TRUE(second.Open(folder_));
    // The same object can write after a successful Open, and 3 differs from both the child's 1 and
    // the refused 2.
    second.SetInt("A0", 3);
    EXPECT_TRUE(second.Save());
    EXPECT_FALSE(second.TakeUnsavedNotice());
    EXPECT_EQ(StoredSettings(folder_).GetInt("A0"), 3);
}

TEST_F(StoredSettingsTest, AWriteNeverOpensAFileSomeoneElseNamedOrLinked) {
    // The link has a name a temporary file might plausibly get. Writing through it would change
    // outside.txt, so that file's text is the witness.
    WriteFile(folder_ / "outside.txt", "keep");
    fs::create_symlink(folder_ / "outside.txt", folder_ / "settings.json.tmp");
    StoredSettings s(folder_);
    s.SetInt("A0", 4);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFile(folder_ / "outside.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(folder_ / "settings.json.tmp"));
    EXPECT_EQ(StoredSettings(folder_).GetInt("A0"), 4);

    // Nor is a link in the file's own place followed or replaced.
    fs::remove(File());
    // The store was opened while a regular file was here, so the check has to be made at the write
    // as well as at loading.
    fs::create_symlink(folder_ / "outside.txt", File());
    EXPECT_FALSE(s.TakeUnsavedNotice());
    SetLogSink([](LogLevel, std::string_view) {});
    EXPECT_FALSE(s.Save());
    SetLogSink(nullptr);
    EXPECT_TRUE(s.TakeUnsavedNotice());
    EXPECT_EQ(ReadFile(folder_ / "outside.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(File()));
}

// The writer holds on its first write; frames go on handing over copies meanwhile.
std::mutex g_gateMutex;
// The mutex guards g_gateOpen and g_held. The atomics are read or written without it.
std::condition_variable g_gate;
bool g_gateOpen = false;
std::atomic<int> g_renames{0};
bool g_held = false;
std::atomic<bool> g_writeOnTestThread{false};
std::thread::id g_testThread;
// A write on the test thread is noted and let through, because blocking it would hang the test:
// that same thread opens the gate. The gate stays open once opened, so only the first write is
// held.
void HoldFirstWrite(StoredSettings::WriteStep step) {
    if (std::this_thread::get_id() == g_testThread) {
        g_writeOnTestThread = true;
        return;
    }
    if (step == StoredSettings::WriteStep::Renamed) ++g_renames;
    if (step != StoredSettings::WriteStep::TempHalfWritten) return;
    std::unique_lock lock(g_gateMutex);
    g_held = true;
    g_gate.wait(lock, [] { return g_gateOpen; });
}

TEST_F(StoredSettingsTest, FrameFlushesWriteOnTheWriterAndCoalesce) {
    // The thread id and the flags must be set before the hook is installed, since the writer reads
    // them from inside it.
    g_testThread = std::this_thread::get_id();
    g_gateOpen = false;
    g_held = false;
    g_renames = 0;
    StoredSettings s(folder_);
    StoredSettings::SetWriteHookForTest(&HoldFirstWrite);
    s.SetInt("A0", 0);
    EXPECT_TRUE(s.FlushIfDirty());
    // Waits up to about 2 s for the writer to be held in its first write. Without this the first
    // copy could be replaced before its write began, and there would be 1 rename instead of 2.
    for (int i = 0; i < 2000 && !g_writeOnTestThread; ++i) {
        {
            std::lock_guard lock(g_gateMutex);
            if (g_held) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int frame = 1; frame <= 20; ++frame) {
        s.SetInt("A0", frame);
        EXPECT_TRUE(s.FlushIfDirty());  // returns although the writer is held
    }
    EXPECT_FALSE(g_writeOnTestThread);
    {
        // The flag changes under the mutex, so the writer cannot miss the change between its test
        // and its wait.
        std::lock_guard lock(g_gateMutex);
        g_gateOpen = true;
    }
    g_gate.notify_all();
    EXPECT_TRUE(s.WaitUntilWritten());
    StoredSettings::SetWriteHookForTest(nullptr);
    // The copy with 0 was already being written; 1 to 19 were each replaced by the next while the
    // writer was held, which leaves 20.
    EXPECT_EQ(g_renames, 2);  // the first copy, then only the latest
    EXPECT_EQ(StoredSettings(folder_).GetInt("A0"), 20);
}

// A frame's write that failed is written again at the next hand-over, with nothing changed meanwhile.
TEST_F(StoredSettingsTest, AFailedWriteIsWrittenAgainAtTheNextHandOver) {
    StoredSettings s(folder_);
    s.SetInt("A0", 7);
    // A folder in the file's place: the new file cannot be renamed over it.
    fs::create_directories(File() / "blocker");
    // The hand-over succeeds because the failure comes later, on the writer, and only
    // WaitUntilWritten reports it.
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_FALSE(s.WaitUntilWritten());
    fs::remove_all(File());
    // No setter ran since, so this write happens only if the failed copy is still counted as due.
    EXPECT_TRUE(s.FlushIfDirty());
    EXPECT_TRUE(s.WaitUntilWritten());
    ASSERT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(json::parse(ReadFile(File())).value("A0", 0), 7);
}

TEST(StoredSettingsFolderTest, DefaultFolderFollowsOptionThenEnvironment) {
    struct Env {
        const char* name;
        // Empty optional means the variable was not set, which is kept apart from set to an empty
        // text.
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
    // The first usable entry wins, from left to right, and an empty one is passed over like an
    // unset one. The option and the first variable are used as they are, while the other two get a
    // subfolder added. "relative" is skipped because it is not an absolute path, so the home
    // folder is used.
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
    // Puts the process environment back for the tests that follow, unsetting the variables that
    // had no value before.
    for (const Env& e : env) set(e.name, e.saved ? e.saved->c_str() : nullptr);
}

}  // namespace
}  // namespace engine
