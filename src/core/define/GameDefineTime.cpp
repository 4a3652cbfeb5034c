// The game clock, packed moments, day counts and duration texts.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "core/define/GameDefine.h"
#include "platform/engine/Clock.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/World.h"
#include "platform/widgets/LocalText.h"

namespace GameDefine {

namespace {

// The low 62 bits of a packed moment hold ticks and the top two hold the kind: 00 unspecified, 01
// UTC, 10 or 11 local.
constexpr int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr uint64_t kKindUtcBits = 0x4000'0000'0000'0000;
constexpr uint64_t kKindLocalBits = 0x8000'0000'0000'0000;
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerMinute = engine::kTicksPerSecond * 60;
constexpr int64_t kSecondsPerDay = 86'400;

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, engine::kMaxTicks);
}

// Saturates, since a plain cast of a difference beyond 32 bits would wrap and could flip its sign.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t LocalOffsetTicks() {
    return std::chrono::duration_cast<engine::Ticks>(engine::Clock().LocalOffset()).count();
}

unsigned DayOfMonth(int64_t ticks) {
    using namespace std::chrono;
    // One tick before 1970 gives -1, which plain division would round to day 0; the correction
    // makes it day -1, so the result is 31.
    const int64_t sinceEpoch = ClampTicks(ticks) - engine::kUnixEpochTicks;
    // Floor division, so that moments before 1970 land on their own day.
    const int64_t days = sinceEpoch / engine::kTicksPerDay - (sinceEpoch % engine::kTicksPerDay < 0 ? 1 : 0);
    return static_cast<unsigned>(year_month_day{sys_days{std::chrono::days{days}}}.day());
}

}  // namespace

// ---- moments ----

int64_t Moment::ToBinary() const {
    switch (kind) {
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ClampTicks(ticks)) | kKindUtcBits);
        case DateTimeKind::Local:
            // Stored as the UTC instant; reading it back gives the local wall time of that day.
            return static_cast<int64_t>(static_cast<uint64_t>(ClampTicks(ticks - LocalOffsetTicks())) |
                                        kKindLocalBits);
        case DateTimeKind::Unspecified:
            break;
    }
    return ClampTicks(ticks);
}

// Only a local moment is shifted, by the offset in force now, so its ticks can differ between
// reads if the device's offset changes. UTC and unspecified ticks come back as stored.
Moment Moment::FromBinary(int64_t packed) {
    const int64_t ticks = packed & kTicksMask;
    // The shift is done unsigned, because a signed one would drag the top bit down and turn the
    // local kind's 2 into -2.
    const uint64_t kindBits = static_cast<uint64_t>(packed) >> 62;
    if (kindBits == 0) return {ticks, DateTimeKind::Unspecified};
    if (kindBits == 1) return {ticks, DateTimeKind::Utc};
    return {ClampTicks(ticks + LocalOffsetTicks()), DateTimeKind::Local};
}

// ---- the game clock ----

void Define::SetGlobalTime(int64_t serverPacked) {
    gtime.SetValue(0, serverPacked);
    // Slot 1 remembers the elapsed-time reading that belongs to the server time in slot 0. The two
    // must be set together, as GetCurrentTime adds only what has passed since that reading.
    gtime.SetValue(1, realtimeSinceStartupMilliseconds);
}

// The device clock is believed while it stays within ten minutes of the server time carried
// forward. With a server base of 12:00:00 UTC and 30,000 ms elapsed, the server stands at
// 12:00:30: a device at 12:05 is used, one at 12:20 is overruled. Without a base or an elapsed
// reading, device time is the answer.
Moment Define::GetCurrentTime() {
    const Moment utc{ClampTicks(engine::ToTicks(engine::Clock().UtcNow())), DateTimeKind::Utc};
    const int64_t base = gtime.GetValue(0);
    if (base == 0 || realtimeSinceStartupMilliseconds == 0) return utc;
    Moment server = Moment::FromBinary(base);
    const int64_t elapsedMs = realtimeSinceStartupMilliseconds - gtime.GetValue(1);
    server.ticks = ClampTicks(server.ticks + elapsedMs * kTicksPerMillisecond);
    // Fractions of a minute count: 9 min 59 s apart still agrees.
    const int64_t skew = std::abs(server.ticks - utc.ticks);
    return skew < 10 * kTicksPerMinute ? utc : server;
}

Moment Define::GetMillisecondsToBinary(int64_t ms) {
    // The bounds are found by division first, so the multiplication below can neither overflow nor
    // leave the valid tick range.
    constexpr int64_t kMaxMs = (engine::kMaxTicks - engine::kUnixEpochTicks) / kTicksPerMillisecond;
    constexpr int64_t kMinMs = -engine::kUnixEpochTicks / kTicksPerMillisecond;
    // Zero means "no time" and gives a default Moment, not 1 January 1970.
    if (ms == 0 || ms > kMaxMs || ms < kMinMs) return {};
    return {engine::kUnixEpochTicks + ms * kTicksPerMillisecond, DateTimeKind::Unspecified};
}

int64_t Define::GetBinaryToMilliseconds(Moment moment) {
    return (moment.ticks - engine::kUnixEpochTicks) / kTicksPerMillisecond;
}

// Zero stays zero, matching GetMillisecondsToBinary; converted as a moment it would give a large
// negative count.
int64_t Define::GetBinaryToMilliseconds(int64_t packed) {
    return packed == 0 ? 0 : GetBinaryToMilliseconds(Moment::FromBinary(packed));
}

