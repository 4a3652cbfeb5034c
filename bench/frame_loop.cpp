// Per-frame cost of the engine loop: 1,000 objects with a frame step, 200 active routines, and the
// game's lobby as a player leaves it open.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "BenchLobby.h"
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
    world.StepFrames(3, kBenchFrame);
    RunCountedFrames(state, world);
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
    tz::AppOptions options;
    options.resourceRoot = TZ_TEST_RESOURCE_ROOT;
    options.configFile = TZ_CONFIG_FILE;
    options.settingsDir = folder;
    {
        engine::World world;
        const bool setUp = tz::SetUpWorld(world, options);
        engine::SetLogLevel(engine::LogLevel::Error);  // the set-up chose its own level
        if (!setUp || !world.LoadSceneNow("GameLobby")) {
            state.SkipWithError("the lobby did not load");
            return;
        }
        world.StepFrames(180, kBenchFrame);
        RunFrames(state, world);
    }
    engine::StoredSettings::Global().Save();  // nothing left for the writer at exit
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WarmLobbyFrame);

}  // namespace
