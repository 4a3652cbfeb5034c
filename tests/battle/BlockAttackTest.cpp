#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/GBlock.h"
#include "battle/GProjectile.h"
#include "battle/HeroFixture.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponInfo.h"
#include "platform/engine/Random.h"

namespace tz::test {
namespace {

// The hero at the origin carrying one block, with a fixed formation around it: one enemy to the right
// (the nearest), one above, one below, one to the left and one on the upper-right diagonal.
class BlockAttackTest : public HeroFixture {
  protected:
    enum Spot { Right, Up, Down, Left, Diagonal };

    void Formation() {
        const engine::Vec3 spots[] = {
            {1.5f, 0.44f, 0}, {0, 2.4f, 0}, {0, -1.8f, 0}, {-1.8f, 0.2f, 0}, {1.3f, 1.74f, 0}};
        for (engine::Vec3 at : spots) formation.push_back(MakeEnemy(at));
    }

    std::vector<GEnemy*> formation;
};

struct KindCase {
    const char* kind;
    int weaponId;
    std::vector<engine::Vec2> directions;  // of the first attack, in firing order; empty: toward the nearest
    std::vector<int> victims;              // spots hit within two seconds
};

TEST_F(BlockAttackTest, EachWeaponKindAttacksTheFormationInItsOwnWay) {
    const float d = std::sqrt(0.5f);
    const std::vector<KindCase> cases = {
        {"Dagger", 2100, {}, {Right}},
        {"Staff", 2110, {}, {Right}},
        {"Bow", 2120, {}, {Right}},
        {"GreatSword", 2130, {}, {Right}},
        {"Axe", 2140, {}, {Right}},
        {"Spear", 2150, {}, {Right}},
        {"Scythe", 2160, {{0, 1}, {0, -1}}, {Up, Down}},
        {"Boomerang", 2170, {}, {Right}},
        {"Whip", 2180, {{-1, 0}, {1, 0}}, {Left, Right}},
        {"Sword", 2390, {}, {Right}},
        {"Shuriken", 2400, {{d, d}, {-d, d}, {-d, -d}, {d, -d}}, {Diagonal}},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.kind);
        for (GEnemy* e : formation) e->GetNode()->Destroy();
        formation.clear();
        play->enemies.clear();
        H().Step();
        StartFight({k.weaponId});
        ASSERT_EQ(hero->allWeapons().size(), 1u);
        GBlock* block = hero->allWeapons()[0];
        ASSERT_EQ(block->weaponData()->Id, k.weaponId);
        Formation();

        ASSERT_TRUE(H().StepUntil([&] { return !ShotsOf(block).empty(); }, 200)) << "no attack";
        if (k.kind == std::string("Whip")) H().StepSeconds(0.2f);  // the lash back comes 0.15 s later
        std::vector<GProjectile*> shots = ShotsOf(block);
        std::vector<engine::Vec2> expected = k.directions;
        if (expected.empty()) {
            // Targeted kinds aim from the block; the axe's chain shot from its jittered start point.
            const engine::Vec3 from = k.kind == std::string("Axe") ? shots.front()->GetNode()->Position()
                                                                   : block->GetNode()->Position();
            const engine::Vec3 toward = formation[Right]->GetNode()->Position() - from;
            expected = {toward.xy().Normalized()};
        }
        ASSERT_EQ(shots.size(), expected.size());
        for (const engine::Vec2& want : expected) {
            const bool found = std::any_of(shots.begin(), shots.end(), [&](GProjectile* s) {
                return (s->direction().xy() - want).Length() < 1e-4f;
            });
            EXPECT_TRUE(found) << "no shot toward (" << want.x << ", " << want.y << ")";
        }

        H().StepSeconds(2.0f);
        for (int spot = Right; spot <= Diagonal; ++spot) {
            const bool hit = formation[spot]->healthPoint() < formation[spot]->healthPointMax();
            const bool wanted = std::find(k.victims.begin(), k.victims.end(), spot) != k.victims.end();
            if (wanted) {
                EXPECT_TRUE(hit) << "spot " << spot << " was not hit";
            }
        }
    }
}

TEST_F(BlockAttackTest, AWhipAttackDrawsItsJitteredStartOnceForAllItsLashes) {
    StartFight({2180});
    GBlock* whip = hero->allWeapons()[0];
    // The lashes fly along x, so a shot's y is its start's. The stream as it stood before the attack's
    // frame gives the start: the block's spawn point plus the first two draws (x, then y).
    engine::Random before = engine::Random::Gameplay();
    ASSERT_TRUE(H().StepUntil(
        [&] {
            if (!ShotsOf(whip).empty()) return true;
            before = engine::Random::Gameplay();
            return false;
        },
        200));
    const float base = whip->GetProjectileSpawnPoint(false).y;
    before.Range(-0.2f, 0.2f);
    const float startY = base + before.Range(-0.2f, 0.2f);
    ASSERT_EQ(ShotsOf(whip).size(), 1u);
    EXPECT_FLOAT_EQ(ShotsOf(whip)[0]->GetNode()->Position().y, startY);
    H().StepSeconds(0.2f);
    const std::vector<GProjectile*> lashes = ShotsOf(whip);
    ASSERT_EQ(lashes.size(), 2u);
    for (GProjectile* lash : lashes) EXPECT_FLOAT_EQ(lash->GetNode()->Position().y, startY);
}

TEST_F(BlockAttackTest, AWhipAttackSoonerThanTheLashBackKeepsTheLashesOfTheOneBefore) {
    // An interval of 0.1 s, below the 0.15 s the lash back waits: each attack starts before the previous
    // one's lash back comes.
    const_cast<WeaponInfo*>(WeaponCatalog::Instance().GetWeaponInfo(2180))->spd = 0.1f;
    StartFight({2180});
    ASSERT_FLOAT_EQ(hero->allWeapons()[0]->attackCooldown(), 0.1f);
    // The first lash goes the way the hero faces; only the lash back reaches the enemy behind.
    const float behindX = hero->isLeftDirection() ? 1.8f : -1.8f;
    GEnemy* behind = MakeEnemy({behindX, 0.2f, 0}, 1000000);
    H().StepSeconds(1.0f);
    EXPECT_LT(behind->healthPoint(), behind->healthPointMax()) << "no lash back came";
}

TEST_F(BlockAttackTest, ATargetedBlockWaitsForAnEnemyInRangeWhileTheScytheFiresRegardless) {
    StartFight({2100, 2160});
    GBlock* dagger = hero->allWeapons()[0];
    GBlock* scythe = hero->allWeapons()[1];
    MakeEnemy({4, 0, 0});  // beyond the dagger's 2.5
    H().StepSeconds(1.5f);
    EXPECT_TRUE(ShotsOf(dagger).empty());
    EXPECT_FALSE(ShotsOf(scythe).empty());
    // The dagger has not restarted its interval, so it fires in the first frame an enemy is in range.
    play->enemies.back()->GetNode()->SetPosition({2, 0.2f, 0});
    H().Step(2);
    EXPECT_FALSE(ShotsOf(dagger).empty());
}

TEST_F(BlockAttackTest, BlocksStopWhenTheHeroIsDeadOrTheFightIsOver) {
    StartFight({2160});
    GBlock* scythe = hero->allWeapons()[0];
    hero->SetHealthPoint(0);
    H().StepSeconds(1.5f);
    EXPECT_TRUE(ShotsOf(scythe).empty());
    hero->SetHealthPoint(10);
    play->battleState = GameState::Ready;
    H().StepSeconds(1.5f);
    EXPECT_TRUE(ShotsOf(scythe).empty());
}

}  // namespace
}  // namespace tz::test
