/*
 * Clears the game clock's shared state, so Define::GetCurrentTime answers with device UTC time
 * again.
 */
#include "core/define/GameTime.h"

namespace GameDefine {

void GameTime::ResetStatics() {
    Define::gtime = LongCounterArray(2);
    Define::realtimeSinceStartupMilliseconds = 0;
}

}  // namespace GameDefine
