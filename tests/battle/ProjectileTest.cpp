/*
 * Fires pooled shots at standing enemies and reads the result from lost health, the shot's state
 * and its position. The fixture registers a shot and an explosion template, starts the fight and
 * moves the hero out of the way. Each test then takes a shot, calls Fire, adds pierce, explosion
 * or slow settings to the fired shot where it needs them, and steps the simulation. Tests that
 * loop over cases share one battle, so they clear the enemy list between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GDamageArea.h"
#include "battle/GProjectile.h"
#include "battle/HeroFixture.h"

namespace tz::test {
namespace {

// Three standing enemies and a plain hero shot (speed 10, pierce 0) with a roomy explosion template.
class ProjectileTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        RegisterTestTemplate<GProjectile>("TestShot", 0.1f);
        RegisterTestTemplate<GDamageArea>("TestBoom", 0.5f, [](GDamageArea& area) {
            // No delay lets an explosion hurt at once. The long life keeps earlier explosions in
            // use while later ones appear, so each new one takes an object of its own and raises
            // the count.
            area.m_damageDelay = 0;
            area.m_lifetime = 5;
        });
        StartFight();
        // Shots start at y = 0 or above, so four units below that the hero is clear of their
        // paths.
        hero->GetNode()->SetPosition({0, -4, 0});
    }

    GProjectile* TakeShot() {
        engine::Node* node = play->CreateObjectOfPool("TestShot", {0, 0, 0}, nullptr);
        return node ? node->GetComponent<GProjectile>() : nullptr;
    }

    int Lost(const GEnemy* e) const { return e->healthPointMax() - e->healthPoint(); }

    // Counts by name whether the object is active or not, and skips entries whose node is gone.
    // Callers therefore compare the count before and after.
    int Explosions() const {
        int n = 0;
        for (const PooledObject& p : play->PooledObjects())
            if (engine::Node* node = p.sceneObject.Get();
                node && node->Name().find("TestBoom") != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(ProjectileTest, PierceHitsThreeEnemiesAtFullThenRateDamageAndEndsAtTheThird) {
    GEnemy* a = MakeEnemy({2, 0, 0});
    GEnemy* b = MakeEnemy({4, 0, 0});
    GEnemy* c = MakeEnemy({6, 0, 0});
    GEnemy* beyond = MakeEnemy({8, 0, 0});
    GProjectile* shot = TakeShot();
    ASSERT_NE(shot, nullptr);
    shot->Fire({0, 0, 0}, engine::Vec3{1, 0, 0}, nullptr, 100, 0);
    // Two pierces mean three hits. The rate applies to the full damage at every later hit and
    // doesn't compound, so the third enemy loses 50 and not 25.
    shot->SetPierceInfo(2, 0.5f);
    H().StepSeconds(1.0f);
    EXPECT_EQ(Lost(a), 100);
    EXPECT_EQ(Lost(b), 50);
    EXPECT_EQ(Lost(c), 50);
    EXPECT_EQ(Lost(beyond), 0);
    EXPECT_FALSE(shot->isActive());
    EXPECT_FALSE(shot->GetNode()->ActiveSelf()) << "back in the pool";
}

TEST_F(ProjectileTest, AChainShotStopsAtEachTargetTurnsToTheNextAndEndsAtTheLast) {
    GEnemy* a = MakeEnemy({2, 0, 0});
    GEnemy* b = MakeEnemy({2, 2, 0});
    GEnemy* c = MakeEnemy({0, 2, 0});
    GProjectile* shot = TakeShot();
    shot->Fire({0, 0, 0}, std::vector<GObject*>{a, b, c}, nullptr, 100, 0);
    ASSERT_TRUE(H().StepUntil([&] { return shot->isWaitingChainHop(); }, 60));
    const engine::Vec3 stop = shot->GetNode()->Position();
    H().StepSeconds(0.05f);
    EXPECT_EQ(shot->GetNode()->Position(), stop) << "it stands still at a chain target";
    H().StepSeconds(1.0f);
    EXPECT_EQ(Lost(a), 100);
    EXPECT_EQ(Lost(b), 100);
    EXPECT_EQ(Lost(c), 100);
    // The count is of moves from one target to the next, so three targets give 2.
    EXPECT_EQ(shot->GetCurrentChainHitCount(), 2);
    EXPECT_FALSE(shot->isActive());
}

TEST_F(ProjectileTest, TrackingFollowsATargetAheadAndFliesStraightOnceItFallsBehind) {
    struct Case {
        const char* name;
        engine::Vec3 moveTo;
        bool hits;
    };
    // The target is moved one step after firing, when the shot has barely left the origin: (3, 2)
    // is still in front of it, while (-3, 1) lies behind its start.
    const Case cases[] = {{"ahead", {3, 2, 0}, true}, {"behind the start line", {-3, 1, 0}, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GEnemy* target = MakeEnemy({3, 0, 0});
        GProjectile* shot = TakeShot();
        shot->m_projectileType = ProjectileType::Tracking;
        shot->Fire({0, 0, 0}, target, nullptr, 100, 0);
        ASSERT_TRUE(shot->isTracking());
        H().Step();
        target->GetNode()->SetPosition(k.moveTo);
        H().StepSeconds(1.0f);
        EXPECT_EQ(Lost(target) > 0, k.hits);
        if (!k.hits) {
            EXPECT_NEAR(shot->direction().x, 1, 1e-5) << "the last direction is kept";
            EXPECT_TRUE(shot->isActive());
        }
        shot->DestroyProjectile();
        target->GetNode()->SetActive(false);
        play->enemies.clear();
    }
}

TEST_F(ProjectileTest, ExplosionOnceAtTheEndOrAtEveryDamagingHit) {
    struct Case {
        float probOfHit;
        int pierce;
        int explosions;
        int lostByFirst;  // the shot's damage plus the explosions that reached it
    };
    // With probability 0 the shot explodes once, at its end: 100 from the hit plus 100 from the
    // blast. With 100 and two pierces each of the three hits explodes, yet the first enemy still
    // loses only 200, because the other blasts are two and four units away.
    const Case cases[] = {{0, 0, 1, 200}, {100, 2, 3, 200}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.probOfHit);
        play->enemies.clear();
        // The probability also picks the row, y = 0 or y = 1000, which keeps the second case away
        // from the first one's explosions, still alive there.
        GEnemy* a = MakeEnemy({2, 10 * k.probOfHit, 0});
        MakeEnemy({4, 10 * k.probOfHit, 0});
        MakeEnemy({6, 10 * k.probOfHit, 0});
        const int before = Explosions();
        GProjectile* shot = TakeShot();
        shot->Fire({0, 10 * k.probOfHit, 0}, engine::Vec3{1, 0, 0}, nullptr, 100, 0);
        shot->SetPierceInfo(k.pierce, 1);
        shot->SetExplosionDamageInfo("TestBoom", 0, k.probOfHit);
        H().StepSeconds(1.0f);
        EXPECT_FALSE(shot->isActive());
        shot->DestroyProjectile();  // a second end changes nothing
        H().Step();
        EXPECT_EQ(Explosions() - before, k.explosions);
        EXPECT_EQ(Lost(a), k.lostByFirst);
    }
}

TEST_F(ProjectileTest, SlowDownIsClampedAndAFullSlowStopsTheShot) {
    GProjectile* shot = TakeShot();
    shot->Fire({0, 0, 0}, engine::Vec3{1, 0, 0}, nullptr, 1, 0);
    // The slow-down is a share of the speed held within 0 to 1: 1.5 becomes 1, which stops the
    // shot, and -0.2 becomes 0.
    shot->SetMoveSlowDown(1.5f);
    EXPECT_EQ(shot->moveSlowDown(), 1);
    H().StepSeconds(0.5f);
    EXPECT_EQ(shot->GetNode()->Position().x, 0);
    shot->SetMoveSlowDown(-0.2f);
    EXPECT_EQ(shot->moveSlowDown(), 0);
}

}  // namespace
}  // namespace tz::test
