/*
 * Loads typed settings from a JSON file into a map, answers reads and writes from that map, and
 * has a writer thread put changed copies back on disk. Setters mark the map dirty; FlushIfDirty,
 * Save and Close pass a full copy through HandOver to WriterLoop, which calls WriteSnapshot.
 * mutex_ guards the values and folder state, writerMutex_ the hand-over slot and its counters.
 * Where both are held, mutex_ is taken first, and waiting for the writer happens with mutex_
 * released because the writer needs it. A shared FolderLock travels with each copy, so the folder
 * stays locked until that copy is dealt with.
 */
#include "platform/engine/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"

namespace engine {
namespace {

// Atomic because it can be set on one thread while the writer thread loads it. Null means no hook.
std::atomic<StoredSettings::WriteHook> g_writeHook{nullptr};

// Appends the whole file to text. On false, errno tells why, and text may already hold the part
// read before the error.
bool ReadAll(const std::filesystem::path& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close() may change errno, so the read error is put back for the caller's log line. A
            // read of 0 is the end of the file and counts as success, so an empty file gives an
            // empty text.
            int error = errno;
            ::close(fd);
            errno = error;
            return n == 0;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

// The stamp has 16 characters and no colons or spaces, so it can go into a file name, and such
// names sort by time.
std::string UtcStamp() {
    time_t t = std::chrono::system_clock::to_time_t(Clock().UtcNow());
    struct tm utc {};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

}  // namespace

// The open folder and the process's lock on it. Settings objects of this process on the same folder
// share one; the lock goes when the last of them closes.
struct StoredSettings::FolderLock {
    // -1 marks a folder that another process has locked; the destructor then has nothing to close.
    int fd = -1;
    // Device and inode identify the folder itself, so two different paths to it, such as one
    // through a symbolic link, find the same registry entry.
    dev_t device = 0;
    ino_t inode = 0;
    pid_t owner = 0;
    ~FolderLock() {
        if (fd >= 0) ::close(fd);  // also releases the lock
    }

    // Null with errno when the folder cannot be opened; a lock with fd -1 when another process has it.
    static std::shared_ptr<FolderLock> Take(const std::filesystem::path& folder) {
        static std::mutex registryMutex;
        // flock belongs to the open file description, so a second open and flock in this process
        // would conflict with the first. The registry lets later callers share the existing lock;
        // weak pointers keep it from holding the folder locked by itself.
        static std::vector<std::weak_ptr<FolderLock>> registry;
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return nullptr;
        }
        std::lock_guard lock(registryMutex);
        std::erase_if(registry, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : registry) {
            auto held = weak.lock();
            // A forked child inherits the entry but not the right to write.
            if (held && held->device == st.st_dev && held->inode == st.st_ino && held->owner == ::getpid()) {
                ::close(fd);
                return held;
            }
        }
        // fd is stored after flock succeeds, so the early return below hands out an object that
        // owns no descriptor.
        auto taken = std::make_shared<FolderLock>();
        taken->device = st.st_dev;
        taken->inode = st.st_ino;
        taken->owner = ::getpid();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return taken;  // fd -1: not ours
        }
        taken->fd = fd;
        registry.push_back(taken);
        return taken;
    }
};

// Close first writes what is pending and waits for it, so the writer is idle when told to stop.
// The thread uses the members and must be joined before they are destroyed.
StoredSettings::~StoredSettings() {
    Close();
    {
        std::lock_guard lock(writerMutex_);
        stopWriter_ = true;
    }
    writerWake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void StoredSettings::SetWriteHookForTest(WriteHook hook) {
    g_writeHook = hook;
}

StoredSettings& StoredSettings::Global() {
    static StoredSettings settings;
    return settings;
}

// An environment variable that is set but empty counts as unset, and the next choice is tried.
std::filesystem::path StoredSettings::DefaultFolder(std::string_view commandLineFolder) {
    if (!commandLineFolder.empty()) return std::filesystem::path(commandLineFolder);
    if (const char* dir = std::getenv("TZ_SETTINGS_DIR"); dir && *dir) return dir;
    // XDG base folders must be absolute; a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "tzorvanimelka";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tzorvanimelka";
    // This last choice is a relative path, so it depends on the working directory of the process.
    LogWarning("stored settings: no home folder; using ./tzorvanimelka-data");
    return "tzorvanimelka-data";
}

void StoredSettings::Close() {
    {
        std::lock_guard lock(mutex_);
        // Testing writable_ here skips the hand-over quietly, where HandOver itself would log a
        // failure.
        if (open_ && dirty_ && writable_) HandOver();
    }
    // Must run without mutex_: WriteSnapshot locks it before the writer reports completion, so
    // waiting with it held would deadlock.
    WaitUntilWritten();
    std::lock_guard lock(mutex_);
    // Drops this object's share; the folder is unlocked once no other settings object or queued
    // copy holds one.
    lock_.reset();
    open_ = false;
}

bool StoredSettings::Open(const std::filesystem::path& folder) {
    // The old folder has to be finished before the reset below, which clears the values and the
    // dirty mark.
    Close();
    std::lock_guard lock(mutex_);
    values_.clear();
    dirty_ = false;
    writable_ = true;
    reportedFailure_ = false;
    unsaved_ = false;
    unsavedTaken_ = false;
    folder_ = folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::shared_ptr<FolderLock> taken = FolderLock::Take(folder);
    if (!taken) {
        LogError("stored settings: cannot use folder {}; keeping settings in memory only", folder.string());
        // open_ is still false from Close, so setters and getters work on the map while
        // FlushIfDirty and Save write nothing.
        unsaved_ = true;
        return false;
    }
    open_ = true;
    if (taken->fd < 0) {
        LogError(
            "stored settings: another copy of the game is using {}; this copy will not save its settings",
            folder.string());
        // lock_ stays null in this branch, which Load and HandOver also use to tell that the
        // folder belongs to another process.
        writable_ = false;
    } else {
        lock_ = std::move(taken);
        // Temporary files left by a copy that was killed mid-write; nobody else writes here.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (IsReplaceLeftover(entry.path().filename().string(), kFileName))
                std::filesystem::remove(entry.path(), ec);
    }
    Load();
    // Tested after Load, which can clear writable_ too when the file is unreadable or cannot be
    // moved aside.
    if (!writable_) unsaved_ = true;
    return writable_;
}

bool StoredSettings::TakeUnsavedNotice() {
    // The atomic read avoids the mutex in the usual case. The test is repeated under the lock
    // because unsavedTaken_ is guarded by it.
    if (!unsaved_) return false;  // asked every lobby frame
    std::lock_guard lock(mutex_);
    if (!unsaved_ || unsavedTaken_) return false;
    unsavedTaken_ = true;
    return true;
}

bool StoredSettings::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::filesystem::path StoredSettings::FilePath() const {
    std::lock_guard lock(mutex_);
    return folder_ / kFileName;
}

// Runs with mutex_ held by Open, on an empty map. Each early return leaves the map empty; a
// missing file is the normal first start and is not logged.
void StoredSettings::Load() {
    const std::filesystem::path path = folder_ / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string text;
    if (!ReadAll(path, text)) {
        // We cannot tell what it holds, so it must not be replaced.
        LogError("stored settings: cannot read {} ({}); settings will not be saved", path.string(),
                 ErrorText(errno));
        writable_ = false;
        return;
    }

    std::string problem;
    Values loaded;
    nlohmann::json json = ParseOutsideJson(text);
    if (json.is_discarded()) {
        problem = JsonDepthWithin(text) ? "not valid JSON" : "nested too deep";
    } else if (!json.is_object()) {
        problem = "not a JSON object";
    } else {
        for (const auto& [key, value] : json.items()) {
            if (value.is_number_integer()) {
                // An unsigned value is compared as uint64_t, since one above INT64_MAX would not
                // survive conversion to int64_t. For example, 3000000000 is above 2147483647, so
                // it falls through to Kept and is written back as the same number.
                const bool inRange = value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                                                : (value.get<int64_t>() >= INT32_MIN &&
                                                                   value.get<int64_t>() <= INT32_MAX);
                if (inRange) {
                    loaded.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
                    continue;
                }
            } else if (value.is_number_float()) {
                double d = value.get<double>();
                // The limit is tested before narrowing: 1e39 is a finite double but beyond the
                // float range of about 3.4e38, so it is kept as text instead.
                if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
                    loaded.emplace(key, static_cast<float>(d));
                    continue;
                }
            } else if (value.is_string()) {
                loaded.emplace(key, value.get<std::string>());
                continue;
            }
            // Another version of the game may read it: keep it as it came.
            loaded.emplace(key, Kept{value.dump()});
        }
    }
    if (problem.empty()) {
        // Entries are gathered in a local map and moved in whole, so a damaged file contributes no
        // values.
        values_ = std::move(loaded);
        return;
    }
    if (!lock_) {
        LogError("stored settings: {} is damaged ({}); left alone, as another copy of the game owns it",
                 path.string(), problem);
        return;
    }

    // Keep the damaged file for a person to look at; start empty.
    std::filesystem::path aside;
    const std::string base = path.filename().string() + ".damaged-" + UtcStamp();
    // The stamp counts whole seconds, so a second damaged file in the same second needs another
    // name: the first gets the plain base, the next ones "-2", "-3" and so on.
    for (int n = 1; n < 1000; ++n) {
        aside = folder_ / (n == 1 ? base : base + "-" + std::to_string(n));
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        LogError(
            "stored settings: {} is damaged ({}) and cannot be moved aside ({}); settings will not be saved",
            path.string(), problem, ec.message());
        // With the damaged file still under the settings name, a later save would replace it;
        // clearing writable_ makes HandOver refuse.
        writable_ = false;
        return;
    }
    LogError("stored settings: {} is damaged ({}); kept as {}; starting with empty settings", path.string(),
             problem, aside.filename().string());
}

// Called with mutex_ held.
bool StoredSettings::HandOver() {
    // Two separate reasons to refuse: writable_ can be false while the lock is held, after a
    // failed load, and lock_ is null when another process has the folder. The log line appears
    // once, until Open or a successful write resets reportedFailure_.
    if (!writable_ || !lock_) {
        if (!reportedFailure_)
            LogError(
                "stored settings: not saved: the old file could not be read or moved aside, or another "
                "copy of the game owns the folder ({})",
                (folder_ / kFileName).string());
        reportedFailure_ = true;
        return false;
    }
    {
        std::lock_guard lock(writerMutex_);
        pending_.emplace(values_, lock_);  // a newer copy replaces one not yet written
        // Replaced copies are counted too. If copy 1 is being written when 2 and 3 arrive, 3
        // replaces 2 and the next pass sets written_ from 1 to 3, which also releases a caller
        // waiting for 2.
        ++handed_;
        // The thread starts with the first hand-over, so an object that saves nothing has none.
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
    writerWake_.notify_one();
    // Cleared at hand-over, not after the write, so a change made during the write marks the map
    // dirty again and is not lost.
    dirty_ = false;
    return true;
}

void StoredSettings::WriterLoop() {
    std::unique_lock lock(writerMutex_);
    for (;;) {
        writerWake_.wait(lock, [&] { return pending_.has_value() || stopWriter_; });
        // A waiting copy takes precedence over stopWriter_: the loop ends once the slot is empty.
        if (!pending_) return;
        auto [values, folder] = std::move(*pending_);
        pending_.reset();
        // Read under the same lock that emptied the slot, so the number belongs to exactly this
        // copy.
        const uint64_t generation = handed_;
        // Released during the disk work so that HandOver need not wait for it. It must also be
        // free before mutex_ is taken below, because HandOver locks the two in the opposite order.
        lock.unlock();
        const bool ok = WriteSnapshot(values, *folder);
        if (!ok) {
            // Still to be written: the next hand-over retries, unless a newer copy already waits.
            std::lock_guard valuesLock(mutex_);
            if (lock_ == folder) dirty_ = true;
        }
        // dirty_ is restored before written_ advances, so a caller woken after a failed write
        // already finds the changes pending.
        lock.lock();
        written_ = generation;
        lastWriteOk_ = ok;
        writerDone_.notify_all();
    }
}

// The target is fixed on entry, so copies handed over later do not prolong the wait. With nothing
// handed over yet, 0 >= 0 holds and the result is true at once.
bool StoredSettings::WaitUntilWritten() {
    std::unique_lock lock(writerMutex_);
    const uint64_t target = handed_;
    writerDone_.wait(lock, [&] { return written_ >= target; });
    return lastWriteOk_;
}

bool StoredSettings::WriteSnapshot(const Values& values, const FolderLock& folder) {
    // Locks mutex_ itself, so it must be called without it. In a run of failures the first is
    // logged, while unsaved_ is set each time.
    auto fail = [&](std::string_view what) {
        std::lock_guard lock(mutex_);
        if (!reportedFailure_) LogError("stored settings: {} ({})", what, (folder_ / kFileName).string());
        reportedFailure_ = true;
        unsaved_ = true;
        return false;
    };
    std::string text;
    // Building, parsing or dumping the JSON can throw, and an exception leaving the writer thread
    // would end the process.
    try {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            if (const auto* i = std::get_if<int32_t>(&value))
                json[key] = *i;
            else if (const auto* f = std::get_if<float>(&value))
                json[key] = static_cast<double>(*f);  // exact, so it reads back as the same float
            else if (const auto* t = std::get_if<std::string>(&value))
                json[key] = *t;
            else
                json[key] = nlohmann::json::parse(std::get<Kept>(value).json);
        }
        // SetString repairs values but the setters take keys as they are. Replacing invalid UTF-8
        // here keeps one bad key from making the whole dump throw.
        text = json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
    } catch (const std::exception& e) {
        return fail(std::string("cannot encode: ") + e.what());
    }
    const std::string error = ReplaceFileAt(folder.fd, kFileName, text, g_writeHook.load());
    if (!error.empty()) return fail(error);
    std::lock_guard lock(mutex_);
    // A later failure after this success is logged again.
    reportedFailure_ = false;
    return true;
}

// The caller holds mutex_.
void StoredSettings::MarkChanged() {
    dirty_ = true;
}

// No conversion between types: a key stored as 2.0 gives the default here, not 2. The map's
// transparent comparison finds the key without building a std::string.
int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting an equal value again leaves the map unmarked, so a caller may do it every frame
        // without causing writes. A value of another type, kept JSON included, is replaced.
        if (const auto* v = std::get_if<int32_t>(&it->second); v && *v == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    MarkChanged();
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        LogWarning("stored settings: refused a float that is not finite under key \"{}\"", key);
        return;
    }
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        const auto* v = std::get_if<float>(&it->second);
        // Compares bits because 0.0f == -0.0f is true: changing 0.0 to -0.0 still counts as a
        // change and is saved.
        if (v && std::bit_cast<uint32_t>(*v) == std::bit_cast<uint32_t>(value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    MarkChanged();
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    // The file is UTF-8 JSON; repairing here keeps memory and file the same.
    std::string text = IsValidUtf8(value) ? std::string(value) : Utf16ToUtf8(Utf8ToUtf16(value));
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second); v && *v == text) return;
        it->second = std::move(text);
    } else {
        values_.emplace(std::string(key), std::move(text));
    }
    MarkChanged();
}

