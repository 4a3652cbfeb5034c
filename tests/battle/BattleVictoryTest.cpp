// A whole seeded stage won by the hero's blocks: one weapon of each kind fights three waves.
#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include "battle/GBlock.h"

#include "battle/BattleFixture.h"
#include "battle/GPlayer.h"
#include "core/tables/StageTable.h"

namespace tz::test {
namespace {

using BattleVictory = BattleFixture;

// One grade-0 or grade-1 weapon of each of the eleven kinds.
const std::vector<int> kEveryKind = {2100, 2110, 2120, 2130, 2140, 2150, 2160, 2170, 2180, 2390, 2400};

TEST_F(BattleVictory, ABlockOfEachKindWinsThreeWavesWithEveryKillCountedAndPacedStates) {
    StageRow& stage = ShortStage(3, 12);
    const int total = stage.GetTotalMobCount();
    BattleRunConfig c;
    c.gameplaySeed = 12;
    c.placedBlocks = [](int) {
        std::vector<PlacedBlock> blocks;
        for (int id : kEveryKind) blocks.push_back({id, 0});
        return blocks;
    };
    std::vector<int> offered;
    c.chooseAbility = [&offered](GamePlay& play) {
        offered.push_back(play.Lv());
        return 5001;
    };
    std::vector<size_t> carried;
    std::map<int, int> weaponKinds;  // the hero's weapon numbers of each wave -> weapon kind
    c.afterFrame = [&](GamePlay& play, int) {
        // The hero stands and lives; only its blocks fight.
        if (GPlayer* hero = GPlayer::instance) {
            hero->SetHealthPoint(hero->healthPointMax());
            if (play.IsInBattleMode()) {
                carried.push_back(hero->allWeapons().size());
                for (GBlock* b : hero->allWeapons())
                    weaponKinds[b->Idnr()] = static_cast<int>(b->weaponType());
            }
        }
        return true;
    };
    const BattleRunResult r = Run(c);
    ASSERT_TRUE(r.ended);
    ASSERT_TRUE(r.success);
    ASSERT_FALSE(carried.empty());
    EXPECT_EQ(*std::min_element(carried.begin(), carried.end()), kEveryKind.size());

    GamePlay* play = GamePlay::get();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->countOfEnemiesKilled(), total);
    const std::vector<uint32_t> kills = FramesOf(r.log, BattleEvent::Kill);
    EXPECT_EQ(static_cast<int>(kills.size()), total);

    // Every block kind landed hits on the way (its shots or its explosions).
    std::set<int> kindsThatHit;
    for (const BattleLogRecord& rec : r.log)
        if (rec.kind == BattleEvent::Hit)
            if (auto it = weaponKinds.find(rec.b); it != weaponKinds.end()) kindsThatHit.insert(it->second);
    EXPECT_EQ(kindsThatHit.size(), kEveryKind.size());

    // Each kill drops its soul, which the hero takes and turns into levels; each level-up is offered
    // its own choice, one after another.
    int soulsDropped = 0, soulsTaken = 0;
    for (const BattleLogRecord& rec : r.log) {
        if (rec.kind == BattleEvent::Kill) soulsDropped += rec.b >= GamePlay::kBossKind ? 5 : 1;
        if (rec.kind == BattleEvent::DropTaken && rec.a == 1006) ++soulsTaken;
    }
    EXPECT_EQ(soulsTaken, soulsDropped);
    EXPECT_EQ(play->totalSoul(), soulsDropped * GamePlay::kSoulValue);
    const size_t levelUps = FramesOf(r.log, BattleEvent::LevelUp).size();
    EXPECT_GE(levelUps, 2u);
    EXPECT_EQ(offered.size(), levelUps);
    EXPECT_EQ(FramesOf(r.log, BattleEvent::Choice).size(), levelUps);
    // The last wave's kills wait for the next board phase's SP bonus.
    EXPECT_EQ(static_cast<int>(play->killedMob.size()), stage.mobCnt.GetAt(2));

    // Ready 3 s after each of the first two waves is cleared; the result 1.5 s after the last.
    std::vector<uint32_t> readies;
    for (const BattleLogRecord& rec : r.log)
        if (rec.kind == BattleEvent::State && rec.a == static_cast<int>(GameState::Ready))
            readies.push_back(rec.frame);
    ASSERT_EQ(readies.size(), 3u) << "the first board phase and one after each of two waves";
    std::vector<uint32_t> clears;
    for (const BattleLogRecord& rec : r.log)
        if (rec.kind == BattleEvent::Kill && rec.c == 0) clears.push_back(rec.frame);
    ASSERT_EQ(clears.size(), 3u);
    EXPECT_NEAR(static_cast<int>(readies[1] - clears[0]), 180, 12);
    EXPECT_NEAR(static_cast<int>(readies[2] - clears[1]), 180, 12);
    const std::vector<uint32_t> results = FramesOf(r.log, BattleEvent::Result);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(static_cast<int>(results[0] - clears[2]), 90, 12);
}

}  // namespace
}  // namespace tz::test
