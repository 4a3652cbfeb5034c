/*
 * Puts the static player fields into a known state at two depths. ResetStatics restores the set-up
 * values, leaving the decks without the starting weapons; ApplyNewGameDefaults then lays the
 * new-player state over some fields. The latter alone is no full reset, as stamina, stage progress
 * and quests keep what they held.
 */
#include "core/player/PlayerCounters.h"

#include "core/player/PlayerStoreAccess.h"

void PlayerCounters::ApplyNewGameDefaults() {
    gold.SetValue(0);
    gems.SetValue(0);
    deckIndex = 0;
    totalPlayTime = 0;
    reservedC5 = 0;
    for (int i = 0; i < deckSlots.Length(); ++i) deckSlots.SetAt(i, kStartingDeck[i % 5]);
    weaponLevels.Clear();
    weaponPieces.Clear();
    weaponPieces.SetCap(kWeaponPieceCap);
    // Must follow the Clear above, which would wipe these levels again.
    for (int i = 0; i < 5; ++i) weaponLevels.SetAt(i, 1);
    InstallPlayerStoreAccess();
}

void PlayerCounters::ResetStatics() {
    gold = ProtectedLong();
    gems = ProtectedInt();
    summonStones = ProtectedInt();
    // The non-zero starts (25, 1 and 35) and the array lengths below repeat the initialisers in
    // the class, so change both places together.
    stamina = ProtectedInt(25);
    artifactPieces = ProtectedInt();
    artifactEssence = ProtectedInt();
    totalPlayTime = 0;
    reservedC5 = 0;
    deckIndex = 0;
    summonLevel = ProtectedInt(1);
    summonExp = ProtectedInt();
    lastDailyReset = 0;
    reservedD2 = 0;
    staminaRegenStart = 0;
    stageProgress = ProtectedInt(1);
    frontierWave = ProtectedInt(1);

    deckSlots = ProtectedIntArray(15);
    weaponLevels = ProtectedIntArray(50);
    weaponPieces = ProtectedIntArray(50);
    shopRefreshCounts = ProtectedIntArray(2);
    staminaRefillCounts = ProtectedIntArray(2);
    attendance = ProtectedLongArray(2);
    stageRewardClaimed = ProtectedIntArray(40);
    questProgress = ProtectedIntArray(20);
    questClaimed = ProtectedIntArray(20);
    missionProgress = ProtectedIntArray(20);
    missionClaimedSteps = ProtectedIntArray(20);
    potentialLevels = ProtectedIntArray(12);
    quickBattleCounts = ProtectedIntArray(2);
    packagePurchases = ProtectedIntArray(2);
    artifactLevels = ProtectedIntArray(30);
    artifactCopies = ProtectedIntArray(30);

    summonStoneCost = ProtectedInt(35);
    runPlayTime = 0;
    mailbox.clear();
}
