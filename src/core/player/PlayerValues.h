#pragma once
// The player's derived numbers: the values battle abilities grant (by ability id), and the formulas
// that turn abilities, potentials, artifacts and the weapon collection into block damage, critical
// chance, health, regeneration, dodge and the rest. Also the clamped currency additions, the gold
// bonus, and the time-driven rules of the player store: the daily reset, stamina regeneration and
// the six daily shop offers (stored settings "U01" to "U06").
//
// Reads the player counters, the potential, artifact and ability tables. Static, main thread only.
#include <cstdint>
#include <map>
#include <string_view>

#include "core/player/ProtectedValues.h"
#include "core/tables/WeaponInfo.h"
#include "core/tables/WeaponType.h"

// What the damage formulas read of a weapon block; the board's block provides it.
class WeaponBlockStats {
  public:
    virtual ~WeaponBlockStats() = default;
    // The block's weapon row; null when the catalog lacks its id.
    virtual const WeaponInfo* GetWeaponInfo() const = 0;
    virtual WeaponType GetWeaponType() const = 0;
    // Merge rank, 0 to 5.
    virtual int32_t GetRank() const = 0;
};

// What the formulas read of the battle's hero; the hero registers itself in PlayerValues::hero
// while it exists.
class HeroStats {
  public:
    virtual ~HeroStats() = default;
    virtual double GetHealth() const = 0;
    virtual double GetMaxHealth() const = 0;
    // Soul speed percent the bow skill adds.
    virtual float GetItemGainRangeRateOfArrowRain() const = 0;
};

class PlayerValues {
  public:
    // ---- ability and lookup values (none saved) ----
    static inline std::map<int, ProtectedInt> abilityValues;  // ability id -> value this battle
    static inline ProtectedInt critDamageBase{50};            // percent
    static inline float killHealRate = 1.0f;
    // 0: the stage chosen in the lobby; 1: the wave count shown for it.
    static inline ProtectedIntArray selectedStage{2};
    static inline std::map<WeaponType, int> weaponKindAttackIds;
    static inline std::map<WeaponType, int> weaponKindSpeedIds;
    static inline std::map<int, float> rankMultipliers;  // block rank -> damage multiplier
    // Weapon collection bonus in hundredths by bonus type: 0 attack, 1 health, 2 healing.
    static inline ProtectedIntArray collectionBonus{3};
    static inline std::map<int, int> newWeaponMarks;  // weapon ids obtained and not yet seen
    static inline bool saveToServerRequested = false;
    // The battle's hero while one exists; null in the lobby.
    static inline const HeroStats* hero = nullptr;

    // Ability values of every ability id set to 0, the lookup maps filled when empty, the periodic
    // check (daily reset, stamina), and daily quest 1300 counted once a day. Runs after the start-up
    // load and at every battle start.
    static void Initialize();
    static void ClearAbilityValues();
    // 0 for an id without a value.
    static int GetValue(int id);

    // ---- formulas ----

    // Damage of one attack of the block. crit: below 0 forbids a critical hit, 0 rolls for one (a
    // float draw 0..100 from the gameplay stream), above 0 forces one; set to 1 on a critical hit,
    // else left alone. 0 for a missing block or weapon row.
    static int64_t GetBlockDamage(const WeaponBlockStats* block, int& crit);
    // Attack percent from the hero's health (full / at most a quarter; none without a hero) and the
    // block kind's attack ability.
    static int GetConditionBonus(const WeaponBlockStats* block);
    static int GetFullHealthBonus();
    static int GetLowHealthBonus();
    static double GetAttackBonus();
    static float GetCritChance();  // at most 50
    static float GetCritDamage();
    static float GetAttackSpeedBonus(WeaponType kind);
    static int GetMaxHealth();
    static float GetHealthRegen();  // healed every 5 seconds
    static int GetMoveSpeedBonus();
    // Both add the flat reduction of artifact 5605 to `flat`: a caller asking both adds it twice.
    static int GetMeleeDamageReduction(int& flat);
    static int GetRangedDamageReduction(int& flat);
    static float GetDodgeChance();
    static int GetEnemyShotSlow();
    static int GetSoulSpeedBonus();
    static int GetSoulGainBonus();
    static int GetKillHealChance();
    static int GetStoneRewardBonus();
    static int GetSPBonus();
    static int GetRankLuck();
    static int64_t ApplyGoldBonus(int64_t amount);

    // Currency plus amount, at most the cap; negative amounts pay, with no lower bound. They only
    // compute: the caller stores the result and saves it.
    static int64_t AddClamped(int64_t amount);
    static int AddGemsClamped(int amount);
    static int AddStonesClamped(int amount);
    static int AddArtifactPiecesClamped(int amount);
    static int AddArtifactEssenceClamped(int amount);

    // The value of potential `id` (5500 + slot) at the player's level; 0 at level 0 or for a row the
    // table lacks.
    static double GetPotentialValue(int id);
    // The first ("percent") and second ("flat") curve of artifact `id` at the player's level; 0 while
    // not owned or for an id the table lacks.
    static double GetArtifactPercent(int id);
    static double GetArtifactFlat(int id);

    // ---- daily reset, stamina and daily shop offers ----

    // CheckDailyReset, then RegenerateStamina; once a second of unpaused play.
    static void RunPeriodicCheck();
    // On a calendar day (00:00 UTC) other than the last reset's: clears the refill, quick battle,
    // shop refresh and quest counters, writes new offers and records now; saves what it changed.
    static void CheckDailyReset();
    // One stamina point per StaminaRegenSeconds up to MaxStamina; the rest of an interval carries.
    static void RegenerateStamina();
    // New offers in all six slots: slot 1 free gold or gems, slots 2 to 6 weapon copies whose grades
    // rise with the summon level.
    static void GenerateDailyOffers();
    // Prices `count` copies of the weapon by its grade and writes the offer into slot "U0<slot>".
    static void WriteWeaponOffer(int slot, int weaponId, int count);
    static void WriteShopOffer(std::string_view key, int itemId, int amount, int priceCurrency, int price,
                               int bought);
    // Leaves the outputs alone when the offer is missing or empty; a damaged offer stops the read at
    // the first bad field, keeping the outputs read before it.
    static void ReadShopOffer(std::string_view key, int& itemId, int& amount, int& priceCurrency, int& price,
                              int& bought);

    // The per-frame countdown of queued saves (SaveDataManager), with the unscaled frame time.
    static void TickQueuedSaves(float dt);

    // Every field back to its value at static set-up, as after a restart.
    static void ResetStatics();
};
