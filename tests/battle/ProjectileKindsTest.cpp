// The projectile kinds: the boomerang's way out and back (and its spiral), the growing enemy shot, and the
// great-sword cut that gathers enemies and hurts them all at its end.
#include <gtest/gtest.h>

#include "battle/GProjectileBoomerang.h"
#include "battle/GProjectileKinds.h"
#include "battle/HeroFixture.h"
#include "core/tables/AbilityTable.h"
#include "platform/engine/Node.h"

namespace tz::test {
namespace {

// The templates are registered before StartFight, and each test then takes its projectile from the
// battle's pool by template name, so tuning done here holds for every test that doesn't set the
// field again.
class ProjectileKindsTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        PlayerValues::ClearAbilityValues();
        RegisterTestTemplate<GProjectileBoomerang>("TestBoomerang", 0.2f, [](GProjectileBoomerang& b) {
            b.m_maxDistance = 3;
            // With 99 pierces, hitting an enemy doesn't use the boomerang up, so only its
            // distance, its way back or its lifetime ends it.
            b.m_pierceCount = 99;
        });
        RegisterTestTemplate<GProjectileBoomerang>("TestSpiral", 0.2f, [](GProjectileBoomerang& b) {
            b.m_boomerangType = BoomerangType::Spiral;
            b.m_pierceCount = 99;
        });
        RegisterTestTemplate<GProjectileGrowing>("TestGrowing", 0.2f);
        RegisterTestTemplate<GProjectileGreatSword>("TestCut", 0.4f, [](GProjectileGreatSword& c) {
            c.m_pierceCount = 99;
            // The cut tests step 0.7 s in total, in two parts: the first part ends before 0.6 s
            // and the second after it.
            c.m_lifetime = 0.6f;
        });
        StartFight();
    }
    // The name must be one registered in SetUp and T the type it was registered with, because the
    // pooled node is dereferenced at once.
    template <class T>
    T* Take(const char* name) {
        return play->CreateObjectOfPool(name, {0, 0, 0}, nullptr)->GetComponent<T>();
    }
};

TEST_F(ProjectileKindsTest, ANormalBoomerangTurnsAtItsDistanceHalvingItsDamageUnlessTheReturnAbility) {
    struct Case {
        int damage;
        bool returnAbility;
        int back;
    };
    // Halving is integer division with a floor of one: 7 becomes 3, 1 stays 1 instead of dropping
    // to 0, and with ability 5131 the full 7 comes back.
    const Case cases[] = {{7, false, 3}, {1, false, 1}, {7, true, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.damage);
        // The ability of one case would otherwise carry over to the next, since all cases share
        // one battle.
        play->dicAbility.clear();
        if (k.returnAbility) play->ApplyAbility(5131);
        hero->GetNode()->SetPosition({0, -3, 0});  // out of the way
        auto* b = Take<GProjectileBoomerang>("TestBoomerang");
        b->FireBoomerang({0, 0, 0}, {1, 0, 0}, nullptr, k.damage, 0, 0);
        EXPECT_FLOAT_EQ(b->maxDistance(), 3) << "0 keeps the template's distance";
        // The turn at 3 units has to fall between 0.27 s and 0.33 s, which fits a speed of about
        // 10 units a second.
        H().StepSeconds(0.27f);
        EXPECT_FALSE(b->isReturning());
        H().StepSeconds(0.06f);
        EXPECT_TRUE(b->isReturning());
        EXPECT_EQ(b->damage(), k.back);
        b->DestroyProjectile();
    }
}

