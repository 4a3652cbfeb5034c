// A whole seeded battle with one ability weapon of each of the eleven kinds against a stage with laser
// enemies: every kind's signature ability keeps its cycle (cooldown, then active for its keep time and a
// tenth, then cooldown again), the lasers aim and fire, the stage reaches its result, and the same seeds
// replay to the same hash.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "battle/BattleFixture.h"
#include "battle/GEnemyLaser.h"
#include "battle/GPlayer.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/StageTable.h"

namespace tz::test {
namespace {

using BattleDepth = BattleFixture;

// The first weapon with an ability of each kind, in weapon-kind order.
const std::vector<int> kAbilityWeapons = {2300, 2310, 2320, 2330, 2340, 2350, 2360, 2370, 2380, 2390, 2400};

struct KindTimeline {
    WeaponType kind;
    int row;  // the ability row holding its times
};
const KindTimeline kKinds[] = {
    {WeaponType::Dagger, 5300},     {WeaponType::Staff, 5310},     {WeaponType::Bow, 5320},
    {WeaponType::GreatSword, 5330}, {WeaponType::Axe, 5340},       {WeaponType::Spear, 5350},
    {WeaponType::Scythe, 5360},     {WeaponType::Boomerang, 5370}, {WeaponType::Whip, 5380},
    {WeaponType::Sword, 5391},      {WeaponType::Shuriken, 5401},
};

// Stage 33 (lasers among its enemies) cut to two waves of 12.
StageRow& LaserStage() {
    StageRow& row = StageTable::GetInstance().GetStageRow(33);
    row.wave = 2;
    row.mobCnt = ProtectedIntArray(2);
    row.rateHp = ProtectedIntArray(2);
    row.rateSpd = ProtectedIntArray(2);
    for (int w = 0; w < 2; ++w) row.mobCnt.SetAt(w, 12);
    return row;
}

struct Observed {
    // Per kind: lengths in seconds of the cooldown phases and of the active phases seen.
    std::map<WeaponType, std::vector<float>> cooldowns, actives;
    int laserAims = 0;
    int lasersSpawned = 0;
};

BattleRunConfig DepthFight(uint64_t seed, Observed* seen) {
    BattleRunConfig c;
    c.stageId = 33;
    c.gameplaySeed = seed;
    c.maxFrames = 60 * 60 * 4;
    c.placedBlocks = [](int) {
        std::vector<PlacedBlock> blocks;
        for (int id : kAbilityWeapons) blocks.push_back({id, 0});
        return blocks;
    };
    c.chooseAbility = [](GamePlay&) { return 0; };  // no attack-speed ability: the base cooldowns hold
    if (!seen) return c;
    struct Phase {
        bool active = false;
        int since = -1;  // frame the current phase began, -1 before the fight
    };
    auto phases = std::make_shared<std::map<WeaponType, Phase>>();
    auto aiming = std::make_shared<std::map<const GEnemyLaser*, bool>>();
    auto wasBattle = std::make_shared<bool>(false);
    c.afterFrame = [=](GamePlay& play, int frame) {
        GPlayer* hero = GPlayer::instance;
        if (hero) hero->SetHealthPoint(hero->healthPointMax());
        const bool battle = play.IsInBattleMode();
        if (battle && !*wasBattle)
            for (const KindTimeline& k : kKinds) (*phases)[k.kind] = {false, frame - 1};
        *wasBattle = battle;
        if (!battle || !hero) return true;
        for (const KindTimeline& k : kKinds) {
            Phase& p = (*phases)[k.kind];
            const bool now = hero->isActivitySignatureAbility(k.kind);
            if (now == p.active) continue;
            (p.active ? seen->actives : seen->cooldowns)[k.kind].push_back((frame - p.since) / 60.0f);
            p = {now, frame};
        }
        for (GEnemy* e : play.enemies)
            if (auto* laser = dynamic_cast<GEnemyLaser*>(e)) {
                bool& was = (*aiming)[laser];
                const bool is = laser->laserState == LaserState::Aiming;
                if (is && !was) ++seen->laserAims;
                was = is;
            }
        return true;
    };
    return c;
}

TEST_F(BattleDepth, EveryKindKeepsItsSignatureCycleAgainstLaserEnemiesAndTheFightReplays) {
    LaserStage();
    Observed seen;
    const BattleRunResult r = Run(DepthFight(21, &seen));
    ASSERT_TRUE(r.ended) << "the stage reaches its result";
    EXPECT_TRUE(r.success) << "eleven ability weapons clear two short waves";

    // The timelines, one row per kind: every cooldown and active phase seen has the table's length.
    const float frame = 1 / 60.0f;
    for (const KindTimeline& k : kKinds) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        const StatTableRow& row = AbilityTable::GetInstance().GetRow(k.row);
        ASSERT_FALSE(seen.cooldowns[k.kind].empty()) << "the kind became active";
        ASSERT_FALSE(seen.actives[k.kind].empty()) << "and went back to its cooldown";
        for (float c : seen.cooldowns[k.kind]) EXPECT_NEAR(c, row.cooltime, 1.5f * frame);
        for (float a : seen.actives[k.kind]) EXPECT_NEAR(a, row.keeptime + 0.1f, 1.5f * frame);
    }
    int lasers = 0;
    for (const BattleLogRecord& rec : r.log)
        if (rec.kind == BattleEvent::Spawn && (rec.b == 3012 || rec.b == 3040)) ++lasers;
    EXPECT_GT(lasers, 0);
    EXPECT_GT(seen.laserAims, 0);

    // The same seeds give the same fight; another seed another.
    Fresh();
    LaserStage();
    const BattleRunResult again = Run(DepthFight(21, nullptr));
    EXPECT_EQ(again.hash, r.hash);
    EXPECT_EQ(again.frames, r.frames);
    Fresh();
    LaserStage();
    EXPECT_NE(Run(DepthFight(22, nullptr)).hash, r.hash);
}

}  // namespace
}  // namespace tz::test
