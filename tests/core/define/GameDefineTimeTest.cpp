// The game clock, packed moments, the 00:00 UTC day boundary and duration texts, on a fake clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/define/GameDefine.h"
#include "core/define/GameTime.h"
#include "platform/engine/Clock.h"
#include "platform/widgets/LocalText.h"
#include "support/Harness.h"

using GameDefine::DateTimeKind;
using GameDefine::Define;
using GameDefine::Moment;
using namespace std::chrono;

namespace {

// Checks the game clock and the date and duration helpers against a fake device clock that moves
// only when a test sets or advances it. Moments travel in two forms, as a Moment with ticks and
// kind and as a packed 64-bit number, and many helpers are tried with both. The server time and
// the elapsed milliseconds are statics of Define, so they are reset before and after each test.
constexpr int64_t kTicksPerSecond = engine::kTicksPerSecond;

// The time may run past 24 hours, which moves the moment into a later day: hours{47} is 23:00 on
// the next day.
Moment At(sys_days day, seconds time, DateTimeKind kind = DateTimeKind::Utc) {
    return {engine::ToTicks(system_clock::time_point(day) + time), kind};
}

struct GameClock : ::testing::Test {
    GameClock() {
        Define::ResetStatics();
        engine::SetClock(&clock);
    }
    ~GameClock() override {
        // The engine holds a pointer to the clock member, which is destroyed after this body, so
        // it has to be let go here.
        engine::SetClock(nullptr);
        Define::ResetStatics();
    }
    void SetUtc(sys_days day, seconds time) { clock.SetUtc(system_clock::time_point(day) + time); }
    int64_t Now() { return Define::GetCurrentTime().ToBinary(); }

