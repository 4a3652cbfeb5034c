#pragma once
// What the lobby screen benchmarks share: a heap counter (the program's operator new; include this header
// from one file of a benchmark program only), the lobby scene loaded on the packed resources offline, and
// a run of warm frames that reports the allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/Game.h"
#include "app/GameFrameLink.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "scenes/GameBasic.h"

namespace lobbybench {
inline std::atomic<long> allocs{0};
}

// The counting allocator pairs malloc with free on purpose; GCC sees through the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    lobbybench::allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace lobbybench {

constexpr float kDt = 1.0f / 60;

// The lobby scene with its tab screens, stepped past its start-up; `ok` when it loaded.
struct Lobby {
    engine::World world;
    std::filesystem::path settings;
    bool ok = false;

    explicit Lobby(const std::string& name)
        : settings(std::filesystem::temp_directory_path() /
                   ("tz_bench_" + name + "_" + std::to_string(getpid()))) {
        if (!engine::Config::Global().LoadFile(TZ_CONFIG_FILE)) return;
        engine::Config::Global().Set("network", "none");
        world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        engine::StoredSettings::Global().Open(settings);
        GameFrameLink::InstallGameLink();
        tz::RegisterGameScenes(world);
        GameDefine::Define::get();
        ok = world.LoadSceneNow("GameLobby");
        world.StepFrames(10, kDt);
    }
    ~Lobby() {
        std::error_code ec;
        std::filesystem::remove_all(settings, ec);
    }
};

// Warm frames; reports the heap allocations per frame.
inline void RunFrames(benchmark::State& state, engine::World& world) {
    const long before = allocs;
    long frames = 0;
    for (auto _ : state) {
        world.Step(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs - before) / static_cast<double>(frames);
}

}  // namespace lobbybench
