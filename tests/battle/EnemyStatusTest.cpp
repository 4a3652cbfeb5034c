// Status effects and knockback on an enemy: stun, doom, slow and push-back against resistance, pause and
// the field's border.
#include "battle/BattleFixture.h"
#include "battle/GPlayer.h"
#include "core/tables/EnemyTable.h"
#include "platform/engine/Collider.h"
#include "frame/OnceAnimation.h"

namespace tz::test {
namespace {

class EnemyStatusAt : public BattleFixture {
  protected:
    // Puts the hero at the origin and the enemy straight above it by default, so a push away from
    // the hero runs along +y alone. Returns null when the battle could not be entered, which
    // callers must check.
    GEnemy* Enemy(engine::Vec3 at = {0, 3, 0}) {
        GamePlay* play = EnterQuietBattle();
        if (!play) return nullptr;
        GPlayer::instance->SetWorldPosition({0, 0, 0});
        return SpawnEnemy(3000, at);
    }
};

TEST_F(EnemyStatusAt, KnockbackAgainstResistance) {
    struct Case {
        float force, knockres;
        float pushed;  // world units over 0.2 s
    };
    // The expected push is (force - knockres) * 0.2 s: (3.0 - 0.3) * 0.2 = 0.54. A force equal to
    // the resistance or below it gives no push and does not set the knocked-back flag.
    const Case cases[] = {
        {1.0f, 0.5f, 0.1f}, {0.5f, 0.5f, 0}, {0.4f, 0.5f, 0}, {3.0f, 0.3f, 0.54f}, {2.0f, 0.0f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << " knockres " << c.knockres);
        GEnemy* e = Enemy();
        ASSERT_NE(e, nullptr);
        e->info->knockres = c.knockres;
        e->speed = 0;  // only the push moves it
        const engine::Vec3 before = e->worldPosition();
        e->StartKnockback(c.force, 0.2f);
        EXPECT_EQ(e->isKnockedBack, c.pushed > 0);
        H().StepSeconds(0.5f);
        EXPECT_FALSE(e->isKnockedBack);
        EXPECT_NEAR(e->worldPosition().y - before.y, c.pushed, 0.02f) << "away from the hero";
        EXPECT_NEAR(e->worldPosition().x, before.x, 1e-4f);
        Fresh();
    }
}

TEST_F(EnemyStatusAt, KnockbackWaitsOutThePauseAndStopsAtTheBorder) {
    GEnemy* e = Enemy();
    ASSERT_NE(e, nullptr);
    e->speed = 0;
    e->StartKnockback(5.3f, 1.0f);  // 5 units a second
    H().Step(6);
    GamePlay::get()->SetGamePause(true, 1);
    // Taken after the pause begins and compared exactly, so even one frame of movement during the
    // pause fails the test.
    const engine::Vec3 paused = e->worldPosition();
    H().Step(30);
    EXPECT_EQ(e->worldPosition(), paused);
    EXPECT_TRUE(e->isKnockedBack);
    GamePlay::get()->SetGamePause(false, 1);
    H().StepSeconds(1.5f);
    EXPECT_FALSE(e->isKnockedBack);
    const float top = GamePlay::get()->gameArea->GetBounds().Max().y;
    EXPECT_GT(e->worldPosition().y, top) << "the step that left the field is the last";
    // At 60 frames a second a step of this push covers 5 / 60 = 0.083 units, so the overshoot of
    // one last step stays below 0.1.
    EXPECT_LT(e->worldPosition().y, top + 0.1f);
}

TEST_F(EnemyStatusAt, StunDoomAndSlowByChanceAndHealth) {
    struct Case {
        const char* what;
        DebuffType kind;
        double value;
        int hpPercent;
        bool boss;
        bool stunned, doomed;
    };
    // Chances of 0 and 100 take the luck out of the outcome; in the doom rows only the health and
    // the boss flag decide. Half health still counts as low enough, 60 percent does not.
    const Case cases[] = {
        {"stun 0 never", DebuffType::Stun, 0, 100, false, false, false},
        {"stun 100 always", DebuffType::Stun, 100, 100, false, true, false},
        {"doom at half health", DebuffType::Death, 100, 50, false, false, true},
        {"doom above half health", DebuffType::Death, 100, 60, false, false, false},
        {"doom spares bosses", DebuffType::Death, 100, 10, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamePlay* play = EnterQuietBattle();
        ASSERT_NE(play, nullptr);
        GPlayer::instance->SetWorldPosition({0, -4, 0});
        GEnemy* e = SpawnEnemy(c.boss ? 3500 : 3000, {0, 3, 0});
        ASSERT_NE(e, nullptr);
        e->SetHealthPoint(e->healthPointMax() * c.hpPercent / 100);
        e->SetDebuffState(c.kind, c.value);
        EXPECT_EQ(e->isStunned, c.stunned);
        EXPECT_EQ(e->isDoomed, c.doomed);
        if (c.stunned) {
            ASSERT_NE(e->stunEffect, nullptr);
            const engine::Vec3 at = e->worldPosition();
            // The two steps bracket a stun of 2 s: still standing at 1.9 s, free again at 2.1 s.
            H().StepSeconds(1.9f);
            EXPECT_EQ(e->worldPosition(), at) << "a stunned enemy stands";
            H().StepSeconds(0.2f);
            EXPECT_FALSE(e->isStunned);
            EXPECT_EQ(e->stunEffect, nullptr);
        }
        if (c.doomed) {
            // Doom marks the enemy at once but kills it a little later, so the mark is checked
            // before this step and the death after it.
            H().StepSeconds(0.6f);
            EXPECT_EQ(e->healthPoint(), 0);
            EXPECT_EQ(e->lifeState, 0) << "killed and reported";
        }
        Fresh();
    }

    // The comma makes sure the battle is entered before the enemy is spawned into it.
    GEnemy* slowed = (EnterQuietBattle(), SpawnEnemy(3000, {0, 3, 0}));
    ASSERT_NE(slowed, nullptr);
    const float speed = slowed->speed;
    slowed->ApplySlow(1.0f, 0.5f);
    // The second slow comes while the first still runs. It extends the time to 2 s but leaves the
    // factor alone; a replaced or stacked factor would show as a lower speed below.
    slowed->ApplySlow(2.0f, 0.1f);
    EXPECT_FLOAT_EQ(slowed->speed, speed * 0.5f) << "a second slow keeps the first factor";
    EXPECT_FLOAT_EQ(slowed->slowDuration, 2.0f);
    H().StepSeconds(2.1f);
    EXPECT_FALSE(slowed->isSlowed);
    EXPECT_FLOAT_EQ(slowed->speed, speed);
}

}  // namespace
}  // namespace tz::test
