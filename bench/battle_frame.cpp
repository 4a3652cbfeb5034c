// One whole battle frame: the hero, 100 enemies chasing it, 200 hero shots in flight (piercing, so they
// keep flying through the crowd), their contacts, the pools, the gauges; mean time per frame and the heap
// allocations of a warm frame (goal: 0). The shots land some thousand hits a second, far more than a
// fight does, so damage numbers are off (power saving: the fight itself is the same) or their pool would
// still be growing; BM_BattleFrameWithNumbers shows that cost.
//   BM_BattleFrame  World::Step of the battle scene
//   BM_BareTrees    the least any engine must do for these contacts: enemies and shots in two
//                   b2DynamicTrees, every proxy moved each frame, each shot's box queried against the
//                   enemy tree
// The ratio BM_BattleFrame / BM_BareTrees is printed at the end (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <box2d/b2_dynamic_tree.h>
#include "AllocationCounter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "BattleField.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {
double g_frameNs = 0, g_bareNs = 0, g_abilitiesNs = 0;
}  // namespace

namespace {

void RunField(benchmark::State& state, bool numbers, bool abilities = false) {
    BattleField field;
    if (!field.Set(abilities)) {
        state.SkipWithError("the battle scene did not come up (build tz_resources)");
        return;
    }
    // After the scene's start, which reads the option from the stored settings.
    GameDefine::Define::enablePowerSaving = numbers ? 0 : 1;
    // Warm: pools, scratch and logs at working size; with abilities every kind has cycled once (the longest
    // cooldown and keep time are 12 s and 6 s).
    for (int i = 0, warm = abilities ? 60 * 20 : 300; i < warm; ++i) field.Frame();
    const long allocs = g_allocs;
    for (auto _ : state) field.Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs), benchmark::Counter::kAvgIterations);
    state.counters["enemies"] = static_cast<double>(field.play->enemies.size());
    GameDefine::Define::enablePowerSaving = 0;
}

void BM_BattleFrame(benchmark::State& state) {
    RunField(state, false);
}
void BM_BattleFrameWithNumbers(benchmark::State& state) {
    RunField(state, true);
}
void BM_BattleFrameWithAbilities(benchmark::State& state) {
    RunField(state, false, true);
}

struct Bare {
    std::vector<engine::Vec2> pos, vel;
    b2DynamicTree enemies, shots;
    std::vector<int32> enemyProxy, shotProxy;
    int hits = 0;

    static b2AABB Box(engine::Vec2 p, float r) {
        b2AABB a;
        a.lowerBound.Set(p.x - r, p.y - r);
        a.upperBound.Set(p.x + r, p.y + r);
        return a;
    }
    bool QueryCallback(int32) {
        ++hits;
        return true;
    }
    Bare() {
        for (int i = 0; i < kEnemies; ++i) {
            const float a = static_cast<float>(i) * 0.0628f * 4;
            pos.push_back({std::cos(a) * (2 + i % 4), std::sin(a) * (2 + i % 4)});
            vel.push_back({-pos.back().x * 0.1f, -pos.back().y * 0.1f});
            enemyProxy.push_back(enemies.CreateProxy(Box(pos.back(), 0.3f), nullptr));
        }
        for (int i = 0; i < kShots; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / kShots;
            pos.push_back({0, 0});
            vel.push_back({std::cos(a) * 12, std::sin(a) * 12});
            shotProxy.push_back(shots.CreateProxy(Box(pos.back(), 0.15f), nullptr));
        }
    }
    void Frame() {
        for (size_t i = 0; i < pos.size(); ++i) {
            pos[i] += vel[i] * kDt;
            if (i >= static_cast<size_t>(kEnemies) && (std::abs(pos[i].x) > 5 || std::abs(pos[i].y) > 5))
                pos[i] = {0, 0};
        }
        for (int i = 0; i < kEnemies; ++i)
            enemies.MoveProxy(enemyProxy[static_cast<size_t>(i)], Box(pos[static_cast<size_t>(i)], 0.3f),
                              {0, 0});
        for (int i = 0; i < kShots; ++i) {
            const engine::Vec2 p = pos[static_cast<size_t>(kEnemies + i)];
            shots.MoveProxy(shotProxy[static_cast<size_t>(i)], Box(p, 0.15f), {0, 0});
            enemies.Query(this, Box(p, 0.15f));
        }
    }
};

void BM_BareTrees(benchmark::State& state) {
    Bare bare;
    for (int i = 0; i < 300; ++i) bare.Frame();
    for (auto _ : state) bare.Frame();
    benchmark::DoNotOptimize(bare.hits);
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameWithNumbers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameWithAbilities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTrees)->Unit(benchmark::kMicrosecond);

// The ratio of the two, printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.benchmark_name() == "BM_BattleFrame") g_frameNs = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_BattleFrameWithAbilities") g_abilitiesNs = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("BM_BareTrees") == 0) g_bareNs = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (g_frameNs > 0 && g_bareNs > 0)
            std::printf("battle frame / bare trees: %.2f (goal: at most 1.5)\n", g_frameNs / g_bareNs);
        if (g_abilitiesNs > 0 && g_bareNs > 0)
            std::printf("battle frame with abilities / bare trees: %.2f\n", g_abilitiesNs / g_bareNs);
    }
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
