/*
 * Works out the player's battle numbers on demand from ability values, potential levels, artifact
 * levels and the weapon collection. Results are not cached, so a changed counter shows in the next
 * call. Initialize has to run before the formulas, because it fills the ability values and the
 * kind and rank maps; without it those lookups fall back to 0 and to a multiplier of 1. Within a
 * formula, bonuses of one group are added together and the groups are then applied one after
 * another, so they compound. The clamped additions return a new balance and leave storing it to
 * the caller.
 */
#include "core/player/PlayerValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/PotentialTable.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Random.h"

namespace {

// Attack and speed ids of one weapon kind sit side by side, and the next kind follows 4 ids later:
// kind 1 has 5100 and 5101, kind 2 has 5104 and 5105, kind 11 has 5140 and 5141.
constexpr int kFirstKindAttackId = 5100;
constexpr int kFirstKindSpeedId = 5101;
constexpr int kFirstQuest = 1300;

// Potential and artifact bonuses that are added as whole numbers.
int Whole(double v) {
    return static_cast<int>(v);
}

// Sum of a currency and an amount, held within the 32-bit range before the cap applies.
int ClampedInt(int32_t current, int amount, int32_t cap) {
    // Adding in 64 bits keeps 2,000,000,000 + 2,000,000,000 from overflowing before the cap is
    // applied. The lower end is the 32-bit minimum, not zero, so paying more than the balance
    // gives a negative result.
    const int64_t sum = std::min<int64_t>(int64_t{current} + amount, cap);
    return static_cast<int>(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()));
}

}  // namespace

// ---- set-up ----

void PlayerValues::Initialize() {
    // Drops what the last battle granted before every known id starts again at 0.
    ClearAbilityValues();
    for (const StatTableRow& row : AbilityTable::GetInstance().Rows())
        abilityValues[row.Id] = ProtectedInt(0);
    if (weaponKindAttackIds.empty())
        for (int k = 1; k <= 11; ++k)
            weaponKindAttackIds[static_cast<WeaponType>(k)] = kFirstKindAttackId + 4 * (k - 1);
    if (weaponKindSpeedIds.empty())
        for (int k = 1; k <= 11; ++k)
            weaponKindSpeedIds[static_cast<WeaponType>(k)] = kFirstKindSpeedId + 4 * (k - 1);
    // Each rank up to 4 multiplies by about 1.5 over the one before; rank 5 repeats the value of
    // rank 4.
    if (rankMultipliers.empty())
        rankMultipliers = {{0, 1.0f}, {1, 1.5f}, {2, 2.25f}, {3, 3.38f}, {4, 5.06f}, {5, 5.06f}};
    // Must come before the quest check below: on a new day it clears the quest counters, which
    // would wipe a count made earlier and make slot 0 look already done.
    RunPeriodicCheck();
    // The first quest of the day is simply playing.
    if (PlayerCounters::questProgress.GetAt(0) == 0)
        DailyQuestTable::GetInstance().AddQuestProgress(kFirstQuest, 1, false);
}

void PlayerValues::ClearAbilityValues() {
    abilityValues.clear();
}

int PlayerValues::GetValue(int id) {
    // Uses find because operator[] would insert an entry for every unknown id asked about.
    auto it = abilityValues.find(id);
    return it != abilityValues.end() ? it->second.GetValue() : 0;
}

void PlayerValues::TickQueuedSaves(float dt) {
    SaveDataManager::GetInstance().TickQueuedSaves(dt);
}

// Leaves the lookup maps empty, so Initialize has to run again before the formulas give full
// results. The hero is not owned here; its pointer is just dropped.
void PlayerValues::ResetStatics() {
    abilityValues.clear();
    critDamageBase = ProtectedInt(50);
    killHealRate = 1.0f;
    selectedStage = ProtectedIntArray(2);
    weaponKindAttackIds.clear();
    weaponKindSpeedIds.clear();
    rankMultipliers.clear();
    collectionBonus = ProtectedIntArray(3);
    newWeaponMarks.clear();
    saveToServerRequested = false;
    hero = nullptr;
}