// Also true for kept JSON and for values of another type, where a getter would still return its
// default.
bool StoredSettings::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkChanged();
}

// Kept values go as well, so the next write produces an empty object.
void StoredSettings::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    MarkChanged();
}

bool StoredSettings::FlushIfDirty() {
    std::lock_guard lock(mutex_);
    // Nothing to write counts as success, and so does having no open folder.
    if (!open_ || !dirty_) return true;
    return HandOver();
}

// Hands over even when nothing is dirty, so the file is rewritten on each call. The inner block
// releases mutex_ before the wait, as the writer needs it to finish.
bool StoredSettings::Save() {
    {
        std::lock_guard lock(mutex_);
        if (!open_) {
            LogWarning("stored settings: save without a folder; settings are kept in memory only");
            return false;
        }
        if (!HandOver()) return false;
    }
    return WaitUntilWritten();
}

// Says who holds the lock, not whether the settings file may be replaced: it stays true after a
// load failure that cleared writable_.
bool StoredSettings::OwnsFolder() const {
    std::lock_guard lock(mutex_);
    return open_ && lock_ && lock_->fd >= 0;
}

// Writes on the calling thread, past the writer and its queue, so it blocks until the replacement
// is done.
bool StoredSettings::WriteFileInFolder(std::string_view name, std::string_view bytes) {
    std::shared_ptr<FolderLock> folder;
    std::filesystem::path path;
    {
        std::lock_guard lock(mutex_);
        // Holding a share of the lock keeps the descriptor open and the folder locked through the
        // write, even if another thread calls Close meanwhile.
        if (open_) folder = lock_;
        path = folder_;
    }
    if (!folder || folder->fd < 0) {
        LogError("stored settings: {} not written: the folder is not this copy's to write", name);
        return false;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (IsReplaceLeftover(entry.path().filename().string(), name))
            std::filesystem::remove(entry.path(), ec);
    const std::string error = ReplaceFileAt(folder->fd, name, bytes, g_writeHook.load());
    if (error.empty()) return true;
    LogError("stored settings: cannot write {} ({})", name, error);
    return false;
}

bool StoredSettings::IsDirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

}  // namespace engine
