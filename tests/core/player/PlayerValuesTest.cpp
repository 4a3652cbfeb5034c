// The stat formulas over abilities, potentials, artifacts and the weapon collection, block damage,
// and the clamped currency additions.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/player/PlayerStoreFixture.h"
#include "platform/engine/Random.h"

namespace {

using PC = PlayerCounters;
using PV = PlayerValues;

// The damage formula reads a block through three getters, so weapon row, kind and rank are
// independent fields here. The kind is not derived from the row: a case that swaps one has to swap
// the other.
struct FakeBlock final : WeaponBlockStats {
    const WeaponInfo* info = nullptr;
    WeaponType kind = WeaponType::None;
    int32_t rank = 0;
    const WeaponInfo* GetWeaponInfo() const override { return info; }
    WeaponType GetWeaponType() const override { return kind; }
    int32_t GetRank() const override { return rank; }
};

// Half health by default is neither full nor a quarter or less, so no health-dependent ability
// counts until a case moves the health. The four-digit maximum makes the quarter mark exactly 250.
struct FakeHero final : HeroStats {
    double health = 500;
    double maxHealth = 1000;
    float arrowRain = 0;
    double GetHealth() const override { return health; }
    double GetMaxHealth() const override { return maxHealth; }
    float GetItemGainRangeRateOfArrowRain() const override { return arrowRain; }
};

class PlayerValuesTest : public tz::test::PlayerStoreFixture {
  protected:
    // The base class writes the tables and opens the settings first; Fresh() needs both, because
    // its Restart() loads from them.
    void SetUp() override {
        PlayerStoreFixture::SetUp();
        Fresh();
    }
    // A clean player with the lookup tables filled, the hero at half health.
    void Fresh() {
        // Restart() resets the PlayerValues statics and drops the weapon catalog, so the lookup
        // tables, the hero pointer and the dagger's weapon row are all set again after it. In the
        // other order Initialize() would be undone.
        Restart();
        PV::Initialize();
        // Overwritten in place, so a health or arrow rain left by an earlier case is gone while
        // the address stays valid.
        hero_ = FakeHero();
        PV::hero = &hero_;
        // Weapon 2100 (a Dagger) attacks for 10 L + 100: 110 at level 1.
        dagger_.info = WeaponCatalog::Instance().GetWeaponInfo(2100);
        dagger_.kind = WeaponType::Dagger;
        dagger_.rank = 0;
    }
    // Indexing creates the entry when the id is missing, so cases can use ids such as 5104 or 5009
    // that have no row in the fixture's ability table.
    static void Ability(int id, int value) { PV::abilityValues[id].SetValue(value); }
    // Potential id 5500 + slot at a level, artifact (by its index in the fixture) at a level.
    static void Potential(int id, int level) { PC::potentialLevels.SetAt(id - 5500, level); }
    // Levels are stored by the row's index, not by id: 5700 sits at slot 4. The row is
    // dereferenced unchecked, so the id must be one the fixture table holds.
    static void Artifact(int id, int level) {
        PC::artifactLevels.SetAt(ArtifactTable::GetInstance().GetRow(id)->index, level);
    }

