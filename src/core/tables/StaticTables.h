#pragma once
// The fixed game rules: currency caps, stamina, battle and stage limits. Set once, never changed.
#include "core/player/ProtectedValues.h"

struct StaticTables {
    // Gold (item 1001, "A0").
    static inline const ProtectedLong GoldCap{uint64_t{9999999999999999}};
    // Gems (item 1002, "A1").
    static inline const ProtectedInt GemCap{20000};
    // Summon stones (item 1003, "A2").
    static inline const ProtectedInt StoneCap{9999};
    // Regeneration stops here; rewards may take stamina ("A3") above it.
    static inline const ProtectedInt MaxStamina{25};
    static inline const ProtectedInt StaminaRegenSeconds{540};
    // Highest hero level in one battle; ability 5004 adds 2.
    static inline const ProtectedInt maxBattleLevel{15};
    // Clearing the current stage opens the next only while the stage reached is below this.
    static inline const ProtectedInt LastStage{65};
    static inline const ProtectedInt WeaponMaxLevel{20};
    // Artifact pieces ("A4").
    static inline const ProtectedInt ArtifactPieceCap{3000};
    // Artifact essence ("A5").
    static inline const ProtectedInt A5Cap{9999};
    // Quick battles paid with stamina allowed per day.
    static inline const ProtectedInt QuickBattleLimit{5};
};
