#pragma once
// Stored settings: int, float and text values under string keys, kept in one JSON file
// ("settings.json") in a folder. Writes replace the file atomically (a temporary file in the same
// folder, written in full, then renamed over the old one), so a crash leaves the old file or the
// new one, never a mix. Changes are written by FlushIfDirty(), which the frame loop calls at the end
// of every frame; Save() writes at once and also syncs the file and its folder to disk.
//
// A file that cannot be read (bad JSON, a value that is not an int, float or text) is renamed to
// "settings.json.damaged-<UTC time>", logged, and never written over; the settings then start empty.
// Reading a key with the wrong type gives the default, as for a missing key.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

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
    // missing). False, with a log line, when the folder cannot be used; the values are then empty
    // and kept in memory only.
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

    // Writes when something changed since the last write. True when nothing was pending or the
    // write succeeded; after a failure the changes stay pending and the next call retries.
    bool FlushIfDirty();
    // Writes now and syncs the file and the folder to disk.
    bool Save();
    bool IsDirty() const;

    // The folder the executable uses unless told otherwise: the command-line option when given,
    // else $TZ_SETTINGS_DIR, else $XDG_DATA_HOME/tzorvanimelka, else ~/.local/share/tzorvanimelka.
    static std::filesystem::path DefaultFolder(std::string_view commandLineFolder = {});

    // The settings the game reads and writes.
    static StoredSettings& Global();

    // Test hook: called at each step of a write, so a test can end the process there.
    enum class WriteStep { TempHalfWritten, TempWritten, Renamed };
    using WriteHook = void (*)(WriteStep);
    static void SetWriteHookForTest(WriteHook hook);

  private:
    using Value = std::variant<int32_t, float, std::string>;

    void Load();
    bool Write(bool durable);
    void MarkChanged();

    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path folder_;
    bool open_ = false;
    bool dirty_ = false;
    bool writable_ = true;  // false when a file we could not read is still in the way
    bool reportedFailure_ = false;
};

}  // namespace engine
