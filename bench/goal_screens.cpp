// The lobby with the goal screens: heap allocations of a warm frame with the tutorial overlay polling for
// its next step, and with the missions screen or the potential tab open (each repaints labels on a timer).
#include "AllocationCounter.h"
#include "BenchLobby.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"

namespace {

constexpr float kDt = kBenchFrame;
using Lobby = BenchLobby;

// The lobby of a new player with `screen` shown over it ("" for none), past the first refreshes.
void LobbyWith(benchmark::State& state, const char* screen) {
    Lobby lobby("goals");
    GameBasic* scene = GameBasic::Instance();
    if (!lobby.ok || !scene) return state.SkipWithError("no lobby (build tz_resources)");
    if (*screen) {
        UIPanelBasic* shown = scene->GetPanel(screen);
        if (!shown) return state.SkipWithError("screen missing");
        shown->Show();
    }
    lobby.world.StepFrames(120, kDt);
    RunCountedFrames(state, lobby.world);
}

void BM_FrameWithTheTutorialOverlay(benchmark::State& state) {
    LobbyWith(state, "");
}
BENCHMARK(BM_FrameWithTheTutorialOverlay);

void BM_FrameWithTheMissions(benchmark::State& state) {
    LobbyWith(state, "PanelMission");
}
BENCHMARK(BM_FrameWithTheMissions);

void BM_FrameWithThePotentialTab(benchmark::State& state) {
    LobbyWith(state, "PanelMainPotential");
}
BENCHMARK(BM_FrameWithThePotentialTab);

}  // namespace