// ---- sources of bonuses ----

double PlayerValues::GetPotentialValue(int id) {
    // The id's distance from the first potential is the level slot, so 5503 reads slot 3. An id
    // outside the array reads level 0 and ends at the next line.
    const int level = PlayerCounters::potentialLevels.GetAt(id - PotentialTable::kFirstPotential);
    if (level <= 0) return 0.0;
    const auto& rows = PotentialTable::GetInstance().GetPotentials();
    auto it = rows.find(id);
    return it != rows.end() ? it->second.GetValue(level) : 0.0;
}

namespace {
// The artifact's row and the player's level of it; null row while not owned or unknown.
const ArtifactRow* OwnedArtifact(int id, int& level) {
    // The level slot comes from the row's index, not from the id. Use `level` only when a row is
    // returned, since it may be unset or 0 otherwise.
    const ArtifactRow* row = ArtifactTable::GetInstance().GetRow(id);
    if (!row) return nullptr;
    level = PlayerCounters::artifactLevels.GetAt(row->index);
    return level > 0 ? row : nullptr;
}
}  // namespace

double PlayerValues::GetArtifactPercent(int id) {
    int level = 0;
    const ArtifactRow* row = OwnedArtifact(id, level);
    return row ? row->GetValue1(level) : 0.0;
}

double PlayerValues::GetArtifactFlat(int id) {
    int level = 0;
    const ArtifactRow* row = OwnedArtifact(id, level);
    return row ? row->GetValue2(level) : 0.0;
}

// ---- formulas ----

int PlayerValues::GetConditionBonus(const WeaponBlockStats* block) {
    // The two health bonuses are tested separately. With 1000 maximum health, 1000 earns the
    // first, 250 the second and 600 neither.
    double x = 0.0;
    if (hero) {
        const double health = hero->GetHealth();
        const double maxHealth = hero->GetMaxHealth();
        if (health >= maxHealth) x = GetFullHealthBonus();
        if (health <= 0.25 * maxHealth) x += GetLowHealthBonus();
    }
    if (block) {
        auto it = weaponKindAttackIds.find(block->GetWeaponType());
        if (it != weaponKindAttackIds.end()) x += GetValue(it->second);
    }
    return static_cast<int>(x);
}

// Example: base 200 with 10% attack is 220, a 5% kind artifact makes 231, and 20% from ability
// 5000 makes 277.2. A condition bonus of 50 adds 138.6 for 415.8, a critical hit of 50% gives
// 623.7, and rank 1 (x1.5) gives 935.55, returned as 935.
int64_t PlayerValues::GetBlockDamage(const WeaponBlockStats* block, int& crit) {
    if (!block) return 0;
    const WeaponInfo* info = block->GetWeaponInfo();
    if (!info) return 0;
    const int cond = GetConditionBonus(block);
    const double atk = GetAttackBonus();
    const double base = static_cast<double>(info->GetAttack(PlayerCounters::weaponLevels.GetAt(info->index)));
    double c = base;
    if (atk > 0) c += atk * base * 0.01;
    const int kind = static_cast<int>(block->GetWeaponType());
    if (kind > 0) {
        // Kinds 1 to 11 map to artifacts 5700 to 5710; kind 0 has none and is skipped above.
        const double kindArtifact = GetArtifactPercent(5699 + kind);
        if (kindArtifact > 0) c += c * kindArtifact * 0.01;
    }
    const int attack = GetValue(5000);
    if (attack > 0) c += c * attack * 0.01;
    const double f = cond > 0 ? c * cond * 0.01 : 0.0;

    double g = 0.0;
    // Reset `crit` before each attack: a critical hit leaves it at 1, which would force the next
    // one too. Only a value of 0 takes a number from the gameplay stream, so forced and forbidden
    // hits do not shift later draws.
    if (crit > 0) {
        crit = 1;
        g = GetCritDamage();
    } else if (crit == 0) {
        const float r = engine::Random::Gameplay().Range(0.0f, 100.0f);
        if (r < GetCritChance()) {
            crit = 1;
            g = GetCritDamage();
        }
    }

    double m = 1.0;
    auto it = rankMultipliers.find(block->GetRank());
    // The floor of 1 means a rank entry can't lower the damage; a rank missing from the map also
    // counts as 1.
    if (it != rankMultipliers.end()) m = std::max(1.0, static_cast<double>(it->second));

    const double cf = c + f;
    const double total = (cf + (g > 0 ? cf * g * 0.01 : 0.0)) * m;
    return static_cast<int64_t>(total);
}