    tz::test::Harness h;
    engine::FakeClock clock{sys_days{year{2024} / March / 10} + hours{12}};
};

TEST_F(GameClock, DeviceClockUntilTheServerDisagreesByTenMinutes) {
    const sys_days day = year{2024} / March / 10;
    EXPECT_EQ(Define::GetCurrentTime(), At(day, hours{12})) << "no server time yet: the device clock, UTC";

    // The server says 12:00 when the device has run 1000 ms; the device then runs 60 s more.
    Define::realtimeSinceStartupMilliseconds = 1000;
    // The elapsed time is set first because the server moment is tied to its value at this call.
    // At 61000 ms the server time has moved on by 61000 - 1000 ms, to 12:01:00.
    Define::SetGlobalTime(At(day, hours{12}, DateTimeKind::Unspecified).ToBinary());
    Define::realtimeSinceStartupMilliseconds = 61'000;
    const Moment server = At(day, hours{12} + seconds{60}, DateTimeKind::Unspecified);
    struct Case {
        seconds deviceOffset;  // device clock against the server-based time
        bool device;
    };
    for (Case c :
         {Case{seconds{0}, true}, Case{minutes{9} + seconds{59}, true}, Case{-minutes{9} - seconds{59}, true},
          Case{minutes{10}, false}, Case{-minutes{10}, false}, Case{hours{30}, false}}) {
        // Moves the device clock around the server-based 12:01:00. A gap of 9:59 in either
        // direction keeps the device clock, and exactly ten minutes already switches to the
        // server's time.
        SetUtc(day, hours{12} + seconds{60} + c.deviceOffset);
        const Moment expected = c.device ? At(day, hours{12} + seconds{60} + c.deviceOffset) : server;
        EXPECT_EQ(Define::GetCurrentTime(), expected) << c.deviceOffset.count();
    }
    // Without the elapsed time the clock stays on the device.
    Define::realtimeSinceStartupMilliseconds = 0;
    // The device is still 30 hours ahead from the last case, so the server time would win if the
    // elapsed time were known.
    EXPECT_EQ(Define::GetCurrentTime().kind, DateTimeKind::Utc);
}

TEST_F(GameClock, DaysChangeAtMidnightUtcWhateverTheLocalZone) {
    const sys_days day = year{2024} / March / 10;
    clock.SetLocalOffset(hours{9});  // the local date has long changed at 23:59:30 UTC
    SetUtc(day, hours{23} + minutes{59} + seconds{30});
    const int64_t lastReset = Now();
    // The seconds run from the current time to the midnight that ends the given moment's day, here
    // from 23:59:30.
    EXPECT_EQ(Define::GetRemainSecondOfToday(lastReset), 30);
    EXPECT_EQ(Define::GetDayCountOfCurrentTime(lastReset), 0);

    clock.Advance(seconds{30});  // 00:00:00 UTC
    EXPECT_EQ(Define::GetDayCountOfCurrentTime(lastReset), 1);
    // At midnight the old moment's day has just ended and gives 0, while a moment taken now has a
    // full day of 86400 seconds ahead.
    EXPECT_EQ(Define::GetRemainSecondOfToday(lastReset), 0);
    EXPECT_EQ(Define::GetRemainSecondOfToday(Now()), 86'400);
    EXPECT_EQ(GameDefine::GameTime::GetDayCountOfCurrentTime(lastReset), 1) << "the store's name for it";
    clock.Advance(seconds{10});
    EXPECT_EQ(Define::GetRemainSecondOfToday(lastReset), -10) << "negative once the day has passed";
    // The result is the midnight that began the current day, and it loses the UTC kind.
    EXPECT_EQ(Define::GetCurrentDay(Define::GetCurrentTime()),
              At(day + days{1}, seconds{0}, DateTimeKind::Unspecified));

    struct Case {
        Moment a, b;
        int dayCount;
    };
    for (Case c :
         {Case{At(day, hours{23}), At(day + days{1}, hours{1}), 1},
          Case{At(day, minutes{30}), At(day, hours{23} + minutes{30}), 0},
          Case{At(day, hours{0}), At(day, hours{47}), 1}, Case{At(day, hours{0}), At(day, hours{30}), 1},
          Case{At(day, hours{1}), At(day, hours{49}), 2}, Case{At(day, hours{5}), At(day, hours{5}), 0}}) {
        // Counts the dates crossed, not spans of 24 hours: 23:00 to 01:00 is one day after two
        // hours, and 00:30 to 23:30 is none after 23.
        EXPECT_EQ(Define::GetDayCount(c.a, c.b), c.dayCount);
        EXPECT_EQ(Define::GetDayCount(c.b.ToBinary(), c.a.ToBinary()), c.dayCount) << "either order, packed";
    }
}

TEST_F(GameClock, PackedMomentsAndMilliseconds) {
    EXPECT_EQ(Define::GetMillisecondsToBinary(0).ToBinary(), 0) << "the earliest moment stands for never";
    EXPECT_EQ(Define::GetMillisecondsToBinary(INT64_MAX).ToBinary(), 0);
    const int64_t ms = 1'710'072'000'123;  // 2024-03-10 12:00:00.123 UTC
    const Moment m = Define::GetMillisecondsToBinary(ms);
    EXPECT_EQ(m.kind, DateTimeKind::Unspecified);
    // The trip through ticks keeps the 123 milliseconds.
    EXPECT_EQ(Define::GetBinaryToMilliseconds(m.ToBinary()), ms);
    EXPECT_EQ(Define::GetBinaryToMilliseconds(int64_t{0}), 0);

    const Moment utc = Define::GetCurrentTime();
    // The kind sits in the top two bits of the packed number, above the ticks.
    EXPECT_EQ(static_cast<uint64_t>(utc.ToBinary()) >> 62, 1u) << "UTC kind bits";
    EXPECT_EQ(Moment::FromBinary(utc.ToBinary()), utc);
    clock.SetLocalOffset(hours{-5});
    // With the zone at -5 hours, noon UTC reads 07:00, so the ticks are five hours lower. Packing
    // adds the offset back and unpacking takes it off again, so both need the same zone setting.
    const Moment local{utc.ticks - 5 * 3600 * kTicksPerSecond, DateTimeKind::Local};
    EXPECT_EQ(local.ToBinary() & GameDefine::GameTime::kTicksMask, utc.ticks)
        << "a local moment packs its UTC instant";
    EXPECT_EQ(Moment::FromBinary(local.ToBinary()), local);
    EXPECT_EQ(GameDefine::GameTime::GetCurrentTime(), utc.ToBinary());

    // The second moment is 90 seconds and one tick earlier, and the extra tick is dropped.
    EXPECT_EQ(Define::GetDeltaTime(utc.ToBinary(), (utc.ticks - 90 * kTicksPerSecond - 1)), 90);
    // The difference is minus half a second. Cutting toward zero gives 0, where rounding down
    // would give -1.
    EXPECT_EQ(
        Define::GetDeltaTime(Moment{utc.ticks - kTicksPerSecond / 2, DateTimeKind::Utc}, utc.ToBinary()), 0)
        << "cut toward zero";
}

TEST_F(GameClock, DurationTexts) {
    // Loads its own pattern, so the expected texts don't depend on the game's data.
    ASSERT_TRUE(widgets::LocalText::LoadFromText("English", "RemainDay\t{0}d {1}h"));
    struct Case {
        int64_t seconds;
        bool withHours;
        const char* text;
    };
    // The flag matters only below one hour, where it adds the leading 00. From 3600 on the hours
    // appear anyway, and from 86400 on the text has days and hours: 90061 is 1d 1h with 61 seconds
    // left out.
    for (Case c : {Case{0, false, "00:00"}, Case{0, true, "00:00:00"}, Case{59, false, "00:59"},
                   Case{61, true, "00:01:01"}, Case{3600, false, "01:00:00"}, Case{86399, false, "23:59:59"},
                   Case{86400, false, "1d 0h"}, Case{90061, true, "1d 1h"}})
        EXPECT_EQ(Define::GetDeltaTimeToString(c.seconds, c.withHours), c.text) << c.seconds;
    // The last fraction of a second is cut, not rounded up to 01:00.
    EXPECT_EQ(Define::GetDeltaTimeToString(engine::Ticks{59 * kTicksPerSecond + 9'999'999}, false), "00:59");

    // Starts at -1 so that the 0 below proves the call wrote it.
    int32_t seconds = -1;
    EXPECT_EQ(Define::GetRemainTimeStringToMinute(0, 0, seconds), "00:00");
    EXPECT_EQ(seconds, 0);
    const int64_t now = Define::GetCurrentTime().ToBinary();
    clock.Advance(std::chrono::seconds{125});
    // 125 seconds are two minutes and five seconds. The text and the number come from the same
    // call.
    EXPECT_EQ(Define::GetRemainTimeStringToMinute(now, 0, seconds), "02:05");
    EXPECT_EQ(seconds, 125);

    struct Timer {
        float timer, step, after;
        bool done;
    };
    // True is returned only by the step that brings a running timer to zero: 0.5 less 1 stops at 0
    // and reports it. A timer already at 0 or below is left alone and gives false, so an end is
    // reported once.
    for (Timer t : {Timer{0.5f, 1, 0, true}, Timer{0, 1, 0, false}, Timer{-1, 1, -1, false},
                    Timer{2, 0.5f, 1.5f, false}}) {
        float timer = t.timer;
        EXPECT_EQ(Define::UpdateTimer(timer, t.step), t.done) << t.timer;
        EXPECT_FLOAT_EQ(timer, t.after);
    }
}

}  // namespace
