// The battle's numbers by wave and by kill, each against the tables' own values: enemy health and speed
// by the wave's rates, the spawn tick's and the rush's enemies, what a kill pays (heal, soul range,
// quests, artifact drops by rarity), how enemies reach, idle and fire twice, and the camera's follow.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "battle/BattleFixture.h"
#include "battle/GItemDrop.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "core/player/PlayerDataAccess.h"
#include "core/player/PlayerValues.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "platform/engine/Camera.h"

namespace tz::test {
namespace {

class BattleRules : public BattleFixture {
  protected:
    // A wave on the field that spawns nothing by itself, with enemies left to kill.
    GamePlay* Wave() {
        ShortStage(2, 60);  // more to kill than any test kills, so the wave never ends under it
        GamePlay* play = EnterQuietBattle();
        if (play) H().StepSeconds(2);
        return play;
    }
    // Kills `e` and lets its death be reported.
    void Kill(GEnemy* e) {
        int64_t damage = e->healthPointMax();
        e->SetDamage(nullptr, damage);
        H().Step();
    }
};

// Table values: 3000 melee, health 40, speed 0.5; 3001 melee 25, 1.0; 3002 ranged 35, 0.45; 3500 a melee
// boss 800, 0.55.
TEST_F(BattleRules, EnemiesScaleByTheWavesRatesAndReachByTheirKind) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    struct Case {
        int kind, hpRate, spdRate;
        int health;
        float speed, reach;
    };
    const Case cases[] = {
        {3000, 0, 0, 40, 0.5f, 0.3f},       {3000, 150, 20, 100, 0.6f, 0.3f}, {3001, 30, 50, 32, 1.5f, 0.3f},
        {3002, 200, -20, 105, 0.36f, 3.2f}, {3500, 10, 100, 880, 1.1f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 1000 + c.hpRate);
        GEnemy* e = SpawnEnemy(c.kind, {3, 3, 0});
        ASSERT_NE(e, nullptr);
        e->Initialize(play->nextEnemyIdnr++, c.hpRate, c.spdRate, false);
        EXPECT_EQ(e->healthPointMax(), c.health);
        EXPECT_EQ(e->healthPoint(), c.health);
        EXPECT_NEAR(e->speed, c.speed, 1e-5f);
        EXPECT_FLOAT_EQ(e->attackRange, c.reach);
    }
}

TEST_F(BattleRules, TheSpawnTickAndTheRushTakeTheWavesRatesTimesTheWavesBefore) {
    // Wave 3 of a stage of one mob kind and one boss kind: health rate 25 x 2 = 50, speed rate 60, so a
    // mob has 40 + 20 = 60 and speed 0.8, the boss 800 + 400 = 1200 and speed 0.88. One rush of three mobs
    // and a boss comes at the second kill.
    StageRow& row = ShortStage(3, 30);
    for (ValuePair& m : row.mobs) m.Set(3000, m.second.GetValue());
    for (ValuePair& b : row.boss) b.Set(3500, b.second.GetValue());
    const int hp[] = {0, 40, 25}, spd[] = {0, 0, 60};
    for (int w = 0; w < 3; ++w) {
        row.rateHp.SetAt(w, hp[w]);
        row.rateSpd.SetAt(w, spd[w]);
    }
    BattleRunConfig c;
    c.maxFrames = 60 * 14;
    bool rushSet = false;
    int lastKill = 0;
    std::map<int, float> speedOf;  // kind -> speed seen
    std::vector<uint32_t> killFrames;
    c.afterFrame = [&](GamePlay& play, int frame) {
        if (GClient* hero = GamePlay::Hero()) hero->SetHealthPoint(hero->healthPointMax());
        if (play.battleState == GameState::Ready && play.countOfEnemiesKilled() == 0) play.SetWave(3);
        if (!play.IsInBattleMode() || play.wave() != 3) return true;
        if (!rushSet && play.countMaxMob > 0) {
            play.rushEvents = {{2, 3, 1}};
            rushSet = true;
        }
        for (GEnemy* e : play.enemies) speedOf[e->Kind()] = e->speed;
        // One mob of the ticks killed every half second, never one of the rush.
        if (rushSet && killFrames.size() < 3 && frame - lastKill >= 30)
            for (GEnemy* e : play.enemies)
                if (!e->isRushEnemy() && e->healthPoint() > 0) {
                    int64_t d = e->healthPointMax();
                    e->SetDamage(nullptr, d);
                    killFrames.push_back(static_cast<uint32_t>(frame));
                    lastKill = frame;
                    break;
                }
        return true;
    };
    const BattleRunResult r = Run(c);
    ASSERT_TRUE(rushSet);
    ASSERT_EQ(killFrames.size(), 3u);

    std::vector<int> rushKinds;
    uint32_t firstRush = 0;
    for (const BattleLogRecord& rec : r.log)
        if (rec.kind == BattleEvent::Queued && rec.b == 1) {
            if (rushKinds.empty()) firstRush = rec.frame;
            rushKinds.push_back(rec.a);
        }
    EXPECT_EQ(rushKinds, (std::vector<int>{3000, 3000, 3000, 3500}));
    std::vector<uint32_t> kills = FramesOf(r.log, BattleEvent::Kill);
    ASSERT_GE(kills.size(), 2u);
    EXPECT_EQ(firstRush, kills[1]) << "the rush starts with the kill that reaches its threshold";

    int mobs = 0, bosses = 0;
    for (const BattleLogRecord& rec : r.log) {
        if (rec.kind != BattleEvent::Spawn) continue;
        if (rec.b == 3000) {
            ++mobs;
            EXPECT_EQ(rec.c, 60);
        } else {
            ++bosses;
            EXPECT_EQ(rec.b, 3500);
            EXPECT_EQ(rec.c, 1200);
        }
    }
    EXPECT_GT(mobs, 3);
    EXPECT_EQ(bosses, 1);
    EXPECT_NEAR(speedOf[3000], 0.8f, 1e-5f);
    EXPECT_NEAR(speedOf[3500], 0.88f, 1e-5f);
}

TEST_F(BattleRules, AKillHealsByChanceAndRateAndSendsSoulFromItsRange) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    GPlayer* hero = GPlayer::instance;
    hero->SetWorldPosition({0, 0, 0});
    struct Case {
        int healChance;
        float healRate;
        int soulSpeed;
        float range;
    };
    const Case cases[] = {{100, 10, 0, 1.2f}, {0, 10, 50, 1.8f}, {100, 4, 25, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.healChance * 100 + c.soulSpeed);
        PlayerValues::abilityValues[5011].SetValue(c.healChance);
        PlayerValues::abilityValues[5007].SetValue(c.soulSpeed);
        PlayerValues::killHealRate = c.healRate;
        const int max = hero->healthPointMax();
        hero->SetHealthPoint(max / 2);
        const size_t before = play->itemDrops.size();
        Kill(SpawnEnemy(3000, {3, 3, 0}));
        // A rate of the maximum, rounded to even.
        const int healed = c.healChance > 0 ? static_cast<int>(std::nearbyint(max * c.healRate * 0.01)) : 0;
        EXPECT_EQ(hero->healthPoint(), max / 2 + healed);
        ASSERT_EQ(play->itemDrops.size(), before + 1);
        EXPECT_NEAR(play->itemDrops.back()->gainRange, c.range, 1e-5f);
    }
}