int PlayerValues::GetFullHealthBonus() {
    return GetValue(5012);
}

int PlayerValues::GetLowHealthBonus() {
    return GetValue(5013);
}

double PlayerValues::GetAttackBonus() {
    double v = 0.0;
    const int32_t collection = collectionBonus.GetAt(0);
    // Hundredths to percent: a stored 250 adds 2.5.
    if (collection > 0) v += collection * 0.01;
    return v + GetPotentialValue(5500) + GetArtifactPercent(5600) + GetArtifactPercent(5800) +
           GetArtifactPercent(5803);
}

float PlayerValues::GetCritChance() {
    // 5 is the base chance every block has. With 20 from the ability, 10 from the potential and 3
    // from the artifact the chance is 38.
    const double v = GetValue(5002) + 5 + GetPotentialValue(5510) + GetArtifactFlat(5800);
    return static_cast<float>(std::min(50.0, v));
}

float PlayerValues::GetCritDamage() {
    // The potential loses its fraction, while the artifact's part keeps it.
    return static_cast<float>(critDamageBase.GetValue() + Whole(GetPotentialValue(5506)) +
                              GetArtifactFlat(5801));
}

float PlayerValues::GetAttackSpeedBonus(WeaponType kind) {
    double v = GetValue(5001);
    auto it = weaponKindSpeedIds.find(kind);
    if (it != weaponKindSpeedIds.end()) v += GetValue(it->second);
    return static_cast<float>(v + Whole(GetPotentialValue(5508)));
}

int PlayerValues::GetMaxHealth() {
    double c = BalanceFormulas::baseMaxHealth.GetValue();
    const int32_t collection = collectionBonus.GetAt(1);
    // Rounded up to whole health points, so a stored 150 adds 2, not 1.5.
    if (collection > 0) c += std::ceil(collection * 0.01);
    if (PlayerCounters::potentialLevels.GetAt(1) > 0) c += Whole(GetPotentialValue(5501));
    const double p = GetArtifactPercent(5601) + GetArtifactPercent(5801) + GetArtifactPercent(5804);
    // The flat parts are in by now, so both percentages raise them too. They compound: 100 health
    // with 10% from artifacts and 20% from the ability gives 132.
    if (p > 0) c += c * p * 0.01;
    const int e = GetValue(5009);
    if (e > 0) c += c * e * 0.01;
    return static_cast<int>(c);
}

float PlayerValues::GetHealthRegen() {
    double d = BalanceFormulas::baseHealthRegen.GetValue();
    const int32_t collection = collectionBonus.GetAt(2);
    if (collection > 0) d += collection * 0.01;
    d += GetPotentialValue(5502);
    const double p = GetArtifactPercent(5602) + GetArtifactPercent(5802) + GetArtifactPercent(5805);
    if (p > 0) d += d * p * 0.01;
    const int e = GetValue(5010);
    if (e > 0) d += d * e * 0.01;
    // Regeneration keeps its fraction, unlike maximum health.
    return static_cast<float>(d);
}

