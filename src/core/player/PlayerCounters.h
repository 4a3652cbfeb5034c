#pragma once
// Everything the player owns and has done that survives a restart: currencies, stamina, stage
// progress, the weapon collection, decks, potential and artifact levels, quests, missions, daily
// limits and a few packed moments. Each saved field has a two-character key (in the comments) under
// which SaveDataManager stores it; the store itself never saves. Callers change a field, then save
// the keys they touched.
//
// The objects are built once and only ever overwritten, so a reference to a field stays valid for
// the whole run. Main thread only.
#include <cstdint>

#include "core/tables/MailboxData.h"
#include "core/player/ProtectedValues.h"

class PlayerCounters {
  public:
    // Pieces a weapon slot may hold: above the 30000 copies the last grade-0 upgrade needs.
    static constexpr int32_t kWeaponPieceCap = 99999;
    static constexpr int32_t kStartingDeck[5] = {2100, 2110, 2120, 2130, 2140};

    // ---- single values ----
    static inline ProtectedLong gold;             // A0, item 1001
    static inline ProtectedInt gems;              // A1, item 1002
    static inline ProtectedInt summonStones;      // A2, item 1003
    static inline ProtectedInt stamina{25};       // A3; regenerates up to MaxStamina, rewards go above
    static inline ProtectedInt artifactPieces;    // A4, item 1007
    static inline ProtectedInt artifactEssence;   // A5, item 1008
    static inline double totalPlayTime = 0;       // C4, seconds; saved as whole seconds
    static inline int64_t reservedC5 = 0;         // C5, kept only
    static inline int deckIndex = 0;              // C8, deck in use 0 to 2
    static inline ProtectedInt summonLevel{1};    // C9, weapon box level 1 to 10
    static inline ProtectedInt summonExp;         // D0
    static inline int64_t lastDailyReset = 0;     // D1, packed moment; 0 = never
    static inline int64_t reservedD2 = 0;         // D2, kept only
    static inline int64_t staminaRegenStart = 0;  // D3, packed moment; 0 = stamina full
    static inline ProtectedInt stageProgress{1};  // D4, highest stage open to play
    static inline ProtectedInt frontierWave{1};   // D5, best wave reached in that stage

    // ---- arrays ----
    static inline ProtectedIntArray deckSlots{15};            // E5, deck * 5 + slot -> weapon id
    static inline ProtectedIntArray weaponLevels{50};         // E6, by weapon index; 0 = not owned
    static inline ProtectedIntArray weaponPieces{50};         // E7, by weapon index
    static inline ProtectedIntArray shopRefreshCounts{2};     // E8, today: 0 gems, 1 video
    static inline ProtectedIntArray staminaRefillCounts{2};   // E9, today: 0 gems, 1 video
    static inline ProtectedLongArray attendance{2};           // F0, 0 packed last claim, 1 claims
    static inline ProtectedIntArray stageRewardClaimed{40};   // F1, by stage reward row position
    static inline ProtectedIntArray questProgress{20};        // F2, by quest slot, today
    static inline ProtectedIntArray questClaimed{20};         // F3, by quest slot, today
    static inline ProtectedIntArray missionProgress{20};      // F4, by mission id - 1600
    static inline ProtectedIntArray missionClaimedSteps{20};  // F5, by mission id - 1600
    static inline ProtectedIntArray potentialLevels{12};      // F6, by potential id - 5500
    static inline ProtectedIntArray quickBattleCounts{2};     // F7, today: 0 video, 1 stamina
    static inline ProtectedIntArray packagePurchases{2};      // F8, 100 once bought
    static inline ProtectedIntArray artifactLevels{30};       // F9, by artifact index; 0 = not owned
    static inline ProtectedIntArray artifactCopies{30};       // G0, by artifact index

    // ---- not saved ----
    static inline ProtectedInt summonStoneCost{35};  // stones for one weapon summon
    static inline double runPlayTime = 0;            // seconds played in this run
    static inline Mailbox mailbox;                   // refilled by every login reply

    static int64_t GetGold() { return gold.GetValue(); }
    static void SetGold(int64_t value) { gold.SetValue(value); }
    static int32_t GetGems() { return gems.GetValue(); }
    static void SetGems(int32_t value) { gems.SetValue(value); }
    static int32_t GetSummonStones() { return summonStones.GetValue(); }
    static void SetSummonStones(int32_t value) { summonStones.SetValue(value); }
    static int32_t GetStamina() { return stamina.GetValue(); }
    static void SetStamina(int32_t value) { stamina.SetValue(value); }
    static int32_t GetArtifactPieces() { return artifactPieces.GetValue(); }
    static void SetArtifactPieces(int32_t value) { artifactPieces.SetValue(value); }
    static int32_t GetArtifactEssence() { return artifactEssence.GetValue(); }
    static void SetArtifactEssence(int32_t value) { artifactEssence.SetValue(value); }
    static int32_t GetSummonLevel() { return summonLevel.GetValue(); }
    static void SetSummonLevel(int32_t value) { summonLevel.SetValue(value); }
    static int32_t GetSummonExp() { return summonExp.GetValue(); }
    static void SetSummonExp(int32_t value) { summonExp.SetValue(value); }
    static int32_t GetStageProgress() { return stageProgress.GetValue(); }
    static void SetStageProgress(int32_t value) { stageProgress.SetValue(value); }
    static int32_t GetFrontierWave() { return frontierWave.GetValue(); }
    static void SetFrontierWave(int32_t value) { frontierWave.SetValue(value); }

    // The state of a new player, before any saved value is loaded over it: no gold or gems, deck 0,
    // every deck holding the starting five weapons, those five owned at level 1, no pieces. Also
    // makes these stores the ones the balance tables count in (InstallPlayerStoreAccess).
    static void ApplyNewGameDefaults();

    // Every field back to its value at static set-up (as after a restart, before the defaults).
    // The objects are overwritten in place, so references to them stay valid.
    static void ResetStatics();
};
