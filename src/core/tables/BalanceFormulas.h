#pragma once
// The game's built-in balance numbers and the small formulas over them: colours by grade and rank,
// the pieces weapon and artifact levels need, wave pacing, block-board prices and draws, SP values,
// battle experience and signature ability damage. Static; the tables Initialize fills are filled once
// at start-up, after the ability table can load. Integer tables read 0 outside their slots.
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/define/ObjectKind.h"
#include "core/player/ProtectedValues.h"
#include "core/tables/SmallRecords.h"
#include "core/tables/WeightedRandomTable.h"
#include "platform/engine/Math.h"

class WeaponBlockStats;

class BalanceFormulas {
  public:
    // ---- constants ----
    static constexpr engine::Color colorWhite{1, 1, 1, 1};
    static constexpr engine::Color colorBlack{0, 0, 0, 1};
    static constexpr engine::Color colorGray{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color colorLightGray{0.75f, 0.75f, 0.75f, 1};
    static constexpr engine::Vec3 vectorUp{0, 1, 0};
    static constexpr engine::Vec3 vectorDown{0, -1, 0};
    static constexpr engine::Vec3 vectorOne{1, 1, 1};
    static constexpr engine::Vec3 vectorZero{0, 0, 0};
    static constexpr float enemySeparationRadius = 1.0f;
    static constexpr float spawnRadius = 4.0f;
    static constexpr engine::Vec2 spawnMarginRange{0.2f, 3.0f};
    static constexpr float itemGainRange = 1.2f;
    static constexpr float playerAreaHalfSize = 5.6f;
    static constexpr float fastSpeedScale = 1.5f;
    static inline const ProtectedInt baseMaxHealth{500};
    static inline const ProtectedInt baseHealthRegen{25};

    static constexpr std::array<engine::Color, 4> gradeColors = {{
        {1, 1, 1, 1},
        {0, 234 / 255.0f, 1, 1},
        {228 / 255.0f, 133 / 255.0f, 1, 1},
        {1, 150 / 255.0f, 0, 1},
    }};
    static constexpr std::array<engine::Color, 6> rankColors = {{
        {1, 1, 1, 1},
        {66 / 255.0f, 1, 0, 1},
        {0, 204 / 255.0f, 1, 1},
        {186 / 255.0f, 0, 1, 1},
        {1, 78 / 255.0f, 0, 1},
        {1, 0, 0, 1},
    }};

    // The built-in values of the tables below that other parts of the game read as well.
    static constexpr std::array<int32_t, 20> kArtifactPiecesNeeded = {
        1, 2, 3, 4, 5, 7, 9, 11, 13, 15, 20, 25, 30, 35, 40, 50, 60, 70, 80, 100};
    static constexpr std::array<int32_t, 4> kBoxSummonPoolDivisors = {30, 15, 5, 1};

    // ---- tables (filled by Initialize unless noted) ----

    // By grade 0 to 3; entry k - 1 is the pieces from weapon level k to k + 1 (slot 19 stays 0).
    static inline std::array<ProtectedIntArray, 4> weaponPieceTables = {
        ProtectedIntArray(20), ProtectedIntArray(20), ProtectedIntArray(20), ProtectedIntArray(20)};
    static inline ProtectedIntArray artifactPiecesNeeded{20};   // by artifact level
    static inline ProtectedIntArray artifactEssenceByGrade{4};  // essence per piece by grade
    static inline ProtectedIntArray attendanceRewards{9};       // by day mod 9
    static inline ProtectedIntArray summonPoolDivisors{4};      // weapon summon screen, by grade
    static inline ProtectedIntArray boxSummonPoolDivisors{4};   // weapon boxes, by grade
    static inline ProtectedIntArray waveTimeLimits{20};         // seconds per wave, by wave - 1
    // Set up with the class: seconds between spawn ticks and enemies per (even, odd) tick by wave - 1.
    static const std::array<float, 21> waveSpawnIntervals;
    static const std::array<ValuePair, 20> waveSpawnCounts;
    // Set up with the class: percent chances of 2, 3 and 4 new blocks (only the first two are read).
    static constexpr std::array<int, 3> blockCountChances = {55, 30, 15};
    static inline WeightedRandomTable blockKindWeights;   // 0 weapon, 1 lucky, 2 SP block
    static inline std::vector<int> luckyCreations;        // creations that force a special roll
    static inline WeightedRandomTable luckyBlockWeights;  // cell-opening pieces 2900 to 2908
    static inline std::map<int, int> convertSPByRank;     // SP of an unplaced block by rank
    static inline ProtectedIntArray killSPBase{2};        // [0] kinds below 3500, [1] bosses
    static inline std::map<int, float> rankSPRate;        // SP payout percent by placed block rank
    // Average attack damage of the battle's blocks by WeaponType value; the ready screen fills it.
    static inline ProtectedIntArray weaponKindAverageDamage{15};
    // Signature ability id (5300 and up) -> the ability table's point.
    static inline std::map<int, ProtectedInt> abilityDamagePoints;
    // Sprites the actors never recolour.
    static inline std::map<std::string, int, std::less<>> tintExcludedNames;

    // Fills the tables above (again, when called twice). Reads the ability table.
    static void Initialize();
    // Every table back to its state at static set-up, as after a restart.
    static void ResetStatics();

    // ---- formulas ----

    // Pieces to raise a weapon of the grade from `level`; grades above 2 use the grade-3 table.
    // 0 outside levels 1 to 19.
    static int GetWeaponPiecesNeeded(int grade, int level);
    static int GetArtifactPiecesNeeded(int level);
    static int GetArtifactEssenceValue(int grade);
    static int GetAttendanceReward(int day);
    // White for an index outside the table.
    static engine::Color GetGradeColor(int grade);
    static engine::Color GetRankColor(int rank);
    // Which of the nine weapon pools of a grade a summon of `count` weapons draws from:
    // count / divisor + 0.5 within 1 to 9, truncated. 1 for a grade outside 0 to 3.
    static int GetSummonPoolIndex(int grade, int count);
    static int GetBoxSummonPoolIndex(int grade, int count);
    // Battle experience from level L to L + 1: 37.5 L + 37.5 L^2 + 400, truncated.
    static int GetExpToNextLevel(int level);
    // 0 outside waves 1 to 20.
    static int GetWaveTimeLimit(int wave);
    // A uniform float in [0.2, 3.0] from the gameplay stream.
    static float GetSpawnMargin();
    // SP price of a block creation after n creations: n (5n - 5) + 50.
    static int GetBlockCreateCost(int n);
    // 2, 3 or 4 new blocks; rank luck shifts chance from 2 to 4.
    static int RollBlocksPerCreation();
    // 0 weapon block, 1 lucky block, 2 SP block. Creations 3, 6, 9, 13, 18 and every fifth after 18
    // are special: the first block of such a creation is lucky.
    static int RollBlockKind(int creation, int luckyCount);
    static int RollLuckyBlockKind();
    // SP for a board piece left unplaced: Plat by tile count, Block by rank, 1 otherwise.
    static int GetConvertSP(int rank, ObjectKind kind, int tileCount);
    // Damage of the block's signature ability: its attack damage (with the critical roll, which may
    // set style to 1) times the ability's point / 100, at least 1; 0 without a known ability.
    static int64_t GetAbilityDamage(const WeaponBlockStats* block, int& style);
    // Stamina + amount (no upper bound), saved; at MaxStamina or above regeneration stops.
    static void AddStamina(int amount);
    static bool IsTintableSprite(std::string_view name);
};
