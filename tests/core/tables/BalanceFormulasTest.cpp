// The built-in balance tables and formulas: piece counts, pools, pacing, board prices and draws,
// signature ability damage and stamina additions.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/player/PlayerStoreFixture.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Random.h"

namespace {

using BF = BalanceFormulas;
using PC = PlayerCounters;

// Minimal block for the damage formula: it reports rank 0 and whatever weapon info points to, or
// type None when info is null. It does not own the weapon, so the pointed-to object must outlive
// its use.
struct FakeBlock final : WeaponBlockStats {
    const WeaponInfo* info = nullptr;
    const WeaponInfo* GetWeaponInfo() const override { return info; }
    WeaponType GetWeaponType() const override { return info ? info->GetWeaponType() : WeaponType::None; }
    int32_t GetRank() const override { return 0; }
};

class BalanceFormulasTest : public tz::test::PlayerStoreFixture {};

TEST_F(BalanceFormulasTest, TableLookups) {
    struct Case {
        const char* what;
        std::function<int()> value;
        int expected;
    };
    // Each case wraps its call in a lambda, so nothing is evaluated until the loop below runs, and
    // a failure names the case. Many rows sit on an edge: for summon pool grade 0, 22 summons
    // still give pool 1 and 23 give pool 2, while the results stay within 1 to 9.
    const Case cases[] = {
        {"pieces grade 0 level 1", [] { return BF::GetWeaponPiecesNeeded(0, 1); }, 2},
        {"pieces grade 0 level 19", [] { return BF::GetWeaponPiecesNeeded(0, 19); }, 30000},
        {"pieces at the level cap", [] { return BF::GetWeaponPiecesNeeded(0, 20); }, 0},
        {"pieces below level 1", [] { return BF::GetWeaponPiecesNeeded(1, 0); }, 0},
        {"pieces grade 2 level 19", [] { return BF::GetWeaponPiecesNeeded(2, 19); }, 1000},
        {"a grade above 3 uses grade 3", [] { return BF::GetWeaponPiecesNeeded(5, 10); }, 12},
        {"artifact pieces level 0", [] { return BF::GetArtifactPiecesNeeded(0); }, 1},
        {"artifact pieces level 19", [] { return BF::GetArtifactPiecesNeeded(19); }, 100},
        {"artifact pieces past the table", [] { return BF::GetArtifactPiecesNeeded(20); }, 0},
        {"essence of grade 0", [] { return BF::GetArtifactEssenceValue(0); }, 0},
        {"essence of grade 3", [] { return BF::GetArtifactEssenceValue(3); }, 6},
        {"attendance day 2", [] { return BF::GetAttendanceReward(2); }, 3000},
        {"attendance day 9 wraps", [] { return BF::GetAttendanceReward(9); }, 30},
        {"summon pool 22 of grade 0", [] { return BF::GetSummonPoolIndex(0, 22); }, 1},  // 1.97
        {"summon pool 23 of grade 0", [] { return BF::GetSummonPoolIndex(0, 23); }, 2},
        {"summon pool capped at 9", [] { return BF::GetSummonPoolIndex(3, 20); }, 9},
        {"summon pool at least 1", [] { return BF::GetSummonPoolIndex(2, 0); }, 1},
        {"summon pool of grade 1", [] { return BF::GetSummonPoolIndex(1, 11); }, 2},
        {"summon pool of an unknown grade", [] { return BF::GetSummonPoolIndex(4, 50); }, 1},
        {"box pool 45 of grade 0", [] { return BF::GetBoxSummonPoolIndex(0, 45); }, 2},
        {"box pool 44 of grade 0", [] { return BF::GetBoxSummonPoolIndex(0, 44); }, 1},
        {"experience level 1", [] { return BF::GetExpToNextLevel(1); }, 475},
        {"experience level 2", [] { return BF::GetExpToNextLevel(2); }, 625},
        {"experience level 10", [] { return BF::GetExpToNextLevel(10); }, 4525},
        {"wave 1 time", [] { return BF::GetWaveTimeLimit(1); }, 30},
        {"wave 16 time", [] { return BF::GetWaveTimeLimit(16); }, 60},
        {"no wave 21", [] { return BF::GetWaveTimeLimit(21); }, 0},
        {"no wave 0", [] { return BF::GetWaveTimeLimit(0); }, 0},
        {"first creation", [] { return BF::GetBlockCreateCost(0); }, 50},
        {"second creation", [] { return BF::GetBlockCreateCost(1); }, 50},
        {"third creation", [] { return BF::GetBlockCreateCost(2); }, 60},
        {"sixth creation", [] { return BF::GetBlockCreateCost(5); }, 150},
        {"plat without tiles", [] { return BF::GetConvertSP(0, ObjectKind::Plat, 0); }, 1},
        {"plat of 2 tiles", [] { return BF::GetConvertSP(0, ObjectKind::Plat, 2); }, 4},
        {"plat of 7 tiles", [] { return BF::GetConvertSP(0, ObjectKind::Plat, 7); }, 8},
        {"block of rank 0", [] { return BF::GetConvertSP(0, ObjectKind::Block, 3); }, 2},
        {"block of rank 5", [] { return BF::GetConvertSP(5, ObjectKind::Block, 0); }, 64},
        {"anything else", [] { return BF::GetConvertSP(5, ObjectKind::Mob, 3); }, 1},
        {"kill SP of a boss", [] { return BF::killSPBase.GetAt(1); }, 9},
        {"spawn pairs of wave 15", [] { return BF::waveSpawnCounts[14].second.GetValue(); }, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value(), c.expected) << c.what;

    EXPECT_FALSE(BF::IsTintableSprite("white"));
    EXPECT_FALSE(BF::IsTintableSprite("shadow"));
    EXPECT_TRUE(BF::IsTintableSprite("body"));
    EXPECT_EQ(BF::GetGradeColor(1), (engine::Color{0, 234 / 255.0f, 1, 1}));
    EXPECT_EQ(BF::GetRankColor(5), (engine::Color{1, 0, 0, 1}));
    // Rank 5 is the last with its own colour; a rank beyond it falls back to white.
    EXPECT_EQ(BF::GetRankColor(6), BF::colorWhite);
    EXPECT_FLOAT_EQ(BF::rankSPRate.at(2), 11.3f);

    // Initialize again changes nothing.
    BF::Initialize();
    // A second Initialize that appended instead of refilling would show up here as 10 creations
    // and 18 weights.
    EXPECT_EQ(BF::luckyCreations.size(), 5u);
    EXPECT_EQ(BF::luckyBlockWeights.WeightedCount(), 9);
    EXPECT_EQ(BF::GetWeaponPiecesNeeded(0, 19), 30000);
}

TEST_F(BalanceFormulasTest, BoardDraws) {
    // A fixed seed makes the draws repeatable, so the tolerances below cannot fail by chance from
    // run to run. With 4000 draws, a share of 0.55 has a standard error of about 0.008, so 0.03 is
    // nearly four of them.
    engine::Random::Gameplay().Seed(11);
    const int draws = 4000;
    // Tallies how often each result comes up in 4000 calls of the given roll.
    auto count = [&](auto roll) {
        std::map<int, int> seen;
        for (int i = 0; i < draws; ++i) ++seen[roll()];
        return seen;
    };
    // Looks the key up with find, so a result that never came up counts as 0 and the map stays
    // unchanged.
    auto share = [&](const std::map<int, int>& seen, int key) {
        auto it = seen.find(key);
        return it == seen.end() ? 0.0 : static_cast<double>(it->second) / draws;
    };

    // Creations 3 and 23 are special: the first block is lucky.
    for (int creation : {3, 18, 23, 28}) {
        const auto seen = count([&] { return BF::RollBlockKind(creation, 0); });
        // Compares the whole tally: a single draw of another kind among the 4000 would fail.
        EXPECT_EQ(seen, (std::map<int, int>{{1, draws}})) << creation;
    }
    // Creation 4 only when the kind draw gives 1 (5 %).
    auto plain = count([] { return BF::RollBlockKind(4, 0); });
    EXPECT_NEAR(share(plain, 1), 0.05, 0.015);
    // Kind 2 has a share of 0.35 on a plain creation, against 0.30 on a special one whose lucky
    // block is already made.
    EXPECT_NEAR(share(plain, 2), 0.35, 0.03);
    // A special creation that already made a lucky block gives an SP block 30 % of the time.
    auto second = count([] { return BF::RollBlockKind(3, 1); });
    // The second argument says one lucky block was already made, which rules out kind 1 entirely
    // instead of leaving it at 5 %.
    EXPECT_EQ(share(second, 1), 0.0);
    EXPECT_NEAR(share(second, 2), 0.30, 0.03);

    auto blocks = count([] { return BF::RollBlocksPerCreation(); });
    EXPECT_NEAR(share(blocks, 2), 0.55, 0.03);
    EXPECT_NEAR(share(blocks, 4), 0.15, 0.03);
    // The value 55 cancels the 55 % share of two blocks exactly.
    PlayerValues::abilityValues[5006].SetValue(55);  // full rank luck: never only two
    blocks = count([] { return BF::RollBlocksPerCreation(); });
    EXPECT_EQ(share(blocks, 2), 0.0);
    // Three blocks keep the 0.30 that two and four left over before, so the share taken from two
    // does not go to three.
    EXPECT_NEAR(share(blocks, 3), 0.30, 0.03);
    // Taken as it stands, a negative value would make two blocks more likely than 0.55.
    PlayerValues::abilityValues[5006].SetValue(-20);  // bad luck counts as none
    blocks = count([] { return BF::RollBlocksPerCreation(); });
    EXPECT_NEAR(share(blocks, 2), 0.55, 0.03);

    auto lucky = count([] { return BF::RollLuckyBlockKind(); });
    EXPECT_NEAR(share(lucky, 2900), 0.55, 0.03);
    // These six kinds together make 6 x 0.025 = 0.15. With 0.55 for 2900, that leaves 0.30 for the
    // remaining weighted kinds.
    for (int id = 2903; id <= 2908; ++id) EXPECT_NEAR(share(lucky, id), 0.025, 0.012) << id;
    EXPECT_EQ(share(lucky, 0), 0.0);

    for (int i = 0; i < 200; ++i) {
        const float margin = BF::GetSpawnMargin();
        // ASSERT ends the test at the first margin out of range, so one bad range does not report
        // up to 200 failures. Both bounds are inclusive.
        ASSERT_GE(margin, 0.2f);
        ASSERT_LE(margin, 3.0f);
    }
}

TEST_F(BalanceFormulasTest, SignatureAbilityDamage) {
    PlayerValues::Initialize();
    WeaponInfo weak;  // attack 40 with ability 5301 (point 2)
    weak.att = {0, 40};
    weak.ability = 5301;
    FakeBlock block;
    block.info = &weak;
    // The style is passed by reference and carries over from one call to the next, so the value
    // set before a call matters. Here -1 stands for no forced critical.
    int style = -1;
    // Damage is attack times point over 100. 40 x 2 / 100 = 0.8 would round down to nothing, so a
    // valid ability deals at least 1.
    EXPECT_EQ(BF::GetAbilityDamage(&block, style), 1);  // 40 x 2 < 100

    // Weapon 2100 at level 90 attacks for 1000; its ability 5300 has point 150.
    PC::weaponLevels.SetAt(0, 90);
    block.info = WeaponCatalog::Instance().GetWeaponInfo(2100);
    // 1000 x 150 / 100 = 1500.
    EXPECT_EQ(BF::GetAbilityDamage(&block, style), 1500);
    EXPECT_EQ(style, -1);
    style = 1;  // a forced critical
    // A critical multiplies by 1.5: 1500 x 1.5 = 2250.
    EXPECT_EQ(BF::GetAbilityDamage(&block, style), 2250);

    weak.ability = 0;
    block.info = &weak;
    // Having no ability gives 0, not the minimum of 1. The same goes for an unknown ability id and
    // a null block below, neither of which throws.
    EXPECT_EQ(BF::GetAbilityDamage(&block, style), 0);
    // The block still points at this object, so the change is seen without assigning info again.
    weak.ability = 5999;  // not an ability of the table
    EXPECT_EQ(BF::GetAbilityDamage(&block, style), 0);
    EXPECT_EQ(BF::GetAbilityDamage(nullptr, style), 0);
}

TEST_F(BalanceFormulasTest, AddStaminaSavesAndStopsRegenerationWhenFull) {
    auto& settings = engine::StoredSettings::Global();
    PC::SetStamina(20);
    PC::staminaRegenStart = 12345;
    BF::AddStamina(3);
    EXPECT_EQ(PC::GetStamina(), 23);
    // 23 is still below the maximum, so the running regeneration keeps its start time and only the
    // stamina itself is saved.
    EXPECT_EQ(PC::staminaRegenStart, 12345);
    EXPECT_EQ(SaveDataManager::GetInstance().LoadInt("A3"), 23);
    EXPECT_FALSE(settings.HasKey("D3"));

    BF::AddStamina(10);  // rewards go above the maximum
    // 23 + 10 = 33: the amount is not cut off at the maximum.
    EXPECT_EQ(PC::GetStamina(), 33);
    // A start time of 0 means no regeneration is running. It has to be saved too, or the old start
    // time would come back on the next load.
    EXPECT_EQ(PC::staminaRegenStart, 0);
    EXPECT_EQ(SaveDataManager::GetInstance().LoadLong("D3"), 0);
    // The key was absent after the first addition, so its presence shows that the 0 was written
    // and is not merely a default.
    EXPECT_TRUE(settings.HasKey("D3"));
}

}  // namespace
