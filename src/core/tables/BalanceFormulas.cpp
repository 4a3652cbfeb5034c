/*
 * Holds the game's balance numbers in static tables and answers cost, reward, chance and damage
 * questions from them. Initialize fills the tables and has to run before the questions that read
 * them; it also copies ability points, so the ability table must be loadable by then. ResetStatics
 * puts empty tables back, after which Initialize is needed again. Random answers draw from the
 * shared gameplay generator, so each such call advances its sequence. AddStamina is the exception
 * among the questions: it changes and saves player state.
 */
#include "core/tables/BalanceFormulas.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Random.h"

const std::array<float, 21> BalanceFormulas::waveSpawnIntervals = {
    1.4f,  1.1f,  1.0f,  0.9f, 1.15f, 1.07f, 1.0f, 0.94f, 0.88f, 1.05f, 1.0f,
    0.95f, 0.91f, 0.87f, 1.0f, 1.0f,  1.0f,  1.0f, 1.0f,  1.0f,  1.0f};

const std::array<ValuePair, 20> BalanceFormulas::waveSpawnCounts = {
    ValuePair(1, 1), ValuePair(1, 1), ValuePair(1, 1), ValuePair(1, 1), ValuePair(1, 2),
    ValuePair(1, 2), ValuePair(1, 2), ValuePair(1, 2), ValuePair(1, 2), ValuePair(2, 2),
    ValuePair(2, 2), ValuePair(2, 2), ValuePair(2, 2), ValuePair(2, 2), ValuePair(2, 3),
    ValuePair(2, 3), ValuePair(2, 3), ValuePair(2, 3), ValuePair(2, 3), ValuePair(2, 3)};

namespace {

// Clearing first keeps old values out of slots the new list does not reach. The weapon piece
// tables, for example, have 20 slots but receive 19 values.
void Fill(ProtectedIntArray& array, std::span<const int32_t> values) {
    array.Clear();
    array.SetAll(values);
}
void Fill(ProtectedIntArray& array, std::initializer_list<int32_t> values) {
    Fill(array, std::span(values.begin(), values.size()));
}

}  // namespace

void BalanceFormulas::Initialize() {
    tintExcludedNames = {{"white", 0}, {"shadow", 0}};

    // Starts from a fresh table because WeightedAdd adds entries; a second Initialize would
    // otherwise pile new weights onto the old. The weights 60, 5 and 35 make up the 100 that
    // RollBlockKind draws from.
    blockKindWeights = WeightedRandomTable();
    blockKindWeights.WeightedAdd(0, 60);
    blockKindWeights.WeightedAdd(1, 5);
    blockKindWeights.WeightedAdd(2, 35);

    luckyBlockWeights = WeightedRandomTable();
    luckyBlockWeights.WeightedAdd(2900, 55);
    luckyBlockWeights.WeightedAdd(2901, 15);
    luckyBlockWeights.WeightedAdd(2902, 15);
    // Six ids at 2.5 make 15, which with 55, 15 and 15 fills the 100 used by RollLuckyBlockKind. A
    // change to one weight needs a matching change elsewhere to keep that total.
    for (int id = 2903; id <= 2908; ++id) luckyBlockWeights.WeightedAdd(id, 2.5f);

    convertSPByRank = {{0, 2}, {1, 4}, {2, 8}, {3, 16}, {4, 32}, {5, 64}};
    Fill(killSPBase, {3, 9});
    rankSPRate = {{0, 5.0f}, {1, 7.5f}, {2, 11.3f}, {3, 16.9f}, {4, 25.3f}, {5, 38.0f}};

    // The 19 values serve levels 1 to 19, with level 1 in slot 0. The four tables are for grades
    // 0, 1, 2 and, last, all other grades.
    Fill(weaponPieceTables[0],
         {2, 4, 10, 20, 40, 70, 100, 150, 250, 400, 700, 1200, 2000, 3000, 5000, 8000, 13000, 20000, 30000});
    Fill(weaponPieceTables[1],
         {2, 4, 9, 17, 30, 50, 70, 100, 150, 200, 300, 450, 650, 900, 1200, 1700, 2400, 3400, 5000});
    Fill(weaponPieceTables[2],
         {2, 4, 7, 10, 15, 25, 40, 60, 80, 100, 130, 160, 200, 250, 300, 400, 550, 750, 1000});
    Fill(weaponPieceTables[3], {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 35, 45, 55, 70, 85, 100});
    Fill(artifactPiecesNeeded, kArtifactPiecesNeeded);
    // Slot 0 is never filled: grade 0 has no artifacts.
    artifactEssenceByGrade.Clear();
    artifactEssenceByGrade.SetAt(1, 1);
    artifactEssenceByGrade.SetAt(2, 3);
    artifactEssenceByGrade.SetAt(3, 6);

    // A copy of the points of ids from 5300 up, which GetAbilityDamage reads as percentages.
    // Clearing first drops ids that are no longer in the table.
    abilityDamagePoints.clear();
    for (const StatTableRow& row : AbilityTable::GetInstance().Rows())
        if (row.Id >= 5300) abilityDamagePoints[row.Id].SetValue(row.GetPoint());

    Fill(attendanceRewards, {30, 200, 3000, 40, 300, 4000, 50, 400, 1});
    Fill(waveTimeLimits, {30, 30, 30, 30, 40, 30, 30, 40, 40, 50, 35, 35, 45, 45, 60, 60, 60, 60, 60, 60});
    Fill(summonPoolDivisors, {15, 7, 3, 1});
    Fill(boxSummonPoolDivisors, kBoxSummonPoolDivisors);
    luckyCreations = {3, 6, 9, 13, 18};
}

