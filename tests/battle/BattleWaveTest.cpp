// Waves without kills: the wave timer, the time-out defeat and the spawn pacing.
#include <map>

#include "battle/BattleFixture.h"
#include "core/tables/BalanceFormulas.h"

namespace tz::test {
namespace {

using BattleWaves = BattleFixture;

// The hero never attacks and never falls, so only the clock can end the stage.
BattleRunConfig Untouchable() {
    BattleRunConfig c;
    c.gameplaySeed = 7;
    c.afterFrame = [](GamePlay&, int) {
        if (GClient* hero = GamePlay::Hero()) hero->SetHealthPoint(hero->healthPointMax());
        return true;
    };
    return c;
}

TEST_F(BattleWaves, TimeOutEndsInDefeatAtThePredictedFrameWithOneWarningAndPacedSpawns) {
    ShortStage(2, 8);
    std::vector<float> timerBeforeFirstEnemy;
    BattleRunConfig c = Untouchable();
    auto keepHero = c.afterFrame;
    c.afterFrame = [&](GamePlay& play, int frame) {
        if (play.IsInBattleMode() && play.enemies.empty() && play.countOfEnemiesKilled() == 0 &&
            play.timeRemainBattle() > 0)
            timerBeforeFirstEnemy.push_back(play.timeRemainBattle());
        return keepHero(play, frame);
    };
    const BattleRunResult r = Run(c);
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.results, 1);
    EXPECT_EQ(r.warnings, 1);

    // The timer stands still until the first enemy is on the field.
    ASSERT_FALSE(timerBeforeFirstEnemy.empty());
    for (float t : timerBeforeFirstEnemy) EXPECT_FLOAT_EQ(t, 30.0f);

    // 30 s of wave time from the frame after the first appearance, then the 1.5 s result wait.
    const std::vector<uint32_t> spawns = FramesOf(r.log, BattleEvent::Spawn);
    ASSERT_FALSE(spawns.empty());
    const int predicted = static_cast<int>(spawns.front()) + 30 * 60 + 90;
    const std::vector<uint32_t> results = FramesOf(r.log, BattleEvent::Result);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(static_cast<int>(results.front()), predicted, 2);

    // At most one enemy enters the field per frame.
    for (size_t i = 1; i < spawns.size(); ++i) EXPECT_LT(spawns[i - 1], spawns[i]);

    // Wave 1 queues one enemy a tick, every 1.4 s, each appearing 1 s after its marker.
    std::map<uint32_t, int> perTick;
    for (const BattleLogRecord& rec : r.log)
        if (rec.kind == BattleEvent::Queued && rec.b == 0) ++perTick[rec.frame];
    ASSERT_GE(perTick.size(), 10u);
    uint32_t previous = 0;
    for (const auto& [frame, count] : perTick) {
        EXPECT_EQ(count, 1) << "frame " << frame;
        if (previous) {
            EXPECT_NEAR(static_cast<int>(frame - previous), 84, 1);
        }
        previous = frame;
    }
    const std::vector<uint32_t> queued = FramesOf(r.log, BattleEvent::Queued);
    EXPECT_NEAR(static_cast<int>(spawns.front() - queued.front()), 60, 1);
}

TEST_F(BattleWaves, LaterWavesQueueTheirEvenAndOddTickCounts) {
    ShortStage(12, 200);
    for (int startWave : {5, 10, 12}) {
        SCOPED_TRACE(startWave);
        BattleRunConfig c = Untouchable();
        auto keepHero = c.afterFrame;
        c.maxFrames = 60 * 12;
        c.afterFrame = [&](GamePlay& play, int frame) {
            if (play.battleState == GameState::Ready && play.countOfEnemiesKilled() == 0)
                play.SetWave(startWave);
            return keepHero(play, frame);
        };
        const BattleRunResult r = Run(c);
        std::vector<int> counts;
        std::map<uint32_t, int> perTick;
        for (const BattleLogRecord& rec : r.log)
            if (rec.kind == BattleEvent::Queued && rec.b == 0) ++perTick[rec.frame];
        for (const auto& [frame, n] : perTick) counts.push_back(n);
        ASSERT_GE(counts.size(), 4u);
        const ValuePair& expected = BalanceFormulas::waveSpawnCounts[static_cast<size_t>(startWave - 1)];
        for (size_t i = 0; i < counts.size(); ++i)
            EXPECT_EQ(counts[i], i % 2 == 0 ? expected.first.GetValue() : expected.second.GetValue()) << i;
        Fresh();
        ShortStage(12, 200);
    }
}

TEST_F(BattleWaves, AWaveWithNothingToKillEndsAtOnceInsteadOfHanging) {
    ShortStage(2, 0);
    BattleRunConfig c;
    c.maxFrames = 60 * 20;
    const BattleRunResult r = Run(c);
    ASSERT_TRUE(r.ended);
    EXPECT_TRUE(r.success) << "both empty waves count as cleared";
    EXPECT_EQ(FramesOf(r.log, BattleEvent::WaveStart).size(), 2u);
    EXPECT_TRUE(FramesOf(r.log, BattleEvent::Spawn).empty());
}

}  // namespace
}  // namespace tz::test