TEST_F(BattleRules, ABossKillCountsForTheBossQuestAndMissionAMobForTheOthers) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    struct Case {
        int kind, quest, mission, otherQuest, otherMission;
    };
    for (const Case& c : {Case{3500, 1303, 1605, 1302, 1604}, Case{3000, 1302, 1604, 1303, 1605}}) {
        SCOPED_TRACE(c.kind);
        PlayerDataAccess& player = PlayerData();
        auto quest = [&](int id) { return player.questProgress().GetAt(DailyQuestTable::SlotOf(id)); };
        auto mission = [&](int id) {
            return player.missionProgress().GetAt(id - MissionBook::kFirstMission);
        };
        const int q = quest(c.quest), m = mission(c.mission), oq = quest(c.otherQuest),
                  om = mission(c.otherMission);
        Kill(SpawnEnemy(c.kind, {3, 3, 0}));
        EXPECT_EQ(quest(c.quest), q + 1);
        EXPECT_EQ(mission(c.mission), m + 1);
        EXPECT_EQ(quest(c.otherQuest), oq);
        EXPECT_EQ(mission(c.otherMission), om);
    }
}

TEST_F(BattleRules, AnArtifactDropsAsTheObjectOfItsRarityAndOnlyAfterStageTwenty) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    EnemyInfo& info = EnemyTable::GetInstance().GetEnemyInfo(3000);
    info.DropArtifact00 = 0;
    info.DropArtifact01 = 100;
    auto artifactDrops = [&] {
        std::vector<GItemDrop*> drops;
        for (GItemDrop* d : play->itemDrops)
            if (d->Kind() >= 1090 && d->Kind() <= 1093) drops.push_back(d);
        return drops;
    };
    PlayerValues::selectedStage.SetAt(0, 20);
    Kill(SpawnEnemy(3000, {3, 3, 0}));
    EXPECT_TRUE(artifactDrops().empty()) << "stage 20 drops none";
    PlayerValues::selectedStage.SetAt(0, 21);
    for (int i = 0; i < 12; ++i) Kill(SpawnEnemy(3000, {3, 3, 0}));
    const auto drops = artifactDrops();
    ASSERT_EQ(drops.size(), 12u);
    std::set<int> rarities;
    for (GItemDrop* d : drops) {
        const ArtifactRow* row = ArtifactTable::GetInstance().GetRow(d->Idnr());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(d->Kind(), 1090 + row->GetRare()) << "artifact " << d->Idnr();
        rarities.insert(row->GetRare());
    }
    EXPECT_GE(rarities.size(), 2u) << "the draws should show more than one rarity";
}

