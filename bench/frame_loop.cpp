// Per-frame cost of the engine loop: 1,000 objects with a frame step, 200 active routines, and the
// game's lobby as a player leaves it open.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "app/Game.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"

namespace {

class Mover : public engine::Component {
    TZ_COMPONENT(Mover)
  public:
    float speed = 1;

  protected:
    void OnFrame() override {
        auto p = GetNode()->LocalPosition();
        p.x += speed * GetWorld().GetTime().deltaTime;
        GetNode()->SetLocalPosition(p);
    }
};

class Waiter : public engine::Component {
    TZ_COMPONENT(Waiter)
  public:
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

// Steps warm frames and reports the heap allocations each made.
void RunFrames(benchmark::State& state, engine::World& world) {
    world.StepFrames(3, 1.0f / 60);
    long before = g_allocs;
    long frames = 0;
    long allocatingFrames = 0;  // a rare event (the lobby's five-minute analytics heartbeat) shows here
    for (auto _ : state) {
        const long start = g_allocs;
        world.Step(1.0f / 60);
        ++frames;
        if (g_allocs != start) ++allocatingFrames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs - before) / static_cast<double>(frames);
    state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
}

void BM_FrameWith1000Objects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateNode("m")->AddComponent<Mover>()->speed = static_cast<float>(i);
    RunFrames(state, world);
}
BENCHMARK(BM_FrameWith1000Objects);

void BM_FrameWith200Routines(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 200; ++i) {
        auto* w = world.CreateNode("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    RunFrames(state, world);
}
BENCHMARK(BM_FrameWith200Routines);

// The lobby as the game sets it up, offline, after its first second: the front bar's and the lobby
// tab's once-a-second refreshes included.
void BM_WarmLobbyFrame(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tz-bench-lobby-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::SetLogLevel(engine::LogLevel::Error);
    tz::AppOptions options;
    options.resourceRoot = TZ_TEST_RESOURCE_ROOT;
    options.configFile = TZ_CONFIG_FILE;
    options.settingsDir = folder;
    {
        engine::World world;
        if (!tz::SetUpWorld(world, options) || !world.LoadSceneNow("GameLobby")) {
            state.SkipWithError("the lobby did not load");
            return;
        }
        world.StepFrames(180, 1.0f / 60);
        RunFrames(state, world);
    }
    engine::StoredSettings::Global().Save();  // nothing left for the writer at exit
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WarmLobbyFrame);

}  // namespace
