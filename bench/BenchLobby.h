#pragma once
// The whole game offline in the lobby, for benchmarks of lobby screens: the build's configuration and
// resources, settings in a folder of their own, every scene and screen of the game registered. Also the
// warm-frame loop that reports heap allocations a frame (include AllocationCounter.h first).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "app/GameFrameLink.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"

inline constexpr float kBenchFrame = 1.0f / 60;

struct BenchLobby {
    engine::World world;
    std::filesystem::path settings;
    bool ok = false;

    explicit BenchLobby(std::string_view tag)
        : settings(std::filesystem::temp_directory_path() /
                   ("tz_bench_" + std::string(tag) + "_" + std::to_string(getpid()))) {
        if (!engine::Config::Global().LoadFile(TZ_CONFIG_FILE)) return;
        engine::Config::Global().Set("network", "none");
        world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        engine::StoredSettings::Global().Open(settings);
        GameFrameLink::InstallGameLink();
        tz::RegisterGameScenes(world);
        GameDefine::Define::get();
        ok = world.LoadSceneNow("GameLobby");
        world.StepFrames(10, kBenchFrame);
    }
    ~BenchLobby() {
        std::error_code ec;
        std::filesystem::remove_all(settings, ec);
    }
};

// Warm frames, one an iteration, with the allocations a frame as a counter, and the frames that allocate
// at all: a rare event (the lobby's five-minute analytics heartbeat) shows there.
inline void RunCountedFrames(benchmark::State& state, engine::World& world) {
    const long before = g_allocs;
    long frames = 0;
    long allocatingFrames = 0;
    for (auto _ : state) {
        const long start = g_allocs;
        world.Step(kBenchFrame);
        ++frames;
        if (g_allocs != start) ++allocatingFrames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs - before) / static_cast<double>(frames);
    state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
}