TEST_F(BattleRules, AnIdleEnemyMovesAgainAfterItsCooldownAndThreeSeconds) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    GPlayer* hero = GPlayer::instance;
    hero->SetWorldPosition({0, 0, 0});
    GEnemy* e = SpawnEnemy(3000, {0.1f, 0, 0});  // within its 0.3 reach: idles at the hero
    std::vector<int> moves;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        H().Step();
        hero->SetHealthPoint(hero->healthPointMax());
        if (e->currState() == ActorState::Move) moves.push_back(frame);
    }
    // The first frame (its set-up) aside, one frame of moving each 0.1 + 3 s.
    std::erase_if(moves, [](int f) { return f < 2; });
    ASSERT_GE(moves.size(), 2u);
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_NEAR(moves[i] - moves[i - 1], 186, 2);
}

TEST_F(BattleRules, ARangedEnemyFiresTwiceByItsDoubleFireChance) {
    for (int chance : {100, 0}) {
        SCOPED_TRACE(chance);
        GamePlay* play = Wave();
        ASSERT_NE(play, nullptr);
        GPlayer* hero = GPlayer::instance;
        hero->SetWorldPosition({0, -2, 0});
        GEnemy* shooter = SpawnEnemy(3002, {0, 0.5f, 0});
        shooter->m_attackDoubleFireProb = chance;
        std::set<const GProjectile*> shots;
        // The first attack comes after the 2.5 s cooldown; the next 2.5 s later.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            H().Step();
            for (const PooledObject& p : play->PooledObjects())
                if (engine::Node* n = p.sceneObject.Get())
                    if (auto* shot = n->GetComponent<GProjectile>(); shot && n->ActiveSelf())
                        shots.insert(shot);
        }
        EXPECT_EQ(shots.size(), chance > 0 ? 2u : 1u);
        Fresh();
    }
}

TEST_F(BattleRules, TheCameraClosesAFifthOfTheGapPerSecondOfFrameTime) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    engine::Node* cam = play->m_camera2d->GetNode();
    GPlayer::instance->SetWorldPosition({0.4f, 0.3f, 0});
    H().StepSeconds(20);  // settled where it follows the hero to
    const engine::Vec3 target = cam->Position();
    cam->SetPosition({target.x - 1, target.y + 0.5f, target.z});
    H().Step();
    const float k = World().GetTime().smoothDeltaTime * 5;
    EXPECT_NEAR(cam->Position().x, target.x - 1 + 1 * k, 1e-4f);
    EXPECT_NEAR(cam->Position().y, target.y + 0.5f - 0.5f * k, 1e-4f);
}

}  // namespace
}  // namespace tz::test
