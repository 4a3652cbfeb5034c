// The lobby with the shop: heap allocations of a warm frame with the lobby tab, with the shop tab up, and
// with the received-items screen holding a full page (the shop's countdown label changes once a second);
// the cost of filling a page of 20 items.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchLobby.h"
#include "frame/GameBasic.h"
#include "shop/UIPanelMainShopGetItems.h"

namespace {

struct Lobby : BenchLobby {
    explicit Lobby(bool openShop = true) : BenchLobby("shop") {
        if (GameBasic* scene = GameBasic::Instance(); scene && openShop)
            ok = ok && scene->GetPanel("PanelMainShop");
        world.StepFrames(10, kBenchFrame);
    }
};

ShopItemList Page() {
    ShopItemList items;
    for (int i = 0; i < 20; ++i) items.emplace_back(3000 + i, i + 1);
    return items;
}

// The lobby tab alone, for comparison.
void BM_FrameWithTheLobbyTab(benchmark::State& state) {
    Lobby lobby(false);
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    RunCountedFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithTheLobbyTab);

void BM_FrameWithTheShopTab(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    RunCountedFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithTheShopTab);

void BM_FrameWithAReceivedPage(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    auto* received = GameBasic::Instance()->GetPanel<UIPanelMainShopGetItems>();
    received->ShowWithProducts(Page());
    lobby.world.StepFrames(120, kBenchFrame);  // the page has been revealed
    RunCountedFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithAReceivedPage);

void BM_ShowAPageOfTwenty(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    auto* received = GameBasic::Instance()->GetPanel<UIPanelMainShopGetItems>();
    const ShopItemList page = Page();
    for (auto _ : state) {
        received->ShowWithProducts(page);
        lobby.world.Step(kBenchFrame);
    }
}
BENCHMARK(BM_ShowAPageOfTwenty);

}  // namespace