// Restores the sizes that Initialize and the getters count on, so a length changed here must be
// changed with the lists that fill it.
void BalanceFormulas::ResetStatics() {
    for (auto& table : weaponPieceTables) table = ProtectedIntArray(20);
    artifactPiecesNeeded = ProtectedIntArray(20);
    artifactEssenceByGrade = ProtectedIntArray(4);
    attendanceRewards = ProtectedIntArray(9);
    summonPoolDivisors = ProtectedIntArray(4);
    boxSummonPoolDivisors = ProtectedIntArray(4);
    waveTimeLimits = ProtectedIntArray(20);
    blockKindWeights = WeightedRandomTable();
    luckyCreations.clear();
    luckyBlockWeights = WeightedRandomTable();
    convertSPByRank.clear();
    killSPBase = ProtectedIntArray(2);
    rankSPRate.clear();
    weaponKindAverageDamage = ProtectedIntArray(15);
    abilityDamagePoints.clear();
    tintExcludedNames.clear();
}

int BalanceFormulas::GetWeaponPiecesNeeded(int grade, int level) {
    // Levels outside 1 to 19 have no next step and cost 0. Grade 0 at level 5 reads slot 4 and
    // gives 40; a grade outside 0 to 2, negative ones included, uses the last table.
    if (level < 1 || level > 19) return 0;
    const int table = grade >= 0 && grade <= 2 ? grade : 3;
    return weaponPieceTables[table].GetAt(level - 1);
}

int BalanceFormulas::GetArtifactPiecesNeeded(int level) {
    // Indexed by the level itself, unlike the weapon tables, because an artifact can start from
    // level 0.
    return artifactPiecesNeeded.GetAt(level);
}

int BalanceFormulas::GetArtifactEssenceValue(int grade) {
    return artifactEssenceByGrade.GetAt(grade);
}

// Rewards repeat every nine days, counted from 0: day 10 lands on slot 1 and gives 200. For day -1
// the remainder is -1, which becomes slot 8 and gives 1.
int BalanceFormulas::GetAttendanceReward(int day) {
    // A negative day still lands on a slot (a truncating remainder would not).
    int slot = day % 9;
    if (slot < 0) slot += 9;
    return attendanceRewards.GetAt(slot);
}

engine::Color BalanceFormulas::GetGradeColor(int grade) {
    if (grade < 0 || grade >= static_cast<int>(gradeColors.size())) return colorWhite;
    return gradeColors[static_cast<size_t>(grade)];
}

engine::Color BalanceFormulas::GetRankColor(int rank) {
    if (rank < 0 || rank >= static_cast<int>(rankColors.size())) return colorWhite;
    return rankColors[static_cast<size_t>(rank)];
}

namespace {
int PoolIndex(const ProtectedIntArray& divisors, int grade, int count) {
    const int32_t divisor = divisors.GetAt(grade);
    if (divisor <= 0) return 1;  // a grade without a divisor would divide by zero
    // Adding 0.5 before the cast rounds to the nearest whole number, and the clamp keeps the
    // result within 1 to 9. With divisor 15, a count of 40 gives 2.67 + 0.5 = 3.17, so 3; a count
    // of 0 gives 0.5, raised to 1.
    const float index =
        std::clamp(static_cast<float>(count) / static_cast<float>(divisor) + 0.5f, 1.0f, 9.0f);
    return static_cast<int>(index);
}
}  // namespace

int BalanceFormulas::GetSummonPoolIndex(int grade, int count) {
    return PoolIndex(summonPoolDivisors, grade, count);
}

int BalanceFormulas::GetBoxSummonPoolIndex(int grade, int count) {
    return PoolIndex(boxSummonPoolDivisors, grade, count);
}

int BalanceFormulas::GetExpToNextLevel(int level) {
    const double l = level;
    // Level 1 needs 475 and level 10 needs 375 + 3750 + 400 = 4525. The product l * (l + 1) is
    // even for a whole level, so the 37.5 terms add up to a whole number and the cast drops no
    // fraction.
    return static_cast<int>(37.5 * l + 37.5 * l * l + 400.0);
}

