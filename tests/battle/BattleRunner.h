#pragma once
// A headless battle: loads the scene "GamePlay" for a stage with the two random streams seeded, steps it at
// a fixed dt with a scripted touch stream, and plays the screens' part by policies: which blocks stand on
// the board when a wave starts and which ability a level-up takes. Until the battle screens exist, a wave
// starts as the ready screen's start button would (clear the enemies, hand over the placed blocks, set
// Battle). Returns the event log, its hash, the result and the frame count.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/BattleLog.h"

namespace engine {
class Input;
class World;
}  // namespace engine
class GamePlay;

namespace tz::test {

struct PlacedBlock {
    int weaponId = 0;
    int rank = 0;
};

struct BattleRunConfig {
    int stageId = 1;
    uint64_t gameplaySeed = 1;
    uint64_t cosmeticSeed = 2;
    float dt = 1.0f / 60.0f;
    int maxFrames = 60 * 60 * 10;
    bool effects = true;  // false: power saving (no damage numbers)
    // Touches for a frame, queued before it is stepped.
    std::function<void(int frame, engine::Input&)> touches;
    // The blocks on the board when wave `wave` starts.
    std::function<std::vector<PlacedBlock>(int wave)> placedBlocks;
    // The ability a level-up takes; 0 takes none.
    std::function<int(GamePlay&)> chooseAbility;
    // Called after every frame (test probes); returning false stops the run.
    std::function<bool(GamePlay&, int frame)> afterFrame;
};

struct BattleRunResult {
    std::vector<BattleLogRecord> log;
    uint64_t hash = 0;
    bool ended = false;    // the result state was reached
    bool success = false;  // the stage was won
    int frames = 0;
    int resultFrame = -1;  // battle frame of the result state
    int warnings = 0;      // time-out notices opened
    int results = 0;       // result screens opened
};

// Readies a world outside the test fixtures (benchmarks): the configuration the resources were packed
// with, the resource root, the main road's scenes and the battle scene. False when either is missing.
bool PrepareBattleWorld(engine::World& world, const char* resourceRoot, const char* configFile);

// The world must have the game's resources, configuration and settings; the battle scene is registered
// here when it is not.
BattleRunResult RunBattle(engine::World& world, const BattleRunConfig& config);

}  // namespace tz::test
