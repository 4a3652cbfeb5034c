// The lobby with the progression screens: heap allocations of a warm frame with the weapon tab and with
// the stamina popup (both repaint a label once a second), the cost of showing the weapon tab again (every
// collection cell refreshed), and of drawing ten weapon boxes.
#include "AllocationCounter.h"
#include "BenchLobby.h"
#include "core/player/PlayerCounters.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelMainFore.h"
#include "progression/UIPanelMainWeapon.h"
#include "progression/UIPanelSummonWeapon.h"

namespace {

constexpr float kDt = kBenchFrame;
using Lobby = BenchLobby;

// The lobby with the named screen shown.
bool ShowScreen(Lobby& lobby, const char* name) {
    GameBasic* scene = GameBasic::Instance();
    UIPanelBasic* screen = lobby.ok && scene ? scene->GetPanel(name) : nullptr;
    if (!screen) return false;
    screen->Show();
    lobby.world.StepFrames(10, kDt);
    return true;
}

void BM_FrameWithTheWeaponTab(benchmark::State& state) {
    Lobby lobby("progression");
    if (!ShowScreen(lobby, "PanelMainWeapon"))
        return state.SkipWithError("no weapon tab (build tz_resources)");
    RunCountedFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithTheWeaponTab);

void BM_FrameWithTheStaminaPopup(benchmark::State& state) {
    Lobby lobby("progression");
    if (!ShowScreen(lobby, "PanelStamina"))
        return state.SkipWithError("no stamina popup (build tz_resources)");
    RunCountedFrames(state, lobby.world);
}
BENCHMARK(BM_FrameWithTheStaminaPopup);

void BM_ShowTheWeaponTabAgain(benchmark::State& state) {
    Lobby lobby("progression");
    if (!ShowScreen(lobby, "PanelMainWeapon"))
        return state.SkipWithError("no weapon tab (build tz_resources)");
    auto* tab = dynamic_cast<UIPanelMainWeapon*>(GameBasic::Instance()->FindPanel("PanelMainWeapon"));
    for (auto _ : state) tab->Show();
    state.counters["cells"] = static_cast<double>(tab->weaponCells.size());
}
BENCHMARK(BM_ShowTheWeaponTabAgain);

void BM_DrawTenBoxes(benchmark::State& state) {
    Lobby lobby("progression");
    if (!lobby.ok) return state.SkipWithError("the lobby did not load (build tz_resources)");
    PlayerCounters::weaponPieces.SetAt(0, 1);  // past the first summon's starter rule
    PlayerCounters::SetSummonLevel(5);
    for (auto _ : state) benchmark::DoNotOptimize(UIPanelSummonWeapon::DrawBoxes(10));
}
BENCHMARK(BM_DrawTenBoxes);

}  // namespace
