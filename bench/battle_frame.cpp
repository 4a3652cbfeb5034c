// One whole battle frame at crowds of 50 to 800 enemies: the hero, the enemies chasing it, twice as many
// hero shots in flight (piercing, so they keep flying through the crowd), their contacts, the pools, the
// gauges; time per frame and the heap allocations of a warm frame (goal: 0).
//   BM_BattleFrame             World::Step of the battle scene, damage numbers off (power saving)
//   BM_BattleFrameWithNumbers  the same with damage numbers, as the game plays (goal: at most 1.3 times)
//   BM_LeanFrame               the same work written lean, through flat arrays: the enemies chase the hero
//                              keeping apart by the separation rule, the shots move, one dynamic tree of the
//                              enemies finds their contacts, each new contact applies its damage and counts
// Both frames start from the same crowd and are warmed the same number of frames, so the crowd has the
// same shape in both: "hits/frame" shows it. The ratios to the lean frame are printed at the end, from the
// medians when the run has repetitions (goal: BM_BattleFrame at most 3 times, at 100 and at 800 enemies).
#include <benchmark/benchmark.h>

#include <box2d/b2_dynamic_tree.h>
#include "AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "BattleField.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

// Long enough for the crowd to close in on the hero and settle.
constexpr int kWarmFrames = 600;

void RunField(benchmark::State& state, bool numbers, bool abilities = false) {
    BattleField field;
    if (!field.Set(abilities, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the battle scene did not come up (build tz_resources)");
        return;
    }
    // After the scene's start, which reads the option from the stored settings.
    GameDefine::Define::enablePowerSaving = numbers ? 0 : 1;
    // Warm: pools, scratch and logs at working size; with abilities every kind has cycled once (the longest
    // cooldown and keep time are 12 s and 6 s).
    for (int i = 0, warm = abilities ? 60 * 20 : kWarmFrames; i < warm; ++i) field.Frame();
    const long allocs = g_allocs;
    const size_t hits = field.play->battleLog.Count(BattleEvent::Hit);
    for (auto _ : state) field.Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs), benchmark::Counter::kAvgIterations);
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(field.play->battleLog.Count(BattleEvent::Hit) - hits),
                           benchmark::Counter::kAvgIterations);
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

// The lean frame: the same crowd and shots as BattleField, the same rules, nothing else. The sizes and
// speeds are those of the benchmark's enemy (m3000) and shot (ShotDagger01).
struct Lean {
    static constexpr float kEnemyRadius = 0.3f, kShotRadius = 0.15f;
    static constexpr float kEnemySpeed = 0.5f, kReach = 0.3f, kShotSpeed = 12;
    static constexpr float kSeparation = BalanceFormulas::enemySeparationRadius;

    std::vector<engine::Vec2> enemy, shot, heading;
    std::vector<int64_t> health;
    std::vector<int32> proxy;
    std::vector<std::vector<int32>> hitOf;  // the enemies each shot met in its flight
    b2DynamicTree tree;
    long hits = 0;
    // The separation grid: enemies binned by where they stood when the frame began, cells one radius wide.
    float minX = 0, minY = 0;
    int cols = 0, rows = 0;
    std::vector<int> cellStart, cellOf, order;
    // One shot's query.
    int32 querying = 0;

