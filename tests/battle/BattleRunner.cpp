#include "battle/BattleRunner.h"

#include <algorithm>
#include <string>

#include "battle/BattleLink.h"
#include "battle/BattleScene.h"
#include "battle/GBlock.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/Config.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "frame/GameScenes.h"

namespace tz::test {
namespace {

// The screens' part: the ready screen's start after its 0.1 s, the ability choice taken at once.
class RunnerLink : public BattleLink {
  public:
    RunnerLink(const BattleRunConfig& c, BattleRunResult& r) : config(c), result(r) {}
    void ShowReady(GBlockBoard*) override { readyShown = true; }
    void ShowResult(bool) override { ++result.results; }
    void EnableWarningTimeoutWindow(float) override { ++result.warnings; }
    bool ShowSelectAbility() override {
        GamePlay* play = GamePlay::get();
        if (play && config.chooseAbility)
            if (int id = config.chooseAbility(*play)) play->ApplyAbility(id);
        return false;
    }

    const BattleRunConfig& config;
    BattleRunResult& result;
    bool readyShown = false;
};

void StartWave(GamePlay& play, const BattleRunConfig& config) {
    play.ClearAllEnemies();
    std::vector<GBlock*> blocks;
    if (config.placedBlocks) {
        for (const PlacedBlock& b : config.placedBlocks(play.wave())) {
            engine::Node* n =
                play.CreateObjectOfPool("Prefabs/01 Block/" + std::to_string(b.weaponId), nullptr);
            GBlock* block = n ? n->GetComponent<GBlock>() : nullptr;
            if (!block) continue;
            block->SetRank(b.rank);
            blocks.push_back(block);
        }
    }
    play.SetBattleWeapons(blocks);
    // The board's blocks stay on the board; the hero carries copies of its own.
    for (GBlock* b : blocks) b->GetNode()->SetActive(false);
    play.SetGameState(GameState::Battle);
}

}  // namespace

bool PrepareBattleWorld(engine::World& world, const char* resourceRoot, const char* configFile) {
    if (!engine::Config::Global().LoadFile(configFile)) return false;
    world.GetResources().SetRoot(resourceRoot);
    if (!world.GetResources().Exists("Data/StageTable")) return false;
    RegisterMainRoadScenes(world);
    RegisterBattleScene(world);
    return true;
}

BattleRunResult RunBattle(engine::World& world, const BattleRunConfig& config) {
    if (std::find(world.BuildList().begin(), world.BuildList().end(), "GamePlay") == world.BuildList().end())
        RegisterBattleScene(world);
    // Counters that run across the whole process start as in a fresh one, so a replay compares alike.
    GBlock::s_nextIdnr = 7000;
    GameBasic::_genIdnr = 1000;
    // A previous battle ends paused on its result screen.
    GameDefine::Define::isPause = false;
    GameDefine::Define::isAppReady = false;
    engine::Random::Gameplay().Seed(config.gameplaySeed);
    engine::Random::Cosmetic().Seed(config.cosmeticSeed);
    PlayerValues::selectedStage.SetAt(0, config.stageId);
    PlayerValues::selectedStage.SetAt(1, config.stageId);

    BattleRunResult result;
    RunnerLink link(config, result);
    if (!config.screens) BattleLink::Install(&link);
    world.LoadSceneNow("GamePlay");
    float readyFor = 0;
    for (int frame = 0; frame < config.maxFrames; ++frame) {
        GamePlay* play = GamePlay::get();
        if (!play) break;
        if (play->battleState == GameState::Ready && link.readyShown) {
            readyFor += config.dt;
            if (readyFor >= 0.1f) {
                link.readyShown = false;
                readyFor = 0;
                StartWave(*play, config);
            }
        }
        if (config.touches) config.touches(frame, world.GetInput());
        world.Step(config.dt);
        // The start-up of the scene may draw for the day's reset, which only a new day does: the fight's
        // own draws start from the seeds.
        if (frame == 0) {
            engine::Random::Gameplay().Seed(config.gameplaySeed);
            engine::Random::Cosmetic().Seed(config.cosmeticSeed);
            // Set after the start, which reads the option from the stored settings.
            GameDefine::Define::enablePowerSaving = config.effects ? 0 : 1;
        }
        ++result.frames;
        if (play->battleState == GameState::Result && !result.ended) {
            result.ended = true;
            result.success = play->isSuccessResult;
            result.resultFrame = frame;
        }
        if (config.afterFrame && !config.afterFrame(*play, frame)) break;
        if (result.ended) break;
    }
    if (GamePlay* play = GamePlay::get()) {
        result.log = play->battleLog.Records();
        result.hash = play->battleLog.Hash();
    }
    if (!config.screens) BattleLink::Install(nullptr);
    GameDefine::Define::enablePowerSaving = 0;
    return result;
}

}  // namespace tz::test
