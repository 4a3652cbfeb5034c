// A whole seeded 3-wave stage, headless at a fixed 60 steps a second, through the tests' battle runner:
// frames per second and the multiple of real time the game runs at (goal: at least 500).
#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/BattleRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

void BM_SeededStage(benchmark::State& state) {
    engine::SetLogLevel(engine::LogLevel::Error);
    double frames = 0, seconds = 0, wall = 0;
    bool won = true;
    for (auto _ : state) {
        engine::World world;
        if (!tz::test::PrepareBattleWorld(world, TZ_TEST_RESOURCE_ROOT, TZ_CONFIG_FILE)) {
            state.SkipWithError("no packed resources");
            return;
        }
        tz::test::BattleRunConfig c;
        c.stageId = 1;
        c.gameplaySeed = 21;
        c.maxFrames = 60 * 300;
        c.placedBlocks = [](int) {
            return std::vector<tz::test::PlacedBlock>{{2100, 2}, {2110, 2}, {2120, 2}, {2130, 2}, {2140, 2}};
        };
        c.chooseAbility = [](GamePlay&) { return 5001; };
        const auto start = std::chrono::steady_clock::now();
        const tz::test::BattleRunResult r = tz::test::RunBattle(world, c);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += r.frames;
        seconds += r.frames * c.dt;
        won = won && r.success;
    }
    state.counters["frames/s"] = frames / wall;
    state.counters["x real time"] = seconds / wall;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_SeededStage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