    static b2AABB Box(engine::Vec2 p, float r) {
        b2AABB a;
        a.lowerBound.Set(p.x - r, p.y - r);
        a.upperBound.Set(p.x + r, p.y + r);
        return a;
    }
    explicit Lean(int enemies) {
        for (int i = 0; i < enemies; ++i) {
            enemy.push_back(CrowdStart(i));
            health.push_back(1000000);
            proxy.push_back(tree.CreateProxy(Box(enemy.back(), kEnemyRadius),
                                             reinterpret_cast<void*>(static_cast<intptr_t>(i))));
        }
        for (int i = 0; i < 2 * enemies; ++i) {
            shot.push_back({0, 0});
            heading.push_back(ShotDirection(i, 2 * enemies));
            hitOf.emplace_back().reserve(128);
        }
        cellOf.resize(enemy.size());
        order.resize(enemy.size());
    }
    void Bin() {
        float maxX = enemy[0].x, maxY = enemy[0].y;
        minX = maxX;
        minY = maxY;
        for (engine::Vec2 p : enemy) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        cols = static_cast<int>((maxX - minX) / kSeparation) + 1;
        rows = static_cast<int>((maxY - minY) / kSeparation) + 1;
        cellStart.assign(static_cast<size_t>(cols * rows + 1), 0);
        for (size_t i = 0; i < enemy.size(); ++i) {
            cellOf[i] = static_cast<int>((enemy[i].x - minX) / kSeparation) +
                        static_cast<int>((enemy[i].y - minY) / kSeparation) * cols;
            ++cellStart[static_cast<size_t>(cellOf[i]) + 1];
        }
        for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
        std::vector<int>& fill = cellOf;  // each enemy's cell becomes its place in `order`
        std::vector<int> next(cellStart.begin(), cellStart.end() - 1);
        for (size_t i = 0; i < enemy.size(); ++i)
            order[static_cast<size_t>(next[static_cast<size_t>(fill[i])]++)] = static_cast<int>(i);
    }
    // Within a radius of each other, enemies push apart, harder the closer they stand.
    engine::Vec2 Separation(size_t self) const {
        const engine::Vec2 me = enemy[self];
        const int cx = static_cast<int>((me.x - minX) / kSeparation),
                  cy = static_cast<int>((me.y - minY) / kSeparation);
        engine::Vec2 sum;
        for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, rows - 1); ++y)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, cols - 1); ++x) {
                const size_t c = static_cast<size_t>(x + y * cols);
                for (int k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                    const size_t o = static_cast<size_t>(order[static_cast<size_t>(k)]);
                    const engine::Vec2 e = me - enemy[o];
                    const float l2 = e.x * e.x + e.y * e.y;
                    if (o == self || l2 >= kSeparation * kSeparation || l2 <= 1e-6f) continue;
                    const float l = std::sqrt(l2);
                    sum += e * ((kSeparation - l) / (kSeparation * l));
                }
            }
        return sum;
    }
    bool QueryCallback(int32 node) {
        const auto e = static_cast<int32>(reinterpret_cast<intptr_t>(tree.GetUserData(node)));
        const size_t s = static_cast<size_t>(querying);
        const engine::Vec2 d = shot[s] - enemy[static_cast<size_t>(e)];
        const float r = kEnemyRadius + kShotRadius;
        if (d.x * d.x + d.y * d.y > r * r) return true;
        std::vector<int32>& met = hitOf[s];
        if (std::find(met.begin(), met.end(), e) != met.end()) return true;
        met.push_back(e);
        health[static_cast<size_t>(e)] -= 1;
        ++hits;
        return true;
    }
    void Frame() {
        // Contacts of the positions the last frame left, as the battle's fixed step finds them.
        for (size_t i = 0; i < enemy.size(); ++i)
            tree.MoveProxy(proxy[i], Box(enemy[i], kEnemyRadius), {0, 0});
        for (size_t s = 0; s < shot.size(); ++s) {
            querying = static_cast<int32>(s);
            tree.Query(this, Box(shot[s], kShotRadius));
        }
        // The enemies close in; one at the hero stands and strikes.
        Bin();
        for (size_t i = 0; i < enemy.size(); ++i) {
            engine::Vec2 d = -enemy[i];
            const float dist = d.Length();
            if (dist <= kReach) continue;
            engine::Vec2 v = d / dist + Separation(i);
            const float l = v.Length();
            if (l > 0.00001f) enemy[i] += v * (kEnemySpeed * kDt / l);
        }
        for (size_t s = 0; s < shot.size(); ++s) {
            shot[s] += heading[s] * (kShotSpeed * kDt);
            if (OffField(shot[s])) {
                shot[s] = {0, 0};
                hitOf[s].clear();
            }
        }
    }
};

void BM_LeanFrame(benchmark::State& state) {
    Lean lean(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmFrames; ++i) lean.Frame();
    const long hits = lean.hits;
    for (auto _ : state) lean.Frame();
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(lean.hits - hits), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(lean.health.data());
}

void Crowds(benchmark::internal::Benchmark* b) {
    for (int n : {50, 100, 200, 400, 800}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Apply(Crowds);
BENCHMARK(BM_LeanFrame)->Apply(Crowds);
BENCHMARK(BM_BattleFrameWithNumbers)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameWithAbilities)->Arg(100)->Unit(benchmark::kMicrosecond);

// The ratios, printed after the runs: each benchmark's median time (its only run without repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!single && r.aggregate_name != "median") continue;
            times_[r.run_name.function_name][std::atoi(r.run_name.args.c_str())] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& frame = times_["BM_BattleFrame"];
        const auto& lean = times_["BM_LeanFrame"];
        const auto& numbers = times_["BM_BattleFrameWithNumbers"];
        for (const auto& [crowd, t] : frame) {
            auto l = lean.find(crowd);
            if (l == lean.end() || l->second <= 0) continue;
            std::printf("%4d enemies: battle frame %.1f us / lean frame %.1f us = %.2f (goal: at most 3)\n",
                        crowd, t, l->second, t / l->second);
        }
        for (const auto& [crowd, t] : numbers) {
            auto f = frame.find(crowd);
            if (f == frame.end() || f->second <= 0) continue;
            std::printf("%4d enemies: with damage numbers / without = %.2f (goal: at most 1.3)\n", crowd,
                        t / f->second);
        }
    }

  private:
    std::map<std::string, std::map<int, double>> times_;
};
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