int PlayerValues::GetMoveSpeedBonus() {
    return std::min(50, GetValue(5019) + Whole(GetPotentialValue(5507)));
}

int PlayerValues::GetMeleeDamageReduction(int& flat) {
    // The artifact's first curve is taken as whole points here, not as a percentage, and added to
    // what the caller already has in `flat`.
    flat += Whole(GetArtifactPercent(5605));
    return std::min(50, GetValue(5015) + Whole(GetPotentialValue(5504)));
}

int PlayerValues::GetRangedDamageReduction(int& flat) {
    flat += Whole(GetArtifactPercent(5605));
    return std::min(50, GetValue(5016) + Whole(GetPotentialValue(5505)));
}

float PlayerValues::GetDodgeChance() {
    const double v = GetValue(5017) + Whole(GetPotentialValue(5509)) + GetArtifactFlat(5802);
    return static_cast<float>(std::min(50.0, v));
}

int PlayerValues::GetEnemyShotSlow() {
    return std::min(50, GetValue(5018));
}

int PlayerValues::GetSoulSpeedBonus() {
    double v = GetValue(5007) + Whole(GetPotentialValue(5511));
    if (hero) v += hero->GetItemGainRangeRateOfArrowRain();
    v += GetArtifactPercent(5603);
    // Rounds to the nearest whole number, halves upward (12.5 becomes 13), where the other
    // whole-number bonuses cut the fraction off.
    return static_cast<int>(std::floor(v + 0.5));
}

int PlayerValues::GetSoulGainBonus() {
    return Whole(GetValue(5004) + GetArtifactFlat(5803));
}

int PlayerValues::GetKillHealChance() {
    return GetValue(5011);
}

int PlayerValues::GetStoneRewardBonus() {
    // The sum is cut, not its parts: 3 + 2.7 gives 5.
    return Whole(GetValue(5003) + GetArtifactFlat(5805));
}

int PlayerValues::GetSPBonus() {
    return Whole(GetValue(5005) + GetArtifactFlat(5804));
}

int PlayerValues::GetRankLuck() {
    return GetValue(5006);
}

int64_t PlayerValues::ApplyGoldBonus(int64_t amount) {
    const double p = GetPotentialValue(5503) + GetArtifactPercent(5604);
    if (p <= 0) return amount;
    // Only the bonus is rounded, toward zero: 12.5% of 999 is 124.875, so the result is 1123.
    return amount + static_cast<int64_t>(p * static_cast<double>(amount) / 100.0);
}

// ---- clamped additions ----

int64_t PlayerValues::AddClamped(int64_t amount) {
    const int64_t cap = StaticTables::GoldCap.GetValue();
    int64_t sum = 0;
    // On overflow `sum` holds a wrapped value and can't be used, so the sign of the amount picks
    // the end: the cap for a gain, the lowest value for a payment.
    if (__builtin_add_overflow(PlayerCounters::GetGold(), amount, &sum))
        return amount > 0 ? cap : std::numeric_limits<int64_t>::min();
    // A balance already above the cap comes down to it, even for an amount of 0.
    return std::min(sum, cap);
}

int PlayerValues::AddGemsClamped(int amount) {
    return ClampedInt(PlayerCounters::GetGems(), amount, StaticTables::GemCap.GetValue());
}

int PlayerValues::AddStonesClamped(int amount) {
    return ClampedInt(PlayerCounters::GetSummonStones(), amount, StaticTables::StoneCap.GetValue());
}

int PlayerValues::AddArtifactPiecesClamped(int amount) {
    return ClampedInt(PlayerCounters::GetArtifactPieces(), amount, StaticTables::ArtifactPieceCap.GetValue());
}

int PlayerValues::AddArtifactEssenceClamped(int amount) {
    return ClampedInt(PlayerCounters::GetArtifactEssence(), amount, StaticTables::A5Cap.GetValue());
}