    FakeHero hero_;
    FakeBlock dagger_;
};

// Each case moves away from the plain 110 of a level 1 dagger, and the last full one multiplies
// several factors together. Results are cut to whole numbers, not rounded: rank 4 gives 556.6 and
// 556 is expected.
TEST_F(PlayerValuesTest, BlockDamage) {
    struct Case {
        const char* what;
        std::function<void(FakeBlock&, FakeHero&)> setup;
        // Passed by reference and written back. A value of -1 means no critical and stays -1; 2
        // forces one and comes back as 1. Zero asks for a roll, which the next test covers.
        int critIn;
        int64_t damage;
        int critOut;
    };
    const Case cases[] = {
        {"plain attack at level 1", nullptr, -1, 110, -1},
        {"a forced critical adds the base 50 %", nullptr, 2, 165, 1},
        {"level 3", [](auto&, auto&) { PC::weaponLevels.SetAt(0, 3); }, -1, 130, -1},
        {"full health counts the full-health ability",
         [](auto&, FakeHero& h) {
             // Both health abilities are set so that counting the wrong one shows: only the 20 %
             // applies, 110 x 1.2 = 132.
             h.health = 1000;
             Ability(5012, 20);
             Ability(5013, 30);
         },
         -1, 132, -1},
        {"a quarter of health counts the low-health ability",
         [](auto&, FakeHero& h) {
             // Exactly a quarter of 1000 still counts as low health, and now only the 30 %
             // applies: 110 x 1.3 = 143.
             h.health = 250;
             Ability(5012, 20);
             Ability(5013, 30);
         },
         -1, 143, -1},
        {"just above a quarter counts neither",
         [](auto&, FakeHero& h) {
             // One point above the quarter mark is enough to lose the bonus, which pins the
             // comparison as inclusive at 250 and nothing higher.
             h.health = 251;
             Ability(5013, 30);
         },
         -1, 110, -1},
        {"no hero: no health bonus",
         [](auto&, auto&) {
             // A missing hero is a valid state: the health part is skipped and the rest of the
             // formula still runs. Fresh() puts the pointer back for the next case.
             PV::hero = nullptr;
             Ability(5012, 20);
         },
         -1, 110, -1},
        {"the kind's attack ability", [](auto&, auto&) { Ability(5100, 10); }, -1, 121, -1},
        {"another kind's attack ability does not count", [](auto&, auto&) { Ability(5104, 10); }, -1, 110,
         -1},
        {"attack ability 5000", [](auto&, auto&) { Ability(5000, 50); }, -1, 165, -1},
        {"rank 1", [](FakeBlock& b, auto&) { b.rank = 1; }, -1, 165, -1},
        {"rank 4", [](FakeBlock& b, auto&) { b.rank = 4; }, -1, 556, -1},  // 110 x 5.06
        {"rank 5 shares rank 4's multiplier", [](FakeBlock& b, auto&) { b.rank = 5; }, -1, 556, -1},
        {"rank 6 has no multiplier", [](FakeBlock& b, auto&) { b.rank = 6; }, -1, 110, -1},
        {"everything at once",
         [](FakeBlock& b, FakeHero& h) {
             Potential(5500, 1);  // attack +10 %
             Artifact(5700, 1);   // Dagger artifact +10 %
             Ability(5000, 10);
             h.health = 1000;
             Ability(5012, 20);
             b.rank = 2;
         },
         2, 592, 1},  // ((121 x 1.1 x 1.1) x 1.2 x 1.5) x 2.25 = 592.96
        {"a block without a weapon row", [](FakeBlock& b, auto&) { b.info = nullptr; }, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new player, and the setup runs afterwards so that its changes
        // are the ones that stand.
        Fresh();
        // Cases without a setup hold an empty std::function, and calling one would throw.
        if (c.setup) c.setup(dagger_, hero_);
        int crit = c.critIn;
        EXPECT_EQ(PV::GetBlockDamage(&dagger_, crit), c.damage);
        EXPECT_EQ(crit, c.critOut);
    }
    // A null block yields no damage, like a block without a weapon row.
    int crit = 1;
    EXPECT_EQ(PV::GetBlockDamage(nullptr, crit), 0);
}

TEST_F(PlayerValuesTest, RolledCriticalsFollowTheCritChance) {
    Ability(5002, 45);  // 50 % with the base 5
    // A fixed seed makes the count below repeatable from run to run.
    engine::Random::Gameplay().Seed(7);
    std::set<int64_t> damages;
    int crits = 0;
    const int rolls = 2000;
    for (int i = 0; i < rolls; ++i) {
        // Set again for every roll, because the call overwrites it with the outcome.
        int crit = 0;
        damages.insert(PV::GetBlockDamage(&dagger_, crit));
        ASSERT_TRUE(crit == 0 || crit == 1);
        crits += crit;
    }
    // Rolling picks between two fixed hits, the plain 110 and the 165 of a critical, with no
    // spread around them.
    EXPECT_EQ(damages, (std::set<int64_t>{110, 165}));
    // Half of 2000 rolls is 1000, and the bounds are 900 and 1100. The standard deviation is about
    // 22, so a correct 50 % stays well inside.
    EXPECT_GT(crits, rolls * 45 / 100);
    EXPECT_LT(crits, rolls * 55 / 100);

    // The same seed replays the same hits.
    auto replay = [&] {
        // Seeding inside the lambda starts both calls from the same generator state.
        engine::Random::Gameplay().Seed(99);
        std::vector<int64_t> hits;
        for (int i = 0; i < 50; ++i) {
            int crit = 0;
            hits.push_back(PV::GetBlockDamage(&dagger_, crit));
        }
        return hits;
    };
    EXPECT_EQ(replay(), replay());
}

TEST_F(PlayerValuesTest, StatFormulas) {
    struct Case {
        const char* what;
        std::function<void(FakeHero&)> setup;
        // Evaluated after the setup has run, so the getter sees the case's values. Whole-number
        // getters are widened to double to share one table.
        std::function<double()> value;
        double expected;
    };
    const Case cases[] = {
        {"crit chance base", nullptr, [] { return PV::GetCritChance(); }, 5},
        {"crit chance with ability and potential",
         [](auto&) {
             // Potential 5510 gives 30 at level 1, so the sum is 5 + 10 + 30.
             Ability(5002, 10);
             Potential(5510, 1);
         },
         [] { return PV::GetCritChance(); }, 45},
        {"crit chance is capped at 50",
         [](auto&) {
             // The artifact's 40 would bring the sum to 85.
             Ability(5002, 10);
             Potential(5510, 1);
             Artifact(5800, 1);
         },
         [] { return PV::GetCritChance(); }, 50},
        {"crit damage: base, whole potential, artifact flat",
         [](auto&) {
             // Potential 5506 gives 10.7 and is cut to 10 before it is added; artifact 5801 is a
             // constant 25 at any level.
             Potential(5506, 1);
             Artifact(5801, 1);
         },
         [] { return PV::GetCritDamage(); }, 50 + 10 + 25},
        {"attack bonus: collection, potential, artifact",
         [](auto&) {
             // Collection bonuses are held in hundredths, so 250 counts as 2.5.
             PV::collectionBonus.SetAt(0, 250);
             Potential(5500, 2);
             Artifact(5600, 3);
         },
         [] { return PV::GetAttackBonus(); }, 2.5 + 20 + 6},
        {"max health base", nullptr, [] { return PV::GetMaxHealth(); }, 500},
        {"max health: collection rounds up, potential cut, then percents",
         [](auto&) {
             // The 150 is 1.5 and rounds up to 2, while the potential's 7.9 is cut to 7. The two
             // percentages then multiply instead of adding up, and the result is cut.
             PV::collectionBonus.SetAt(1, 150);
             Potential(5501, 1);
             Artifact(5601, 1);
             Ability(5009, 10);
         },
         [] { return PV::GetMaxHealth(); }, 615},  // (500 + 2 + 7) x 1.1 x 1.1 = 615.89
        {"regeneration: collection, potential, ability",
         [](auto&) {
             // Unlike maximum health, the collection's 0.5 is used here without rounding.
             PV::collectionBonus.SetAt(2, 50);
             Potential(5502, 2);
             Ability(5010, 20);
         },
         [] { return PV::GetHealthRegen(); }, 31.8},  // (25 + 0.5 + 1) x 1.2
        {"attack speed of a kind",
         [](auto&) {
             // The general ability, the dagger's own and the potential add up, with the
             // potential's 3.9 cut to 3.
             Ability(5001, 5);
             Ability(5101, 7);
             Potential(5508, 1);
         },
         [] { return PV::GetAttackSpeedBonus(WeaponType::Dagger); }, 5 + 7 + 3},
        {"attack speed without a kind",
         [](auto&) {
             // The dagger's ability is set on purpose: without a kind it must not count.
             Ability(5001, 5);
             Ability(5101, 7);
         },
         [] { return PV::GetAttackSpeedBonus(WeaponType::None); }, 5},
        {"move speed capped",
         [](auto&) {
             // Potential 5507 gives 2.5 per level, so the sum before the cap is 53.
             Ability(5019, 48);
             Potential(5507, 2);
         },
         [] { return PV::GetMoveSpeedBonus(); }, 50},
        {"dodge capped",
         [](auto&) {
             Ability(5017, 20);
             Artifact(5802, 1);
         },
         [] { return PV::GetDodgeChance(); }, 50},
        {"dodge: ability and whole potential",
         [](auto&) {
             Ability(5017, 20);
             Potential(5509, 1);
         },
         [] { return PV::GetDodgeChance(); }, 22},
        {"enemy shot slow capped", [](auto&) { Ability(5018, 70); }, [] { return PV::GetEnemyShotSlow(); },
         50},
        {"soul speed rounds half up",
         [](auto&) {
             // The artifact gives 0.5, and 2.5 becomes 3.
             Ability(5007, 2);
             Artifact(5603, 1);
         },
         [] { return PV::GetSoulSpeedBonus(); }, 3},
        {"soul speed with the hero's arrow rain",
         [](FakeHero& h) {
             // The sum 2 + 1 + 1.2 = 4.2 rounds down to 4.
             Ability(5007, 2);
             Potential(5511, 1);  // 1.5 counts 1
             h.arrowRain = 1.2f;
         },
         [] { return PV::GetSoulSpeedBonus(); }, 4},
        {"soul gain", [](auto&) { Ability(5004, 3); }, [] { return PV::GetSoulGainBonus(); }, 3},
        {"stone reward is an ability value", [](auto&) { Ability(5003, 7); },
         [] { return PV::GetStoneRewardBonus(); }, 7},
        {"SP bonus is an ability value", [](auto&) { Ability(5005, 4); }, [] { return PV::GetSPBonus(); }, 4},
        {"kill heal chance", [](auto&) { Ability(5011, 9); }, [] { return PV::GetKillHealChance(); }, 9},
        {"rank luck", [](auto&) { Ability(5006, 2); }, [] { return PV::GetRankLuck(); }, 2},
        {"gold bonus of 15.5 %", [](auto&) { Potential(5503, 3); },
         [] { return static_cast<double>(PV::ApplyGoldBonus(1000)); }, 1155},
        {"no gold bonus", nullptr, [] { return static_cast<double>(PV::ApplyGoldBonus(1000)); }, 1000},
        {"a value the abilities do not hold", nullptr, [] { return PV::GetValue(4999); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.setup) c.setup(hero_);
        // Values such as 31.8 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(c.value(), c.expected, 1e-4);
    }

    // Both reductions add the artifact's flat part to the caller's accumulator.
    Fresh();
    Ability(5015, 10);
    Ability(5016, 60);
    Potential(5504, 1);
    Artifact(5605, 1);
    // Not reset between the two calls: each adds the artifact's 3, giving 3 and then 6. The
    // percentages are returned separately, 10 + 3 for melee and 60 capped to 50 for ranged.
    int flat = 0;
    EXPECT_EQ(PV::GetMeleeDamageReduction(flat), 13);
    EXPECT_EQ(flat, 3);
    EXPECT_EQ(PV::GetRangedDamageReduction(flat), 50);
    EXPECT_EQ(flat, 6);
}

TEST_F(PlayerValuesTest, ClampedAdditionsOnlyCompute) {
    PC::SetGold(9999999999999990);
    EXPECT_EQ(PV::AddClamped(100), 9999999999999999);
    // The true sum does not fit 64 bits, yet the result is the ceiling and not a wrapped negative
    // number.
    EXPECT_EQ(PV::AddClamped(INT64_MAX), 9999999999999999);
    PC::SetGold(10);
    EXPECT_EQ(PV::AddClamped(-50), -40);  // spending has no lower bound
    // The additions return a number and store nothing; a caller has to pass it to the setter.
    EXPECT_EQ(PC::GetGold(), 10);
    PC::SetGems(19990);
    EXPECT_EQ(PV::AddGemsClamped(100), 20000);
    PC::SetSummonStones(9990);
    EXPECT_EQ(PV::AddStonesClamped(100), 9999);
    EXPECT_EQ(PV::AddStonesClamped(-10000), -10);
    PC::SetArtifactPieces(2999);
    EXPECT_EQ(PV::AddArtifactPiecesClamped(5), 3000);
    PC::SetArtifactEssence(0);
    EXPECT_EQ(PV::AddArtifactEssenceClamped(10000), 9999);
}

TEST_F(PlayerValuesTest, InitializeStartsEveryBattleAtZero) {
    // One value is made non-zero and one entry is removed, so Initialize() has to both zero what
    // exists and restore what is missing.
    Ability(5000, 30);
    PV::abilityValues.erase(5300);
    PV::Initialize();
    PV::Initialize();
    EXPECT_EQ(PV::abilityValues.size(), AbilityTable::GetInstance().Rows().size());
    for (const auto& [id, value] : PV::abilityValues) EXPECT_EQ(value.GetValue(), 0) << id;
    EXPECT_EQ(PV::weaponKindAttackIds.size(), 11u);
    EXPECT_EQ(PV::weaponKindAttackIds.at(WeaponType::Shuriken), 5140);
    EXPECT_EQ(PV::weaponKindSpeedIds.size(), 11u);
    EXPECT_EQ(PV::weaponKindSpeedIds.at(WeaponType::Staff), 5105);
    // Six entries match the damage cases, where rank 5 still has a multiplier and rank 6 has none.
    EXPECT_EQ(PV::rankMultipliers.size(), 6u);
    // The first quest of the day is counted once, however often the battle starts.
    EXPECT_EQ(PC::questProgress.GetAt(0), 1);
}

}  // namespace
