#pragma once
// Moves of the device clock a player can make, each with whether the game's day turns there: a day
// turns only when the UTC date is later than the date at the last turn, never on a clock set back.
// Every case starts at its first moment with a day turned (a reset or a claim made there).
#include <chrono>
#include <vector>

#include "platform/engine/Clock.h"

namespace tz::test {

struct ClockMove {
    std::chrono::system_clock::time_point utc;
    std::chrono::minutes localOffset{0};
    bool newDay = false;
};

struct ClockCase {
    const char* name;
    std::vector<ClockMove> moves;  // the first is the start
};

inline std::vector<ClockCase> ClockMoveCases() {
    using namespace std::chrono;
    const sys_days mar1{year{2026} / March / 1};
    const sys_days mar2 = mar1 + days{1};
    return {
        {"back a day, then forward to the same day, then the next day",
         {{mar1 + 12h}, {mar1 - days{1} + 12h}, {mar1 + 12h + 5min}, {mar2 + 1min, {}, true}}},
        {"back an hour across midnight",
         {{mar2 + 30min}, {mar1 + 23h + 30min}, {mar2 + 40min}, {mar2 + days{1}, {}, true}}},
        {"forward a month and back",
         {{mar1 + 12h},
          {mar1 + days{30} + 12h, {}, true},
          {mar1 + 13h},
          {mar2 + 12h},
          {mar1 + days{31}, {}, true}}},
        {"forward a month, then back to play on",
         {{mar1 + 12h}, {mar1 + days{30} + 12h, {}, true}, {mar1 + 13h}, {mar2 + 12h}}},
        {"back and forth twice in one real day",
         {{mar1 + 12h}, {mar1 - days{1} + 12h}, {mar1 + 14h}, {mar1 - days{1} + 15h}, {mar1 + 16h}}},
        {"the time zone moves but the UTC date does not",
         {{mar1 + 12h},
          {mar1 + 12h, hours{14}},
          {mar1 + 13h, hours{-12}},
          {mar1 + 23h, hours{5}},
          {mar2, hours{-11}, true}}},
    };
}

inline void ApplyClockMove(engine::FakeClock& clock, const ClockMove& move) {
    clock.SetUtc(move.utc);
    clock.SetLocalOffset(move.localOffset);
}

}  // namespace tz::test