int32_t Define::GetDeltaTime(int64_t packedA, int64_t packedB) {
    return GetDeltaTime(Moment::FromBinary(packedA), packedB);
}

// Positive when the first moment is the later one. Part seconds are dropped toward zero: 2.9 gives
// 2 and -2.9 gives -2.
int32_t Define::GetDeltaTime(Moment a, int64_t packedB) {
    return Clamp32((a.ticks - Moment::FromBinary(packedB).ticks) / engine::kTicksPerSecond);
}

int32_t Define::GetDeltaTimeOfCurrentTime(int64_t packed) {
    return GetDeltaTime(GetCurrentTime(), packed);
}

Moment Define::GetCurrentDay(Moment moment) {
    const int64_t ticks = ClampTicks(moment.ticks);
    return {ticks - ticks % engine::kTicksPerDay, DateTimeKind::Unspecified};
}

// The day comes from the packed moment but the count runs from now. For a moment today at 20:00,
// asking at 22:00 gives 7200; asking at 01:00 the next day gives -3600.
int32_t Define::GetRemainSecondOfToday(int64_t packed) {
    const int64_t nextDay = GetCurrentDay(Moment::FromBinary(packed)).ticks + engine::kTicksPerDay;
    return Clamp32((nextDay - GetCurrentTime().ticks) / engine::kTicksPerSecond);
}

// Counts full 24-hour spans, whichever moment is later. Below one span it looks at the calendar:
// 23:00 to 01:00 gives 1, 01:00 to 23:00 of one day gives 0. Comparing the day of the month is
// enough there, since neighbouring dates never share a number.
int32_t Define::GetDayCount(Moment a, Moment b) {
    const int64_t days = (a.ticks - b.ticks) / engine::kTicksPerDay;
    if (days != 0) return Clamp32(std::abs(days));
    return DayOfMonth(a.ticks) != DayOfMonth(b.ticks) ? 1 : 0;
}

int32_t Define::GetDayCount(int64_t packedA, int64_t packedB) {
    return GetDayCount(Moment::FromBinary(packedA), Moment::FromBinary(packedB));
}

int32_t Define::GetDayCountOfCurrentTime(int64_t packed) {
    return GetDayCount(Moment::FromBinary(packed), GetCurrentTime());
}

// Unlike GetDayCountOfCurrentTime this has a direction: the same UTC day or a future moment gives
// false.
bool Define::IsLaterDayOfCurrentTime(int64_t packed) {
    // Both as UTC instants: a local moment read back carries today's offset, which the device may
    // have changed since it was stored.
    auto utcDay = [](Moment m) {
        // Takes off the offset that FromBinary has just added, so the stored UTC instant returns.
        const int64_t ticks =
            m.kind == DateTimeKind::Local ? ClampTicks(m.ticks - LocalOffsetTicks()) : m.ticks;
        return ticks / engine::kTicksPerDay;
    };
    return utcDay(GetCurrentTime()) > utcDay(Moment::FromBinary(packed));
}

// ---- durations ----

std::string Define::GetDeltaTimeToString(int64_t seconds, bool withHours) {
    int64_t hours = 0, minutes = 0, secs = 0;
    if (seconds != 0) {
        const int64_t days = seconds / kSecondsPerDay;
        hours = seconds / 3600 - days * 24;
        // From 86,400 seconds on, the text is days and left-over hours: 93,600 gives 1 and 2. One
        // second less than a day still shows as 23:59:59.
        if (seconds > kSecondsPerDay - 1) return widgets::LocalText::Format("RemainDay", days, hours);
        const int64_t rest = seconds - (seconds / 3600) * 3600;
        minutes = rest / 60;
        secs = rest % 60;
    }
    // 3,725 seconds gives 01:02:05. Below an hour the hours are left out unless asked for, so 125
    // gives 02:05.
    if (hours > 0 || withHours) return engine::Format("{0:00}:{1:00}:{2:00}", hours, minutes, secs);
    return engine::Format("{0:00}:{1:00}", minutes, secs);
}

std::string Define::GetDeltaTimeToString(engine::Ticks duration, bool withHours) {
    return GetDeltaTimeToString(duration.count() / engine::kTicksPerSecond, withHours);
}

// Counts the seconds passed since the packed moment. Minutes are not carried into hours, so 3,725
// gives 62:05. For a future moment the text is 00:00 while `seconds` keeps its negative value.
std::string Define::GetRemainTimeStringToMinute(int64_t packed, int ignored, int32_t& seconds) {
    seconds = 0;
    if (packed != 0) seconds = GetDeltaTime(GetCurrentTime(), packed);
    if (seconds > 0) return engine::Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
    return "00:00";
}

// True only on the call that brings the timer to zero; later calls give false until it is set
// above zero again. From 0.5 with steps of 0.2, the third call is true, and the overshoot is
// dropped.
bool Define::UpdateTimer(float& timer, float step) {
    if (timer <= 0) return false;
    timer -= step;
    if (timer > 0) return false;
    timer = 0;
    return true;
}

// ---- elapsed real time ----

int64_t AndroidPluginUtil::GetElapsedRealtime() {
    return engine::Clock().ElapsedRealtime().count();
}

void AndroidPluginUtil::QuitApp() {
    if (engine::World* world = engine::World::Current()) world->RequestQuit();
}

}  // namespace GameDefine
