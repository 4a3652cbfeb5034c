// The laser enemy of the battle scene: it aims at the hero for a second, holds the line for two, then fires
// one straight shot along the held line at its attack event; a dead hero or a stun interrupts it.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleFixture.h"
#include "battle/GEnemyLaser.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "platform/engine/Node.h"
#include "frame/OnceAnimation.h"

namespace tz::test {
namespace {

class LaserEnemyTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        play = EnterQuietBattle();
        ASSERT_NE(play, nullptr);
        hero = GPlayer::instance;
        ASSERT_NE(hero, nullptr);
        hero->SetWorldPosition({0, 0, 0});
        laser = dynamic_cast<GEnemyLaser*>(SpawnEnemy(3012, {2, 0, 0}));
        ASSERT_NE(laser, nullptr) << "kind 3012 is a laser enemy";
    }
    // Steps until the laser starts aiming; the seconds it took.
    float UntilAiming() {
        float t = 0;
        while (laser->laserState != LaserState::Aiming && t < 10) {
            H().Step();
            t += 1 / 60.0f;
        }
        return t;
    }
    std::vector<GProjectile*> ShotsOf(const GObject* attacker) {
        std::vector<GProjectile*> all;
        play->GetNode()->GetComponentsInChildren<GProjectile>(all, false);
        std::erase_if(all, [&](GProjectile* p) { return !p->isActive() || p->attackerObject() != attacker; });
        return all;
    }
    static float AngleOf(engine::Vec3 d) { return std::atan2(d.y, d.x) * 57.2957795f; }

    GamePlay* play = nullptr;
    GPlayer* hero = nullptr;
    GEnemyLaser* laser = nullptr;
};

TEST_F(LaserEnemyTest, AimsFollowingTheHeroHoldsTheLineThenFiresAlongItAtTheAttackEvent) {
    EXPECT_LT(UntilAiming(), 10);
    OnceAnimation* aim = laser->aimEffect.Get();
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->GetNode()->ActiveSelf());
    // The line follows the hero while aiming.
    hero->SetWorldPosition({2, 2.5f, 0});
    H().StepSeconds(0.5f);
    EXPECT_EQ(laser->laserState, LaserState::Aiming);
    EXPECT_NEAR(aim->GetNode()->EulerAngles().z, 90, 15);
    H().StepSeconds(0.55f);
    ASSERT_EQ(laser->laserState, LaserState::Waiting);
    const engine::Vec3 locked = laser->laserDirection;
    EXPECT_NEAR(AngleOf(locked), 90, 15);
    // Held: the hero moving away no longer turns it, and the enemy stands.
    hero->SetWorldPosition({-1, 0, 0});
    const engine::Vec3 standing = laser->GetNode()->Position();
    H().StepSeconds(1.5f);
    EXPECT_EQ(laser->laserState, LaserState::Waiting);
    EXPECT_NEAR(aim->GetNode()->EulerAngles().z, AngleOf(locked), 0.01f);
    EXPECT_EQ(laser->GetNode()->Position(), standing);
    EXPECT_TRUE(ShotsOf(laser).empty());
    // Three seconds after aiming began the attack starts; its event fires one shot along the held line.
    H().StepSeconds(0.55f);
    EXPECT_EQ(laser->currState(), ActorState::Attack);
    EXPECT_FALSE(aim->GetNode()->ActiveSelf() && laser->aimEffect.Get() == aim &&
                 laser->laserState != LaserState::None);
    H().StepSeconds(0.6f);
    const auto shots = ShotsOf(laser);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->direction().x, locked.x, 1e-4f);
    EXPECT_NEAR(shots[0]->direction().y, locked.y, 1e-4f);
    EXPECT_FLOAT_EQ(shots[0]->GetNode()->LocalScale().x, 1.0f) << "kinds below 3038 fire the plain shot";
    EXPECT_EQ(laser->laserState, LaserState::None);

    // The pooled aim line works again on the next aim.
    EXPECT_LT(UntilAiming(), 10);
    ASSERT_NE(laser->aimEffect.Get(), nullptr);
    H().StepSeconds(0.5f);
    EXPECT_EQ(laser->laserState, LaserState::Aiming) << "a reused aim line runs a whole new life";
}

TEST_F(LaserEnemyTest, AStunHoldsTheAimingClockAndADeadHeroCancelsTheShot) {
    UntilAiming();
    H().StepSeconds(0.3f);
    laser->ApplyStun();
    const float held = laser->laserTimer;
    const float turned = laser->aimEffect.Get()->GetNode()->EulerAngles().z;
    hero->SetWorldPosition({2, -2, 0});
    H().StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(laser->laserTimer, held) << "stunned: the laser clock stands";
    EXPECT_FLOAT_EQ(laser->aimEffect.Get()->GetNode()->EulerAngles().z, turned);
    EXPECT_EQ(laser->laserState, LaserState::Aiming);
    // The stun's end engages as every enemy does: an attack with no held line fires nothing.
    H().StepSeconds(2.0f);
    EXPECT_EQ(laser->laserState, LaserState::None);
    EXPECT_TRUE(ShotsOf(laser).empty());

    hero->SetWorldPosition({0, 0, 0});
    EXPECT_LT(UntilAiming(), 10);
    H().StepSeconds(1.2f);
    ASSERT_EQ(laser->laserState, LaserState::Waiting);
    hero->SetHealthPoint(0);
    H().Step();
    EXPECT_EQ(laser->laserState, LaserState::None);
    EXPECT_EQ(laser->aimEffect.Get(), nullptr);
    H().StepSeconds(3);
    EXPECT_TRUE(ShotsOf(laser).empty());
}

}  // namespace
}  // namespace tz::test
