// Abilities chosen in battle: their levels, the values copied into the player values (at once and every
// second), the immediate effects on the hero and its blocks, and the artifacts found.
#include <gtest/gtest.h>

#include "battle/GBlock.h"
#include "battle/HeroFixture.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "platform/engine/Node.h"

namespace tz::test {
namespace {

class AbilityTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        PlayerValues::ClearAbilityValues();
        PlayerValues::critDamageBase.SetValue(50);
        PlayerValues::killHealRate = 1;
        StartFight({2100});
    }
    static StatTableRow& Row(int id) {
        return const_cast<StatTableRow&>(AbilityTable::GetInstance().GetRow(id));
    }
};

TEST_F(AbilityTest, EachImmediateEffectRunsAfterItsLevelRises) {
    // 5001: every block recomputes its status, so the attack-speed value shortens the interval at once.
    GBlock* block = hero->allWeapons().front();
    const float before = block->attackCooldown();
    play->ApplyAbility(5001);
    EXPECT_EQ(PlayerValues::GetValue(5001), Row(5001).GetPoint());
    EXPECT_LT(block->attackCooldown(), before);
    // The dagger's own attack-speed ability (51x1) does the same.
    const float afterAll = block->attackCooldown();
    play->ApplyAbility(5101);
    EXPECT_LT(block->attackCooldown(), afterAll);

    // 5008: a shield of the new level.
    for (int i = 0; i < 3; ++i) play->ApplyAbility(5008);
    ASSERT_NE(hero->shieldEffect, nullptr);
    EXPECT_EQ(hero->shieldEffect->Name(), "EffShield03");

    // 5009: the maximum health rises and the hero heals by the difference.
    hero->SetHealthPoint(100);
    const int maxBefore = hero->healthPointMax();
    play->ApplyAbility(5009);
    const int gained = hero->healthPointMax() - maxBefore;
    EXPECT_GT(gained, 0);
    EXPECT_EQ(hero->healthPoint(), 100 + gained);

    // 5014: one revive more, and never again past its highest level.
    play->ApplyAbility(5014);
    EXPECT_EQ(hero->reviveCount.GetValue(), 1);
    play->ApplyAbility(5014);
    EXPECT_EQ(play->GetAbilityLv(5014), Row(5014).GetMaxLevel());
    EXPECT_EQ(hero->reviveCount.GetValue(), 1);
}

TEST_F(AbilityTest, FiveThousandNineWithNoGainInMaximumHealsNothing) {
    // A zero point gives the same maximum as before.
    Row(5009).SetPoint(0);
    hero->SetHealthPoint(100);
    play->ApplyAbility(5009);
    EXPECT_EQ(hero->healthPoint(), 100);
}

TEST_F(AbilityTest, TheRefreshCopiesLevelTimesPointAndRoundsTheCriticalBaseHalfToEven) {
    struct Case {
        float point2;
        int levels;
        int critBase;
    };
    const Case cases[] = {{2.5f, 1, 52}, {3.5f, 1, 54}, {2.5f, 3, 58}, {10, 2, 70}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.point2);
        play->dicAbility.clear();
        Row(5002).point2 = k.point2;
        for (int i = 0; i < k.levels; ++i) play->ApplyAbility(5002);
        EXPECT_EQ(PlayerValues::critDamageBase.GetValue(), k.critBase);
        EXPECT_EQ(PlayerValues::GetValue(5002), k.levels * Row(5002).GetPoint());
    }
    play->ApplyAbility(5011);
    play->ApplyAbility(5011);
    EXPECT_FLOAT_EQ(PlayerValues::killHealRate, Row(5011).point2 * 2);

    // Values set elsewhere are overwritten by the refresh of the next second; an ability not taken keeps
    // the store's own value.
    PlayerValues::abilityValues[5011].SetValue(999);
    PlayerValues::abilityValues[5012].SetValue(7);
    H().StepSeconds(1.1f);
    EXPECT_EQ(PlayerValues::GetValue(5011), 2 * Row(5011).GetPoint());
    EXPECT_EQ(PlayerValues::GetValue(5012), 7);
}

TEST_F(AbilityTest, AtMostThreeArtifactKindsAndPiecesCounted) {
    play->AddArtifact(5600, 1);
    play->AddArtifact(5601, 1);
    play->AddArtifact(99999, 1);  // no table row: never added
    play->AddArtifact(5602, 2);
    play->AddArtifact(5603, 1);  // a fourth kind is lost
    play->AddArtifact(5600, 2);  // more of the first three still count
    const std::vector<std::pair<int, int>> want = {{5600, 3}, {5601, 1}, {5602, 2}};
    EXPECT_EQ(play->totalArtifact, want);
    play->AddArtifactPiece(2);
    play->AddArtifactPiece(3);
    EXPECT_EQ(play->totalArtifactPiece(), 5);
}

}  // namespace
}  // namespace tz::test