TEST_F(ProjectileKindsTest, TheWayBackHitsAgainFollowsTheHeroAndEndsOnAStandingHeroAtAnyStep) {
    // At x = 1.5 the enemy stands halfway to the turning point at 3, so the shot crosses it once
    // on each leg: 8 going out, then the halved 4 coming back.
    GEnemy* enemy = MakeEnemy({1.5f, 0, 0}, 1000);
    hero->GetNode()->SetPosition({0, 0, 0});
    auto* b = Take<GProjectileBoomerang>("TestBoomerang");
    b->FireBoomerang({0, 0, 0}, {1, 0, 0}, nullptr, 8, 0, 0);
    H().StepSeconds(1.0f);
    EXPECT_FALSE(b->isActive());
    EXPECT_EQ(enemy->healthPointMax() - enemy->healthPoint(), 8 + 4) << "out and back, once each way";

    // A long step (fast shot, slow frames) that would jump back and forth over a standing hero for ever.
    struct Case {
        float speed, dt;
    };
    // The steps cover 10/60 = 0.17, 15/40 = 0.375 and 30/30 = 1 unit. The larger ones can pass
    // right over the hero at x = 0.13 without ever landing close to him.
    const Case cases[] = {{10, 1 / 60.0f}, {15, 1 / 40.0f}, {30, 1 / 30.0f}};
    enemy->GetNode()->SetActive(false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.speed);
        hero->GetNode()->SetPosition({0.13f, 0, 0});
        auto* s = Take<GProjectileBoomerang>("TestBoomerang");
        s->m_speed = k.speed;
        s->FireBoomerang({0, 0, 0}, {1, 0, 0}, nullptr, 8, 0, 0);
        // The step count is 3 divided by the step length, so every case gets about three seconds
        // however coarse its frames are.
        H().Step(static_cast<int>(3 / k.dt), k.dt);
        EXPECT_FALSE(s->isActive());
    }
    // A moving hero is followed to its new place.
    auto* m = Take<GProjectileBoomerang>("TestBoomerang");
    // The pool may hand back the object that last flew at 30, so the speed is set again before
    // firing.
    m->m_speed = 10;
    m->FireBoomerang({0, 0, 0}, {1, 0, 0}, nullptr, 8, 0, 0);
    H().StepSeconds(0.35f);
    // After 0.35 s the shot has turned at x = 3 and is back near x = 2.5. From there the hero's
    // new place lies along about (-4.5, 2), a unit direction with y near 0.4, hence the bound of
    // 0.3 below.
    hero->GetNode()->SetPosition({-2, 2, 0});
    H().StepSeconds(0.2f);
    EXPECT_TRUE(m->isActive());
    EXPECT_GT(m->direction().y, 0.3f);
    H().StepSeconds(1.0f);
    EXPECT_FALSE(m->isActive());
    EXPECT_LT(engine::Vec3::Distance(m->GetNode()->Position(), {-2, 2, 0}), 0.2f);
}

TEST_F(ProjectileKindsTest, ASpiralFiredWithAShortDirectionWindsAlongTheXAxis) {
    auto* s = Take<GProjectileBoomerang>("TestSpiral");
    // A lifetime of 100 s leaves the largest radius, reached after 30 s, as the only thing that
    // can end the spiral here.
    s->m_lifetime = 100;
    s->FireBoomerang({1, 1, 0}, {0.05f, 0, 0}, nullptr, 5, 0, 0);
    EXPECT_FLOAT_EQ(s->direction().x, 1);
    // Half a turn a second, half a unit wider a second: after 1 s it stands 0.5 behind its start.
    H().StepSeconds(1.0f);
    // Half a turn at radius 0.5 puts it at x = 1 - 0.5 = 0.5, with y back at the starting 1.
    EXPECT_NEAR(s->GetNode()->Position().x, 0.5f, 0.02f);
    EXPECT_NEAR(s->GetNode()->Position().y, 1, 0.02f);
    // It ends when the radius reaches its largest (15 at 0.5 a second).
    H().StepSeconds(29.1f);
    // 1.0 + 29.1 = 30.1 s have passed, just beyond the 15 / 0.5 = 30 s the radius needs.
    EXPECT_FALSE(s->isActive());
}

