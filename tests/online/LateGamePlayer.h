/*
 * Writes one fixed late-game state straight into the static stores PlayerCounters and
 * PlayerValues, overwriting whatever they held. The time stamps come from the engine clock, so a
 * test that wants repeatable data installs its fake clock before the call. Most array values are
 * computed from their index, so an entry saved or loaded into the wrong slot usually shows up as a
 * different number.
 */
#pragma once
// A player far into the game: every saved counter away from its default, full arrays and all six
// daily offers stored. Shared by the whole-save tests and benchmark.
#include <cstdint>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/Clock.h"

namespace tz::test {

inline void MakeLateGamePlayer() {
    using PC = PlayerCounters;
    const int64_t now =
        GameDefine::Moment{engine::ToTicks(engine::Clock().UtcNow()), GameDefine::DateTimeKind::Utc}
            .ToBinary();
    PC::SetGold(987'654'321'012);
    PC::SetGems(19'876);
    PC::SetSummonStones(4'321);
    PC::SetStamina(17);
    PC::SetArtifactPieces(2'999);
    PC::SetArtifactEssence(1'234);
    PC::totalPlayTime = 123'456.7;
    PC::reservedC5 = 5;
    PC::deckIndex = 2;
    PC::SetSummonLevel(9);
    PC::SetSummonExp(77);
    PC::lastDailyReset = now;
    PC::reservedD2 = 8;
    // The packed time is shifted by whole ticks, giving a refill that began 30 seconds before now.
    PC::staminaRegenStart = now - 30 * engine::kTicksPerSecond;
    PC::SetStageProgress(64);
    PC::SetFrontierWave(17);
    for (int i = 0; i < PC::deckSlots.Length(); ++i) PC::deckSlots.SetAt(i, 2100 + 10 * (i % 10));
    // The length of weaponLevels bounds both arrays, so weaponPieces must be at least as long.
    // Levels run from 1 to 20 and start over: index 19 gives 20, index 20 gives 1.
    for (int i = 0; i < PC::weaponLevels.Length(); ++i) {
        PC::weaponLevels.SetAt(i, 1 + i % 20);
        PC::weaponPieces.SetAt(i, 100 * i + 7);
    }
    PC::shopRefreshCounts.SetAll({2, 3});
    PC::staminaRefillCounts.SetAll({1, 2});
    PC::attendance.SetAt(0, now);
    PC::attendance.SetAt(1, 33);
    for (int i = 0; i < PC::stageRewardClaimed.Length(); ++i) PC::stageRewardClaimed.SetAt(i, 1);
    // Fills the first 20 entries; entry 1 gets quest progress 3, claimed 1, mission progress 1001
    // and one claimed step.
    for (int i = 0; i < 20; ++i) {
        PC::questProgress.SetAt(i, i * 3);
        PC::questClaimed.SetAt(i, i % 2);
        PC::missionProgress.SetAt(i, 1000 + i);
        PC::missionClaimedSteps.SetAt(i, i % 7);
    }
    for (int i = 0; i < PC::potentialLevels.Length(); ++i) PC::potentialLevels.SetAt(i, 5 + i);
    PC::quickBattleCounts.SetAll({3, 4});
    PC::packagePurchases.SetAll({100, 100});
    for (int i = 0; i < PC::artifactLevels.Length(); ++i) {
        PC::artifactLevels.SetAt(i, 1 + i % 20);
        PC::artifactCopies.SetAt(i, 3 * i);
    }
    PlayerValues::WriteShopOffer("U01", 1002, 20, 0, 0, 1);
    PlayerValues::WriteShopOffer("U02", 2110, 25, 1001, 250, 0);
    PlayerValues::WriteShopOffer("U03", 2120, 12, 1001, 120, 1);
    PlayerValues::WriteShopOffer("U04", 2310, 8, 1001, 800, 0);
    PlayerValues::WriteShopOffer("U05", 2500, 3, 1002, 150, 0);
    PlayerValues::WriteShopOffer("U06", 2700, 1, 1002, 2000, 1);
}

}  // namespace tz::test
