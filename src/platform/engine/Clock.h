#pragma once
// The device's wall clock (UTC now, local offset) and its elapsed time since boot, behind one
// interface so tests can set the date; plus the 100-ns tick count since 0001-01-01 in which the game
// stores dates.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

class DeviceClock {
  public:
    virtual ~DeviceClock() = default;

    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // Local time minus UTC at the current moment (daylight saving included).
    virtual std::chrono::minutes LocalOffset() const = 0;
    // Monotonic time since the device booted, sleep included; never goes back.
    virtual std::chrono::milliseconds ElapsedRealtime() const = 0;

    // The local wall time carried in a UTC-typed time point, as the game's local moments are.
    std::chrono::system_clock::time_point LocalNow() const { return UtcNow() + LocalOffset(); }
};

// The real clocks: system time, the C library's local zone, CLOCK_BOOTTIME.
class SystemClock final : public DeviceClock {
  public:
    std::chrono::system_clock::time_point UtcNow() const override;
    std::chrono::minutes LocalOffset() const override;
    std::chrono::milliseconds ElapsedRealtime() const override;
};

// A clock that moves only when told. Safe to read from any thread while a test sets it.
class FakeClock final : public DeviceClock {
  public:
    explicit FakeClock(std::chrono::system_clock::time_point utc = {}, std::chrono::minutes offset = {});

    std::chrono::system_clock::time_point UtcNow() const override;
    std::chrono::minutes LocalOffset() const override;
    std::chrono::milliseconds ElapsedRealtime() const override;

    // Changes the wall clock only, as a player setting the device's date does.
    void SetUtc(std::chrono::system_clock::time_point utc);
    void SetLocalOffset(std::chrono::minutes offset);
    void SetElapsedRealtime(std::chrono::milliseconds elapsed);
    // Time passing: the wall clock and the elapsed time both move on (a negative step is refused).
    void Advance(std::chrono::nanoseconds step);

  private:
    std::atomic<int64_t> utcNanos_;
    std::atomic<int64_t> offsetMinutes_;
    std::atomic<int64_t> elapsedNanos_{0};
};

// The clock the game reads. SetClock(nullptr) restores the system clock; the caller keeps
// ownership and must reset it before destroying its clock.
DeviceClock& Clock();
void SetClock(DeviceClock* clock);

// Ticks: 100 ns units since 0001-01-01 00:00:00 UTC, valid from 0 to kMaxTicks (9999-12-31).
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using TickTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999

// Rounds toward the past to whole ticks.
int64_t ToTicks(std::chrono::system_clock::time_point t);
int64_t ToTicks(TickTime t);
// Ticks outside 0..kMaxTicks are clamped. The result converts to system_clock::time_point exactly
// for years 1678 to 2261, the range of a nanosecond count.
TickTime FromTicks(int64_t ticks);

}  // namespace engine
