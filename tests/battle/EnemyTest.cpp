// Enemies against the hero: contact hits, shots at the attack event, separation, and the hero's death
// ending the stage.
#include <map>

#include "battle/BattleFixture.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "platform/engine/Animator.h"

namespace tz::test {
namespace {

using Enemies = BattleFixture;

TEST_F(Enemies, MeleeContactsWearTheStillHeroDownAndItsDeathEndsTheStage) {
    ShortStage(2, 40);
    EnemyTable::GetInstance().GetEnemyInfo(3000).SetAtt(60);
    BattleRunConfig c;
    c.gameplaySeed = 5;
    // One minute at 60 frames a second. A run cut off here has not ended, so the assertion on the
    // end also catches a hero that never dies.
    c.maxFrames = 60 * 60;
    const BattleRunResult r = Run(c);
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.results, 1);
    const std::vector<uint32_t> spawns = FramesOf(r.log, BattleEvent::Spawn);
    ASSERT_FALSE(spawns.empty());
    EXPECT_LT(static_cast<int>(r.resultFrame), static_cast<int>(spawns.front()) + 30 * 60)
        << "a death, not the clock";

    // Landed hits keep the hero's real-time window of 0.5 s; an enemy that stays in touch hits again
    // every second.
    std::map<int, uint32_t> lastByEnemy;
    int repeats = 0;
    uint32_t lastLanded = 0;
    int landed = 0;
    for (const BattleLogRecord& rec : r.log) {
        // A result of zero or less is a hit that did not land, so it neither opens the window nor
        // counts as a repeat.
        if (rec.kind != BattleEvent::HeroHit || rec.d <= 0) continue;
        if (landed++) {
            // The window of 0.5 s is 30 frames; 29 allows one frame of rounding. The first landed
            // hit has none before it to measure from.
            EXPECT_GE(rec.frame - lastLanded, 29u) << "frame " << rec.frame;
        }
        lastLanded = rec.frame;
        auto it = lastByEnemy.find(rec.a);
        // One second is 60 frames, give or take one. Other gaps are no failure, since another
        // enemy's hit can hold the window when this one's repeat is due; one clean repeat is
        // enough.
        if (it != lastByEnemy.end() && rec.frame - it->second >= 59 && rec.frame - it->second <= 61)
            ++repeats;
        lastByEnemy[rec.a] = rec.frame;
    }
    EXPECT_GT(landed, 5);
    EXPECT_GT(repeats, 0);
    EXPECT_EQ(GPlayer::instance->healthPoint(), 0);
}

TEST_F(Enemies, RangedEnemyShootsAtItsAttackEventAndTheShotHurtsTheHero) {
    GamePlay* play = EnterQuietBattle();
    ASSERT_NE(play, nullptr);
    GPlayer* hero = GPlayer::instance;
    hero->SetWorldPosition({0, -2, 0});
    // 2.5 units from the hero and so inside the range of 3.2: the shooter can attack from where it
    // stands.
    GEnemy* shooter = SpawnEnemy(3002, {0, 0.5f, 0});
    ASSERT_NE(shooter, nullptr);
    EXPECT_FLOAT_EQ(shooter->attackRange, 3.2f);
    const int heroHp = hero->healthPoint();
    // The pool can hold inactive objects and handles whose node is gone, so both are ruled out
    // before a shot is counted.
    auto activeShots = [&] {
        int n = 0;
        for (const PooledObject& p : play->PooledObjects())
            if (engine::Node* node = p.sceneObject.Get())
                if (node->ActiveSelf() && node->GetComponent<GProjectile>()) ++n;
        return n;
    };
    // The first attack waits one cooldown; the shot leaves at the hit frame of the attack clip.
    int attackStart = -1, firstShot = -1;
    for (int frame = 0; frame < 60 * 5 && firstShot < 0; ++frame) {
        H().Step();
        if (attackStart < 0 && shooter->currState() == ActorState::Attack) attackStart = frame;
        if (activeShots() > 0) firstShot = frame;
    }
    ASSERT_GE(attackStart, 0);
    ASSERT_GE(firstShot, 0);
    EXPECT_NEAR(attackStart, 150, 3) << "the editor cooldown of 2.5 s";
    EXPECT_NEAR(firstShot - attackStart, 24, 2) << "the clip's hit frame at 0.4 s";
    // Stops at the first loss of health, so the difference below is the damage of a single shot.
    EXPECT_TRUE(H().StepUntil([&] { return hero->healthPoint() < heroHp; }, 120));
    EXPECT_EQ(heroHp - hero->healthPoint(), shooter->attPoint());
}

TEST_F(Enemies, SeparationPushesAChasingCrowdApart) {
    GamePlay* play = EnterQuietBattle();
    ASSERT_NE(play, nullptr);
    GPlayer::instance->SetWorldPosition({0, -4, 0});
    std::vector<GEnemy*> crowd = {SpawnEnemy(3000, {0, 4, 0}), SpawnEnemy(3000, {0.05f, 4, 0}),
                                  SpawnEnemy(3000, {-0.05f, 4.05f, 0})};
    // The smallest distance over all pairs. The crowd starts with about 0.05 between its closest
    // two, so the check below asks for more than 0.15.
    auto closest = [&] {
        float d = 1e9f;
        for (size_t i = 0; i < crowd.size(); ++i)
            for (size_t j = i + 1; j < crowd.size(); ++j)
                d = std::min(d, engine::Vec3::Distance(crowd[i]->worldPosition(), crowd[j]->worldPosition()));
        return d;
    };
    const float before = closest();
    H().StepSeconds(2);
    EXPECT_GT(closest(), before * 3);
    // Guards against a separation so strong that it replaces the chase: each one must also have
    // come down from its start.
    for (GEnemy* e : crowd) EXPECT_LT(e->worldPosition().y, 4.0f) << "they still chase the hero";
}

}  // namespace
}  // namespace tz::test
