#include "platform/engine/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

sys_time<milliseconds> At(year_month_day date, milliseconds timeOfDay) {
    return sys_days{date} + timeOfDay;
}

TEST(ClockTicksTest, MatchesTheStoredDateTicks) {
    struct Case {
        system_clock::time_point time;
        int64_t ticks;
    };
    const Case cases[] = {
        {system_clock::time_point{}, kUnixEpochTicks},
        {At(2024y / February / 29d, 12h + 34min + 56s + 789ms), 638'448'068'967'890'000},
        {system_clock::time_point{} - 50ns, kUnixEpochTicks - 1},  // before 1970: toward the past
        {system_clock::time_point{} + 199ns, kUnixEpochTicks + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToTicks(c.time), c.ticks);
        EXPECT_EQ(ToTicks(FromTicks(c.ticks)), c.ticks);
    }
    // The tick range reaches years a nanosecond clock cannot hold.
    EXPECT_EQ(year_month_day{floor<days>(FromTicks(0))}, 1y / January / 1d);
    EXPECT_EQ(year_month_day{floor<days>(FromTicks(kMaxTicks))}, 9999y / December / 31d);
    EXPECT_EQ(ToTicks(FromTicks(kMaxTicks)), kMaxTicks);
    EXPECT_EQ(ToTicks(FromTicks(-5)), 0);
    EXPECT_EQ(ToTicks(FromTicks(INT64_MAX)), kMaxTicks);
    EXPECT_EQ(kTicksPerDay * 3'652'059 - 1, kMaxTicks);  // 0001-01-01 to the end of 9999-12-31
}

TEST(ClockTest, FakeClockReplacesTheDeviceClock) {
    const auto start = At(2024y / March / 1d, 23h + 59min + 30s);
    FakeClock fake(start, 9h);
    SetClock(&fake);
    EXPECT_EQ(Clock().UtcNow(), start);
    EXPECT_EQ(Clock().LocalNow(), start + 9h);
    EXPECT_EQ(Clock().ElapsedRealtime(), 0ms);

    fake.Advance(45s);  // time passing moves both clocks
    EXPECT_EQ(Clock().UtcNow(), start + 45s);
    EXPECT_EQ(Clock().ElapsedRealtime(), 45'000ms);

    fake.SetUtc(start - 24h);  // the player turns the date back; elapsed time does not follow
    fake.Advance(-10s);        // refused
    EXPECT_EQ(Clock().UtcNow(), start - 24h);
    EXPECT_EQ(Clock().ElapsedRealtime(), 45'000ms);

    fake.SetLocalOffset(-330min);
    EXPECT_EQ(Clock().LocalNow(), start - 24h - 330min);

    SetClock(nullptr);
    EXPECT_LT(abs(Clock().UtcNow() - system_clock::now()), 5s);
}

TEST(ClockTest, SystemClockReadsTheLocalZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    // POSIX zone strings need no zone database: "-5:30" is five and a half hours east of UTC.
    setenv("TZ", "XST-5:30", 1);
    tzset();
    SystemClock clock;
    EXPECT_EQ(clock.LocalOffset(), 330min);
    setenv("TZ", "XST8", 1);
    tzset();
    EXPECT_EQ(clock.LocalOffset(), -480min);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    const milliseconds first = clock.ElapsedRealtime();
    EXPECT_GT(first, 0ms);
    EXPECT_GE(clock.ElapsedRealtime(), first);
}

}  // namespace
}  // namespace engine
