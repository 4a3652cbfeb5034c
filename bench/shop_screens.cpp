// The lobby with the shop: heap allocations of a warm frame with the lobby tab, with the shop tab up, and
// with the received-items screen holding a full page; the cost of filling a page of 20 items.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/Game.h"
#include "app/GameFrameLink.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "scenes/GameBasic.h"
#include "shop/UIPanelMainShopGetItems.h"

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

struct Lobby {
    engine::World world;
    std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("tz_bench_shop_" + std::to_string(getpid()));
    bool ok = false;

    explicit Lobby(bool openShop = true) {
        if (!engine::Config::Global().LoadFile(TZ_CONFIG_FILE)) return;
        engine::Config::Global().Set("network", "none");
        world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        engine::StoredSettings::Global().Open(settings);
        GameFrameLink::InstallGameLink();
        tz::RegisterGameScenes(world);
        GameDefine::Define::get();
        ok = world.LoadSceneNow("GameLobby");
        world.StepFrames(10, kDt);
        if (GameBasic* scene = GameBasic::Instance(); scene && openShop)
            ok = ok && scene->GetPanel("PanelMainShop");
        world.StepFrames(10, kDt);
    }
    ~Lobby() {
        std::error_code ec;
        std::filesystem::remove_all(settings, ec);
    }
};

ShopItemList Page() {
    ShopItemList items;
    for (int i = 0; i < 20; ++i) items.emplace_back(3000 + i, i + 1);
    return items;
}

// Warm frames of a minute of play; the shop's countdown label changes once a second.
void RunFrames(benchmark::State& state, engine::World& world) {
    const long before = g_allocs;
    long frames = 0;
    for (auto _ : state) {
        world.Step(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs - before) / static_cast<double>(frames);
}

// The lobby tab alone, for comparison.
void BM_FrameWithTheLobbyTab(benchmark::State& state) {
    Lobby lobby(false);
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    RunFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithTheLobbyTab);

void BM_FrameWithTheShopTab(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    RunFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithTheShopTab);

void BM_FrameWithAReceivedPage(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    auto* received = GameBasic::Instance()->GetPanel<UIPanelMainShopGetItems>();
    received->ShowWithProducts(Page());
    lobby.world.StepFrames(120, kDt);  // the page has been revealed
    RunFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithAReceivedPage);

void BM_ShowAPageOfTwenty(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    auto* received = GameBasic::Instance()->GetPanel<UIPanelMainShopGetItems>();
    const ShopItemList page = Page();
    for (auto _ : state) {
        received->ShowWithProducts(page);
        lobby.world.Step(kDt);
    }
}
BENCHMARK(BM_ShowAPageOfTwenty);

}  // namespace
