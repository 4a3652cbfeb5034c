/*
 * Drops lines below the current level and hands the others to the sink or, without one, to
 * standard error.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::atomic<LogLevel> g_level{LogLevel::Info};
std::atomic<LogSink> g_sink{nullptr};
std::mutex g_mutex;
// Indexed by LogLevel's value, so the order must follow the enum.
constexpr const char* kNames[] = {"debug", "info", "warning", "error", "off"};
}  // namespace

void SetLogLevel(LogLevel level) {
    g_level = level;
}
LogLevel GetLogLevel() {
    return g_level;
}
void SetLogSink(LogSink sink) {
    g_sink = sink;
}

void LogLine(LogLevel level, std::string_view text) {
    if (level < g_level.load()) return;
    // The sink runs outside g_mutex, so calls from several threads may overlap in it.
    if (LogSink sink = g_sink.load()) {
        sink(level, text);
        return;
    }
    std::lock_guard lock(g_mutex);
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
}

}  // namespace engine