TEST_F(ProjectileKindsTest, AGrowingShotFliesAlongTheEnemyToHeroLineAndGrowsToItsLargest) {
    GEnemy* shooter = MakeEnemy({0, 2, 0});
    hero->GetNode()->SetPosition({3, 2, 0});
    auto* g = Take<GProjectileGrowing>("TestGrowing");
    g->m_lifetime = 10;
    // At 0.1 units a second the shot moves only 0.2 units in this test, so it can't reach the hero
    // and end before it is fully grown.
    g->m_speed = 0.1f;
    // Fired from a point beside the enemy: still parallel to enemy -> hero.
    g->Fire({0, 0, 0}, hero, shooter, 10, 0);
    g->SetCurrentScale(1.3f);
    // Aiming from the muzzle at the origin to the hero at (3, 2) would give about (0.83, 0.55);
    // the line from the shooter at (0, 2) gives (1, 0).
    EXPECT_NEAR(g->direction().x, 1, 1e-5f);
    EXPECT_NEAR(g->direction().y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(g->GetNode()->LocalScale().x, 1.3f);
    H().StepSeconds(1.0f);
    // Growth is 0.5 a second: 1.3 becomes 1.8 after one second, and the next second would give 2.3
    // but stops at 2.
    EXPECT_NEAR(g->currentScale(), 1.8f, 0.02f);
    H().StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(g->currentScale(), 2);
    EXPECT_FLOAT_EQ(g->GetNode()->LocalScale().z, 2);
}

TEST_F(ProjectileKindsTest, AGreatSwordCutHurtsEveryEnemyItCaughtAtItsEndByHowManyItCaught) {
    PlayerValues::abilityValues[5115].SetValue(60);
    // The fraction is dropped, not rounded: with 21 instead of 20 the case of three enemies would
    // deal 810, not 800.
    const_cast<StatTableRow&>(AbilityTable::GetInstance().GetRow(5115)).point2 = 20.9f;  // t = 20
    struct Case {
        int caught;
        int each;
    };
    // A single enemy takes the full 1000. From two on, the share is 60 percent plus 20 for each
    // enemy beyond the second: 600, 800, 1000. A cut that caught nothing still has to end
    // normally.
    const Case cases[] = {{0, 0}, {1, 1000}, {2, 600}, {3, 800}, {4, 1000}};
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caught);
        // Each case gets its own row two units higher, so a cut doesn't collect the enemies left
        // over from earlier cases.
        y += 2;
        std::vector<GEnemy*> row;
        for (int i = 0; i < k.caught; ++i) row.push_back(MakeEnemy({1.0f + i * 0.8f, y, 0}, 100000));
        auto* cut = Take<GProjectileGreatSword>("TestCut");
        cut->m_speed = 8;
        cut->Fire({0, y, 0}, {1, 0, 0}, nullptr, 1000, 0);
        // At speed 8 the cut has covered 2.4 units, past the first two enemies at 1.0 and 1.8, but
        // is only halfway through its 0.6 s life.
        H().StepSeconds(0.3f);
        for (GEnemy* e : row) EXPECT_EQ(e->healthPoint(), e->healthPointMax()) << "no damage at contact";
        H().StepSeconds(0.4f);
        EXPECT_FALSE(cut->GetNode()->ActiveSelf());
        for (GEnemy* e : row) EXPECT_EQ(e->healthPointMax() - e->healthPoint(), k.each);
    }
}

TEST_F(ProjectileKindsTest, ACutSparesEnemiesThatLeftTheFieldBeforeItsEnd) {
    GEnemy* stays = MakeEnemy({1, 0, 0}, 100000);
    GEnemy* leaves = MakeEnemy({1.8f, 0, 0}, 100000);
    auto* cut = Take<GProjectileGreatSword>("TestCut");
    cut->m_speed = 8;
    cut->Fire({0, 0, 0}, {1, 0, 0}, nullptr, 1000, 0);
    // 0.4 s at speed 8 is 3.2 units, so both enemies are collected while 0.2 s of the cut's life
    // remains for one of them to leave.
    H().StepSeconds(0.4f);
    ASSERT_EQ(cut->collectedCount(), 2);
    leaves->GetNode()->SetActive(false);  // gone back to its pool
    H().StepSeconds(0.3f);
    EXPECT_LT(stays->healthPoint(), stays->healthPointMax());
    EXPECT_EQ(leaves->healthPoint(), leaves->healthPointMax());
}

}  // namespace
}  // namespace tz::test
