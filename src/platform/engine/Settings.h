#pragma once
// Stored settings: int, float and text values under string keys, kept in one JSON file
// ("settings.json") in a folder. Writes replace the file atomically and durably (a uniquely named
// temporary file in the same folder, written in full and synced, renamed over the old one, the folder
// synced), so a crash leaves the old file or the new one, never a mix. The frame loop calls
// FlushIfDirty() at the end of every frame: it only hands a copy of the values to a writer thread,
// which coalesces copies that arrive while it writes. Save() writes at once and waits until the file
// is on disk.
//
// The folder is locked for as long as it is open (settings objects of one process share the lock): a
// second copy of the game on the same folder is told so, loads the values and never writes.
//
// A value of a type the game does not read (a boolean, null, a list, an object, a number out of range)
// is kept as it is and written back unchanged. A file that does not parse as a JSON object is renamed
// to "settings.json.damaged-<UTC time>", logged, and never written over; the settings then start
// empty. Reading a key with the wrong type gives the default, as for a missing key.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "platform/engine/FileReplace.h"

namespace engine {

class StoredSettings {
  public:
    static constexpr std::string_view kFileName = "settings.json";

    // In memory only until Open().
    StoredSettings() = default;
    explicit StoredSettings(const std::filesystem::path& folder) { Open(folder); }
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // Writes pending changes to the previous folder, then loads the file in folder (created when
    // missing). False, with a log line, when the folder cannot be used (the values are then empty and
    // kept in memory only) or another process holds it (the values are loaded but never written).
    bool Open(const std::filesystem::path& folder);
    bool IsOpen() const;
    std::filesystem::path FilePath() const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    // Not-a-number and infinities cannot be stored in the file: refused with a log line.
    void SetFloat(std::string_view key, float value);
    // Invalid UTF-8 is stored with U+FFFD in its place.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Hands the values to the writer when something changed since the last hand-over; never waits for
    // the disk. False when this object may not write. A write that fails leaves the changes pending,
    // so the next call retries.
    bool FlushIfDirty();
    // Writes now and waits until the file and the folder are on disk.
    bool Save();
    // Waits until everything handed to the writer is written; false when the last write failed.
    bool WaitUntilWritten();
    bool IsDirty() const;
    // True once, after something of this session could not be saved (the folder unusable or held by
    // another copy, a file in the way, a failed write), so the player can be told once; then false
    // until the next Open().
    bool TakeUnsavedNotice();

    // Writes another file of ours (a plain name) into the folder as the settings file is written, under
    // the same lock; the temporary files a killed write left for it are removed first. False, writing
    // nothing, when the folder is not ours to write (not open, or another copy of the game holds it).
    bool WriteFileInFolder(std::string_view name, std::string_view bytes);
    // Whether this object holds the folder's lock.
    bool OwnsFolder() const;

    // The folder the executable uses unless told otherwise: the command-line option when given,
    // else $TZ_SETTINGS_DIR, else $XDG_DATA_HOME/tzorvanimelka, else ~/.local/share/tzorvanimelka.
    static std::filesystem::path DefaultFolder(std::string_view commandLineFolder = {});

    // The settings the game reads and writes.
    static StoredSettings& Global();

    // Test hook: called at each step of a write (on the writer thread), so a test can end the
    // process there.
    using WriteStep = ReplaceStep;
    using WriteHook = ReplaceHook;
    static void SetWriteHookForTest(WriteHook hook);

  private:
    // A value the game does not read, as its JSON text.
    struct Kept {
        std::string json;
        bool operator==(const Kept&) const = default;
    };
    using Value = std::variant<int32_t, float, std::string, Kept>;
    using Values = std::map<std::string, Value, std::less<>>;
    struct FolderLock;

    void Close();
    void Load();
    bool HandOver();
    void WriterLoop();
    bool WriteSnapshot(const Values& values, const FolderLock& folder);
    void MarkChanged();

    mutable std::mutex mutex_;
    Values values_;
    std::filesystem::path folder_;
    std::shared_ptr<FolderLock> lock_;  // held while open and ours to write
    bool open_ = false;
    bool dirty_ = false;
    bool writable_ = true;  // false when a file we could not read is in the way or the folder is not ours
    bool reportedFailure_ = false;
    // Set from the writer thread too; the notice is taken on the main thread.
    std::atomic<bool> unsaved_{false};
    bool unsavedTaken_ = false;

    // The writer: the latest copy waiting to be written, and how far it has come.
    std::mutex writerMutex_;
    std::condition_variable writerWake_;
    std::condition_variable writerDone_;
    std::thread writer_;
    std::optional<std::pair<Values, std::shared_ptr<FolderLock>>> pending_;
    uint64_t handed_ = 0;
    uint64_t written_ = 0;
    bool lastWriteOk_ = true;
    bool stopWriter_ = false;
};

}  // namespace engine