int BalanceFormulas::GetWaveTimeLimit(int wave) {
    // Waves count from 1 and slots from 0: wave 5 reads slot 4, which is 40.
    return waveTimeLimits.GetAt(wave - 1);
}

float BalanceFormulas::GetSpawnMargin() {
    return engine::Random::Gameplay().Range(spawnMarginRange.x, spawnMarginRange.y);
}

int BalanceFormulas::GetBlockCreateCost(int n) {
    // The step grows by 10 each time: n = 1 costs 50, n = 2 costs 60 and n = 3 costs 80. For n = 0
    // it is also 50.
    return n * (5 * n - 5) + 50;
}

int BalanceFormulas::RollBlocksPerCreation() {
    const int r = engine::Random::Gameplay().Range(0, 100);
    const int luck = std::max(0, PlayerValues::GetRankLuck());
    // Each point of luck lowers both thresholds by one, so chance moves from a result of 2 towards
    // 4, while the band for 3 keeps its width as long as t is not below 0. Negative luck counts as
    // none.
    const int t = blockCountChances[0] - luck;
    if (r < t) return 2;
    if (r < t + blockCountChances[1]) return 3;
    return 4;
}

int BalanceFormulas::RollBlockKind(int creation, int luckyCount) {
    const int a = blockKindWeights.WeightedPick(100);
    // The listed creations are special up to the last one, 18; after that every fifth is, so 23,
    // 28 and so on. The list must stay ascending, because its last entry is taken as the end.
    const int last = luckyCreations.empty() ? 0 : luckyCreations.back();
    bool special = a == 1;
    if (creation <= last)
        special = special ||
                  std::find(luckyCreations.begin(), luckyCreations.end(), creation) != luckyCreations.end();
    else
        special = special || (creation - last) % 5 == 0;
    if (!special) return a;
    // A special creation gives kind 1 only while luckyCount is below 1. Otherwise it is rolled
    // again into 2 or 0, and since a drawn 1 is itself special, kind 1 cannot come out while one
    // is counted.
    if (luckyCount < 1) return 1;
    return engine::Random::Gameplay().Range(0, 100) >= 70 ? 2 : 0;
}

int BalanceFormulas::RollLuckyBlockKind() {
    return luckyBlockWeights.WeightedPick(100);
}

int BalanceFormulas::GetConvertSP(int rank, ObjectKind kind, int tileCount) {
    // Plats are valued by tile count and ignore the rank; blocks do the reverse, so a rank 3 block
    // gives 16. A rank missing from the table and other object kinds fall back to 1.
    if (kind == ObjectKind::Plat) {
        if (tileCount == 1) return 2;
        if (tileCount == 2) return 4;
        if (tileCount >= 3) return 8;
        return 1;
    }
    if (kind == ObjectKind::Block) {
        auto it = convertSPByRank.find(rank);
        return it != convertSPByRank.end() ? it->second : 1;
    }
    return 1;
}

int64_t BalanceFormulas::GetAbilityDamage(const WeaponBlockStats* block, int& style) {
    // The early returns leave style as the caller set it; only GetBlockDamage is given the chance
    // to change it.
    if (!block) return 0;
    const WeaponInfo* info = block->GetWeaponInfo();
    if (!info || info->ability <= 0) return 0;
    auto it = abilityDamagePoints.find(info->ability);
    if (it == abilityDamagePoints.end()) return 0;
    const int64_t a = PlayerValues::GetBlockDamage(block, style);
    const int64_t p = it->second.GetValue();
    // The points are a percentage of the block's damage, multiplied before dividing so small
    // values keep their precision. Damage 7 at 30 gives 210 / 100 = 2. Damage 3 at 20 gives 60,
    // which would divide to 0, so a hit from a known ability counts at least 1.
    if (a * p < 100) return 1;
    return a * p / 100;
}

void BalanceFormulas::AddStamina(int amount) {
    PlayerCounters::SetStamina(PlayerCounters::GetStamina() + amount);
    SaveDataManager& save = SaveDataManager::GetInstance();
    save.SaveField("A3");
    // Reads the counter again so the test uses what the setter stored. At or above the maximum
    // there is nothing left to regenerate, so the start mark is cleared and saved; below it, a
    // running regeneration keeps its start.
    if (PlayerCounters::GetStamina() >= StaticTables::MaxStamina.GetValue()) {
        PlayerCounters::staminaRegenStart = 0;
        save.SaveField("D3");
    }
}

bool BalanceFormulas::IsTintableSprite(std::string_view name) {
    // Only the keys matter; the stored 0 is not used. Before Initialize or after ResetStatics the
    // map is empty, and every name counts as tintable.
    return tintExcludedNames.find(name) == tintExcludedNames.end();
}
