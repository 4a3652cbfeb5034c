// Target search against the wave's enemies, the game area's border, the hero clamp and spawn points.
#include "battle/BattleFixture.h"
#include "battle/GPlayer.h"
#include "platform/engine/Collider.h"

namespace tz::test {
namespace {

using TargetSearch = BattleFixture;

// Positions are measured from an enemy at the origin, so each coordinate is also a distance. The
// spawn order matters, because the expected lists and the tie between atRange and twin follow it.
TEST_F(TargetSearch, CandidatesByRangeAreaOrderAndOrigin) {
    GamePlay* play = EnterQuietBattle();
    ASSERT_NE(play, nullptr);
    const float edge = play->gameArea->GetBounds().Max().x;
    GEnemy* from = SpawnEnemy(3000, {0, 0, 0});
    GEnemy* atRange = SpawnEnemy(3000, {2, 0, 0});  // exactly at range 2
    GEnemy* twin = SpawnEnemy(3000, {0, 2, 0});     // the same distance, later in the list
    GEnemy* pastRange = SpawnEnemy(3000, {0, -2.001f, 0});
    GEnemy* onBorder = SpawnEnemy(3000, {edge, 0, 0});
    GEnemy* outside = SpawnEnemy(3000, {edge + 0.01f, 0, 0});
    ASSERT_TRUE(from && atRange && twin && pastRange && onBorder && outside);

    struct Case {
        const char* what;
        float range;
        GEnemy* nearest;
    };
    const Case cases[] = {
        {"below every enemy", 1.99f, nullptr},
        {"the range edge counts, the first of a tie wins", 2.0f, atRange},
        {"a border enemy counts", edge, atRange},
    };
    // The searching enemy is at distance 0 from itself and would win every case if it were not
    // skipped; the nullptr at 1.99 depends on that too.
    for (const Case& c : cases) EXPECT_EQ(play->FindNearestEnemyInRange(from, c.range), c.nearest) << c.what;

    // The list starts with a stale entry, so the exact comparison after the loop also shows that
    // the random search empties it before filling.
    std::vector<GEnemy*> scratch{outside};
    std::vector<GEnemy*> all;
    // With four candidates drawn evenly, 200 draws practically cannot miss one.
    for (int i = 0; i < 200; ++i) {
        GEnemy* e = play->FindRandomEnemyInRange(scratch, from, 100);
        ASSERT_NE(e, nullptr);
        if (std::find(all.begin(), all.end(), e) == all.end()) all.push_back(e);
    }
    EXPECT_EQ(scratch, (std::vector<GEnemy*>{atRange, twin, pastRange, onBorder}))
        << "origin and outside left out";
    EXPECT_EQ(all.size(), 4u);
    std::vector<GEnemy*> none;
    EXPECT_EQ(play->FindRandomEnemyInRange(none, from, 1), nullptr);

    // The near search appends without clearing and stops once the list is full after an append.
    std::vector<GObject*> list{from, from, from};
    play->FindNearEnemyInRange(list, from, 100, 3);
    // Three entries already meet the limit of 3, yet atRange becomes the fourth before the count
    // is tested, and twin is not reached.
    EXPECT_EQ(list, (std::vector<GObject*>{from, from, from, atRange}));
    list.clear();
    // Here the limit of 5 is not reached, so the range decides: 2.001 drops out.
    play->FindNearEnemyInRange(list, from, 2.0f, 5);
    EXPECT_EQ(list, (std::vector<GObject*>{atRange, twin}));
}

TEST_F(TargetSearch, HeroClampAndSpawnPointsStayInsideTheField) {
    GamePlay* play = EnterQuietBattle();
    ASSERT_NE(play, nullptr);
    GPlayer* hero = GPlayer::instance;
    ASSERT_NE(hero, nullptr);
    hero->SetWorldPosition({7, -9, 0});
    play->ClampPlayerToArea();
    // Each axis is clamped on its own: 7 comes down to 5 and -9 up to -5.
    EXPECT_EQ(hero->worldPosition(), (engine::Vec3{5, -5, 0}));

    const engine::Bounds area = play->gameArea->GetBounds();
    for (int i = 0; i < 200; ++i) {
        const engine::Vec3 p = play->GetRandomSpawnPosition();
        EXPECT_GE(p.x, area.Min().x + 0.2f);
        EXPECT_LE(p.x, area.Max().x - 0.2f);
        EXPECT_GE(p.y, area.Min().y + 0.2f);
        EXPECT_LE(p.y, area.Max().y - 0.2f);
        EXPECT_EQ(p.z, 0);
    }
    // This comes last because the checks above need the area.
    play->gameArea = nullptr;
    EXPECT_EQ(play->GetRandomSpawnPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(play->IsPositionInGameArea({1e6f, 1e6f, 0})) << "no landscape: everywhere is inside";
}

}  // namespace
}  // namespace tz::test
