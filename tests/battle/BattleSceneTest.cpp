// The battle scene as the lobby reaches it: loaded through the fade, laid out, and in the board phase.
#include "battle/BattleFixture.h"
#include "battle/GPlayer.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "frame/AutoFade.h"

namespace tz::test {
namespace {

using BattleScene = BattleFixture;

// Starts from the lobby and goes through the fade, where the other tests here load the battle
// directly, so the scene change itself is under test.
TEST_F(BattleScene, TheLobbysStartLoadsTheBattleIntoItsBoardPhase) {
    ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
    AutoFade::LoadLevel("GamePlay", 0.1f, 0.1f, engine::Color{0, 0, 0, 1}, false);
    // The fade spreads the load over several steps, so the controller can still be null at first;
    // it is tested before its stage data is read.
    ASSERT_TRUE(H().StepUntil([&] { return GamePlay::get() && GamePlay::get()->stageData; }, 600));
    GamePlay* play = GamePlay::get();
    EXPECT_EQ(ActiveScene(), "GamePlay");
    EXPECT_EQ(play->battleState, GameState::Ready);
    EXPECT_TRUE(GameDefine::Define::isAppReady);
    ASSERT_NE(play->gameArea, nullptr);
    EXPECT_EQ(play->renlines.size(), 4u);
    ASSERT_NE(GPlayer::instance, nullptr);
    EXPECT_FALSE(GPlayer::instance->GetNode()->ActiveSelf()) << "the hero waits off the board";
    // The landscape sits at the origin, scaled 1.3 with a flat z.
    const engine::Node* landscape = play->gameArea->GetNode();
    EXPECT_EQ(landscape->LocalScale(), (engine::Vec3{1.3f, 1.3f, 0}));
    // These positions are fixed, so registering another scene ahead of either one shifts the list
    // and fails here.
    EXPECT_EQ(World().BuildList()[2], "GameLobby");
    EXPECT_EQ(World().BuildList()[3], "GamePlay");
}

TEST_F(BattleScene, LayerMatrixLetsOnlyTheFightingPairsMeet) {
    ASSERT_TRUE(World().LoadSceneNow("GamePlay"));
    engine::Physics& physics = engine::Physics::Of(World());
    const auto& layers = World().Layers();
    struct Case {
        const char* a;
        const char* b;
        bool meet;
    };
    // Bullets meet the opposing side alone: an enemy's bullet meets both Player and Shield, while
    // the player's passes Player, Shield and Landscape.
    const Case cases[] = {
        {"PlayerBullet", "Enemy", true},   {"PlayerBullet", "Player", false},
        {"PlayerBullet", "Shield", false}, {"PlayerBullet", "Landscape", false},
        {"EnemyBullet", "Player", true},   {"EnemyBullet", "Shield", true},
        {"EnemyBullet", "Enemy", false},   {"Enemy", "Player", true},
        {"Enemy", "Shield", true},         {"Enemy", "Enemy", false},
        {"Landscape", "Player", false},    {"Item", "Player", false},
    };
    // A wrong pair doesn't stop the loop, so one run names each mismatch by its two layers.
    for (const Case& c : cases)
        EXPECT_EQ(physics.LayersCollide(layers.IndexOf(c.a), layers.IndexOf(c.b)), c.meet)
            << c.a << " / " << c.b;
}

}  // namespace
}  // namespace tz::test

namespace tz::test {
namespace {

TEST_F(BattleScene, ControllerFrameRunsItsStepsInTheWrittenOrder) {
    std::vector<std::string> steps;
    GamePlay::frameTrace = [&](const char* step) { steps.emplace_back(step); };
    GamePlay* play = EnterQuietBattle();
    ASSERT_NE(play, nullptr);
    play->isStageEnded = false;
    SpawnEnemy(3000, {3, 3, 0});
    // Whatever the hook recorded during set-up is dropped, leaving just the one frame stepped
    // next.
    steps.clear();
    H().Step();
    GamePlay::frameTrace = nullptr;
    // Compares order and count together: a step that is missing, repeated or newly traced fails
    // just as a swapped pair does.
    EXPECT_EQ(steps, (std::vector<std::string>{"camera", "clamp", "soul", "spawn", "timer", "appear"}));
}

}  // namespace
}  // namespace tz::test
