#pragma once
// The packed-moment day helpers the player store's daily rules read, kept under their first names.
// They forward to the game clock of GameDefine::Define, which owns the server time base and the
// elapsed real time; see GameDefine.h for the packed form and the clock's rules. Main thread only.
#include <cstdint>

#include "core/define/GameDefine.h"
#include "core/player/ProtectedValues.h"

namespace GameDefine {

class GameTime {
  public:
    static constexpr int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
    static constexpr int64_t kKindUtc = 0x4000'0000'0000'0000;
    static constexpr uint64_t kKindLocal = 0x8000'0000'0000'0000;

    // The same objects as Define::gtime and Define::realtimeSinceStartupMilliseconds.
    static inline LongCounterArray& gtime = Define::gtime;
    static inline int64_t& realtimeSinceStartupMilliseconds = Define::realtimeSinceStartupMilliseconds;

    static void SetGlobalTime(int64_t serverPacked) { Define::SetGlobalTime(serverPacked); }
    // Define::GetCurrentTime(), packed.
    static int64_t GetCurrentTime() { return Define::GetCurrentTime().ToBinary(); }
    // The moment's ticks as a wall time: a local moment is turned back into local time.
    static int64_t UnpackTicks(int64_t packed) { return Moment::FromBinary(packed).ticks; }
    static int32_t GetDeltaTime(int64_t packedA, int64_t packedB) {
        return Define::GetDeltaTime(packedA, packedB);
    }
    static int32_t GetDeltaTimeOfCurrentTime(int64_t packed) {
        return Define::GetDeltaTimeOfCurrentTime(packed);
    }
    static int32_t GetDayCount(int64_t packedA, int64_t packedB) {
        return Define::GetDayCount(packedA, packedB);
    }
    static int32_t GetDayCountOfCurrentTime(int64_t packed) {
        return Define::GetDayCountOfCurrentTime(packed);
    }

    // Back to the start of a run: no server base, no elapsed time.
    static void ResetStatics();
};

}  // namespace GameDefine
