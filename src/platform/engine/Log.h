#pragma once
// Logging to standard error with levels. Never pass a key, a password or a receipt to these.
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
void LogLine(LogLevel level, std::string_view text);

// Tests capture what was logged through this hook; null restores standard error.
using LogSink = void (*)(LogLevel, std::string_view);
void SetLogSink(LogSink sink);

template <class... A>
void LogDebug(fmt::format_string<A...> f, A&&... a) {
    if (GetLogLevel() <= LogLevel::Debug) LogLine(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogInfo(fmt::format_string<A...> f, A&&... a) {
    if (GetLogLevel() <= LogLevel::Info) LogLine(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogWarning(fmt::format_string<A...> f, A&&... a) {
    if (GetLogLevel() <= LogLevel::Warning) LogLine(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogError(fmt::format_string<A...> f, A&&... a) {
    if (GetLogLevel() <= LogLevel::Error) LogLine(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine
