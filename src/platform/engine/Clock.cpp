/*
 * Supplies the time from the system or from a clock set by hand, and converts it to ticks and
 * back. Clock() looks up an atomic pointer on each call and falls back to the system clock when it
 * is null, so a replacement takes effect from the next call. The fake clock holds its values as
 * plain atomic counts.
 */
#include "platform/engine/Clock.h"

#include <time.h>

#include <algorithm>

namespace engine {
namespace {

SystemClock g_systemClock;
std::atomic<DeviceClock*> g_clock{nullptr};

int64_t Nanos(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::chrono::system_clock::time_point SystemClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

std::chrono::minutes SystemClock::LocalOffset() const {
    time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) return std::chrono::minutes{0};
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
    return std::chrono::minutes{local.tm_gmtoff / 60};
}

std::chrono::milliseconds SystemClock::ElapsedRealtime() const {
    struct timespec ts {};
    // The fallback is monotonic too, but on Linux it does not count time spent suspended.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::milliseconds{static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000};
}

FakeClock::FakeClock(std::chrono::system_clock::time_point utc, std::chrono::minutes offset)
    : utcNanos_(Nanos(utc)), offsetMinutes_(offset.count()) {}

std::chrono::system_clock::time_point FakeClock::UtcNow() const {
    return std::chrono::system_clock::time_point{
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds{utcNanos_.load()})};
}

std::chrono::minutes FakeClock::LocalOffset() const {
    return std::chrono::minutes{offsetMinutes_.load()};
}

std::chrono::milliseconds FakeClock::ElapsedRealtime() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds{elapsedNanos_.load()});
}

void FakeClock::SetUtc(std::chrono::system_clock::time_point utc) {
    utcNanos_ = Nanos(utc);
}
void FakeClock::SetLocalOffset(std::chrono::minutes offset) {
    offsetMinutes_ = offset.count();
}
void FakeClock::SetElapsedRealtime(std::chrono::milliseconds elapsed) {
    elapsedNanos_ = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
}

void FakeClock::Advance(std::chrono::nanoseconds step) {
    if (step.count() <= 0) return;
    // Two separate atomic additions: a reader on another thread can see the new wall time with the
    // old elapsed time.
    utcNanos_ += step.count();
    elapsedNanos_ += step.count();
}

DeviceClock& Clock() {
    DeviceClock* clock = g_clock.load();
    return clock ? *clock : g_systemClock;
}

void SetClock(DeviceClock* clock) {
    g_clock = clock;
}

int64_t ToTicks(std::chrono::system_clock::time_point t) {
    // floor, since a duration_cast would round times before 1970 up: -150 ns must give -2 ticks,
    // not -1.
    return ToTicks(std::chrono::floor<Ticks>(t));
}

int64_t ToTicks(TickTime t) {
    return kUnixEpochTicks + t.time_since_epoch().count();
}

TickTime FromTicks(int64_t ticks) {
    // Clamping first also keeps the subtraction below from overflowing.
    ticks = std::clamp<int64_t>(ticks, 0, kMaxTicks);
    return TickTime{Ticks{ticks - kUnixEpochTicks}};
}

}  // namespace engine
