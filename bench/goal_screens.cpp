// Warm lobby frames with the goal screens: the tutorial overlay polling for its next step, and the
// missions screen or the potential tab open with their repeating refreshes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/AppOptions.h"
#include "app/Game.h"
#include "core/define/GameDefine.h"
#include "platform/engine/World.h"
#include "scenes/GameBasic.h"
#include "ui/frame/UIPanelBasic.h"

namespace {
std::atomic<long> g_allocs{0};
}

// The counting allocator pairs malloc with free on purpose; GCC sees through the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kDt = 1.0f / 60;

// The lobby of a new player, offline, with `screen` shown over it ("" for none).
void LobbyWith(benchmark::State& state, const char* screen) {
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "tz_bench_goal_screens";
    std::filesystem::remove_all(settings);
    tz::AppOptions options;
    options.resourceRoot = TZ_TEST_RESOURCE_ROOT;
    options.configFile = TZ_CONFIG_FILE;
    options.settingsDir = settings.string();
    options.seed = 1;
    engine::World world;
    if (!tz::SetUpWorld(world, options) || !world.LoadSceneNow("GameLobby")) {
        state.SkipWithError("no lobby");
        return;
    }
    GameDefine::Define::get();
    world.StepFrames(120, kDt);
    if (*screen)
        if (UIPanelBasic* shown = GameBasic::Instance()->GetPanel(screen)) shown->Show();
    // Past the first refreshes, which fill the labels and lists.
    world.StepFrames(120, kDt);
    const long before = g_allocs;
    long frames = 0;
    for (auto _ : state) {
        world.Step(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs - before) / static_cast<double>(frames);
    std::filesystem::remove_all(settings);
}

void BM_LobbyWithTutorialOverlay(benchmark::State& state) {
    LobbyWith(state, "");
}
void BM_LobbyWithMissions(benchmark::State& state) {
    LobbyWith(state, "PanelMission");
}
void BM_LobbyWithPotentialTab(benchmark::State& state) {
    LobbyWith(state, "PanelMainPotential");
}

}  // namespace

BENCHMARK(BM_LobbyWithTutorialOverlay)->Iterations(600);
BENCHMARK(BM_LobbyWithMissions)->Iterations(600);
BENCHMARK(BM_LobbyWithPotentialTab)->Iterations(600);
