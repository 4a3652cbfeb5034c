// Damage areas beyond their timing: one hit per enemy unless the template allows repeats, the area's own
// knock-back, the reach of a scaled circle, the side an area looks for, and who reaches the callback.
#include <gtest/gtest.h>

#include "battle/GDamageArea.h"
#include "battle/HeroFixture.h"
#include "core/tables/EnemyTable.h"
#include "platform/engine/Node.h"

namespace tz::test {
namespace {

class DamageAreaRules : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        RegisterTestTemplate<GDamageArea>("RuleArea", 1, [](GDamageArea& a) {
            a.m_damageDelay = 0;
            a.m_lifetime = 3;
        });
        StartFight();
        hero->GetNode()->SetPosition({0, -4, 0});
    }
    GDamageArea* Area(engine::Vec3 at = {}) {
        auto* a = play->CreateObjectOfPool("RuleArea", at, nullptr)->GetComponent<GDamageArea>();
        a->GetNode()->SetLocalScale({1, 1, 1});
        return a;
    }
};

TEST_F(DamageAreaRules, RepeatsReachTheSameEnemyOnlyWhenTheTemplateAllowsIt) {
    struct Case {
        bool doubleHitDisable;
        int hits;  // over 2 s of 0.5 s repeats after the first hit at once
    };
    const Case cases[] = {{true, 1}, {false, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.doubleHitDisable);
        GEnemy* enemy = MakeEnemy({0, 0, 0}, 100000);
        GDamageArea* a = Area();
        a->m_repeatHitTime = 0.5f;
        a->m_doubleHitDisable = k.doubleHitDisable;
        a->ActivateDamageArea({0, 0, 0}, nullptr, 10, 0);
        H().StepSeconds(2.05f);
        EXPECT_EQ((enemy->healthPointMax() - enemy->healthPoint()) / 10, k.hits);
        a->DestroyDamageArea();
        enemy->GetNode()->SetActive(false);
        play->enemies.clear();
    }
}

TEST_F(DamageAreaRules, AScaledCircleReachesByItsLargerScaleAndKnocksBackByItsOwnForce) {
    GEnemy* inside = MakeEnemy({2.8f, 0, 0}, 1000);
    GEnemy* outside = MakeEnemy({3.5f, 0, 0}, 1000);
    inside->info = &EnemyTable::GetInstance().GetEnemyInfo(3000);  // its knock-back resistance
    GDamageArea* a = Area();
    a->GetNode()->SetLocalScale({2, 3, 1});
    a->SetKnockbackForce(2);
    a->ActivateDamageArea({0, 0, 0}, nullptr, 10, 0);
    H().Step(2);
    EXPECT_LT(inside->healthPoint(), inside->healthPointMax());
    EXPECT_TRUE(inside->isKnockedBack);
    EXPECT_EQ(outside->healthPoint(), outside->healthPointMax());
}

TEST_F(DamageAreaRules, OnlyAHeroSideLayerLooksForEnemiesAndOnlySurvivorsReachTheCallback) {
    GEnemy* strong = MakeEnemy({0, 0, 0}, 1000);
    GEnemy* weak = MakeEnemy({0.3f, 0, 0}, 5);
    std::vector<GClient*> called;
    GDamageArea* a = Area();
    a->callbackOfDamageObject = [&called](GClient& c) { called.push_back(&c); };
    a->ActivateDamageArea({0, 0, 0}, nullptr, 10, 0);
    H().Step(2);
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0], strong) << "the killed enemy is not called back";
    EXPECT_EQ(weak->healthPoint(), 0);

    // Off the hero's layers the area queries "Player", where no enemy stands.
    GEnemy* untouched = MakeEnemy({5, 5, 0}, 1000);
    GDamageArea* other = Area({5, 5, 0});
    other->callbackOfDamageObject = nullptr;
    other->GetNode()->SetLayerByName("Effect");
    other->ActivateDamageArea({5, 5, 0}, nullptr, 10, 0);
    H().Step(2);
    EXPECT_EQ(untouched->healthPoint(), untouched->healthPointMax());
}

}  // namespace
}  // namespace tz::test
