#include "platform/engine/Settings.h"

#include <fcntl.h>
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
#include "platform/engine/TextFormat.h"

namespace engine {
namespace {

std::atomic<StoredSettings::WriteHook> g_writeHook{nullptr};

void RunHook(StoredSettings::WriteStep step) {
    if (auto hook = g_writeHook.load()) hook(step);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(const std::filesystem::path& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = errno;
            ::close(fd);
            errno = error;
            return n == 0;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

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

StoredSettings::~StoredSettings() {
    std::lock_guard lock(mutex_);
    if (open_ && dirty_) Write(false);
}

void StoredSettings::SetWriteHookForTest(WriteHook hook) {
    g_writeHook = hook;
}

StoredSettings& StoredSettings::Global() {
    static StoredSettings settings;
    return settings;
}

std::filesystem::path StoredSettings::DefaultFolder(std::string_view commandLineFolder) {
    if (!commandLineFolder.empty()) return std::filesystem::path(commandLineFolder);
    if (const char* dir = std::getenv("TZ_SETTINGS_DIR"); dir && *dir) return dir;
    // XDG base folders must be absolute; a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "tzorvanimelka";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tzorvanimelka";
    LogWarning("stored settings: no home folder; using ./tzorvanimelka-data");
    return "tzorvanimelka-data";
}

bool StoredSettings::Open(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    if (open_ && dirty_) Write(false);
    values_.clear();
    dirty_ = false;
    writable_ = true;
    reportedFailure_ = false;
    open_ = false;
    folder_ = folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        LogError("stored settings: cannot use folder {}; keeping settings in memory only", folder.string());
        return false;
    }
    open_ = true;
    Load();
    return writable_;
}

bool StoredSettings::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::filesystem::path StoredSettings::FilePath() const {
    std::lock_guard lock(mutex_);
    return folder_ / kFileName;
}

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
    std::map<std::string, Value, std::less<>> loaded;
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        problem = "not valid JSON";
    } else if (!json.is_object()) {
        problem = "not a JSON object";
    } else {
        for (const auto& [key, value] : json.items()) {
            if (value.is_number_integer()) {
                if (value.is_number_unsigned()
                        ? value.get<uint64_t>() > INT32_MAX
                        : (value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)) {
                    problem = "integer out of range under key \"" + key + "\"";
                    break;
                }
                loaded.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
            } else if (value.is_number_float()) {
                double d = value.get<double>();
                if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
                    problem = "number out of float range under key \"" + key + "\"";
                    break;
                }
                loaded.emplace(key, static_cast<float>(d));
            } else if (value.is_string()) {
                loaded.emplace(key, value.get<std::string>());
            } else {
                problem = "value of type " + std::string(value.type_name()) + " under key \"" + key + "\"";
                break;
            }
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }

    // Keep the damaged file for a person to look at; start empty.
    std::filesystem::path aside;
    const std::string base = path.filename().string() + ".damaged-" + UtcStamp();
    for (int n = 1; n < 1000; ++n) {
        aside = folder_ / (n == 1 ? base : base + "-" + std::to_string(n));
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        LogError(
            "stored settings: {} is damaged ({}) and cannot be moved aside ({}); settings will not be saved",
            path.string(), problem, ec.message());
        writable_ = false;
        return;
    }
    LogError("stored settings: {} is damaged ({}); kept as {}; starting with empty settings", path.string(),
             problem, aside.filename().string());
}

bool StoredSettings::Write(bool durable) {
    auto fail = [&](std::string_view what) {
        if (!reportedFailure_) LogError("stored settings: {} ({})", what, (folder_ / kFileName).string());
        reportedFailure_ = true;
        return false;
    };
    if (!writable_) return fail("not saved: the old file could not be read or moved aside");

    std::string text;
    try {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values_) {
            if (const auto* i = std::get_if<int32_t>(&value))
                json[key] = *i;
            else if (const auto* f = std::get_if<float>(&value))
                json[key] = static_cast<double>(*f);  // exact, so it reads back as the same float
            else
                json[key] = std::get<std::string>(value);
        }
        text = json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
    } catch (const std::exception& e) {
        return fail(std::string("cannot encode: ") + e.what());
    }

    const std::filesystem::path target = folder_ / kFileName;
    const std::filesystem::path temp = folder_ / (std::string(kFileName) + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create temporary file: " + ErrorText(errno));
    const size_t half = text.size() / 2;
    bool ok = WriteAll(fd, text.data(), half);
    if (ok) RunHook(WriteStep::TempHalfWritten);
    ok = ok && WriteAll(fd, text.data() + half, text.size() - half);
    int error = ok ? 0 : errno;
    if (ok && durable && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail("cannot write temporary file: " + ErrorText(error));
    }
    RunHook(WriteStep::TempWritten);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace the settings file: " + ErrorText(error));
    }
    RunHook(WriteStep::Renamed);
    if (durable) {
        // The rename itself is only on disk once the folder is synced.
        int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0)
            LogWarning("stored settings: cannot sync folder {}", folder_.string());
        if (dir >= 0) ::close(dir);
    }
    dirty_ = false;
    reportedFailure_ = false;
    return true;
}

void StoredSettings::MarkChanged() {
    dirty_ = true;
}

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

void StoredSettings::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    MarkChanged();
}

bool StoredSettings::FlushIfDirty() {
    std::lock_guard lock(mutex_);
    if (!open_ || !dirty_) return true;
    return Write(false);
}

bool StoredSettings::Save() {
    std::lock_guard lock(mutex_);
    if (!open_) {
        LogWarning("stored settings: save without a folder; settings are kept in memory only");
        return false;
    }
    return Write(true);
}

bool StoredSettings::IsDirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

}  // namespace engine
