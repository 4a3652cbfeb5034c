// The board phase of a battle: a finger dragging a weapon block back and forth over the grid, so every
// frame moves the item and most frames evaluate the placement hint (tints reset and set). Mean time per
// frame and the heap allocations of a warm frame (goal: 0).
//   BM_BoardDragFrame  World::Step of the battle scene in its board phase, the ready screen up
//   BM_InBattleScreen  World::Step of a wave with the in-battle screen up (labels each frame, counters and
//                      gauges every 0.5 s, the signature slots every 0.1 s), the hero standing still
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <cmath>

#include "battle/BattleRunner.h"
#include "battle/GBlock.h"
#include "battle/GamePlay.h"
#include "board/BoardResources.h"
#include "board/GBlockBoard.h"
#include "board/UIPanelReady.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct BoardPhase {
    engine::World world;
    GamePlay* play = nullptr;
    GBlockBoard* board = nullptr;

    bool Set() {
        engine::SetLogLevel(engine::LogLevel::Error);
        if (!tz::test::PrepareBattleWorld(world, TZ_TEST_RESOURCE_ROOT, TZ_CONFIG_FILE)) return false;
        InstallBoardLink();
        world.LoadSceneNow("GamePlay");
        for (int i = 0; i < 240 && !(UIPanelReady::get() && UIPanelReady::get()->GetNode()->ActiveSelf());
             ++i)
            world.Step(kDt);
        play = GamePlay::get();
        board = play ? play->m_blockBoard : nullptr;
        if (!board) return false;
        world.StepFrames(2, kDt);  // the board loads its templates when it first runs
        board->CreateRandomBlocks(true);
        world.StepFrames(30, kDt);
        return !board->waitingBlocks().empty();
    }
    engine::Vec2 Screen(engine::Vec3 w) const { return play->m_camera2d->WorldToScreenPoint(w).xy(); }
};

void BM_BoardDragFrame(benchmark::State& state) {
    BoardPhase phase;
    if (!phase.Set()) {
        state.SkipWithError("no board phase");
        return;
    }
    engine::Input& input = phase.world.GetInput();
    const engine::Vec3 from = phase.board->waitingBlocks()[0]->GetNode()->Position();
    input.QueueTouch(0, phase.Screen(from), engine::TouchPhase::Began);
    phase.world.Step(kDt);
    int frame = 0;
    auto step = [&] {
        // Sweeps across the grid and back: 1.5 world units a second, 0.025 a frame.
        const float t = static_cast<float>(frame++) * kDt;
        const engine::Vec3 at{2.0f * std::sin(t), 2.5f * std::cos(t * 0.7f), 0};
        input.QueueTouch(0, phase.Screen(at), engine::TouchPhase::Moved);
        phase.world.Step(kDt);
    };
    for (int i = 0; i < 120; ++i) step();
    const uint64_t allocs = g_allocs.load();
    for (auto _ : state) step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocs.load() - allocs), benchmark::Counter::kAvgIterations);
    state.counters["dragging"] = phase.board->draggedBlock() ? 1 : 0;
}
BENCHMARK(BM_BoardDragFrame)->Unit(benchmark::kMicrosecond);

void BM_InBattleScreen(benchmark::State& state) {
    BoardPhase phase;
    if (!phase.Set()) {
        state.SkipWithError("no board phase");
        return;
    }
    GBlock* block = phase.board->waitingBlocks()[0];
    const engine::Vec3 cell = phase.board->CellCollider(2, 3)->GetNode()->Position();
    engine::Input& input = phase.world.GetInput();
    input.QueueTouch(0, phase.Screen(block->GetNode()->Position()), engine::TouchPhase::Began);
    phase.world.Step(kDt);
    input.QueueTouch(0, phase.Screen(cell), engine::TouchPhase::Moved);
    phase.world.Step(kDt);
    input.QueueTouch(0, phase.Screen(cell), engine::TouchPhase::Ended);
    phase.world.StepFrames(2, kDt);
    UIPanelReady::get()->UpdateWindow();
    UIPanelReady::get()->onClickStart();
    for (int i = 0; i < 600 && !phase.play->IsInBattleMode(); ++i) phase.world.Step(kDt);
    if (!phase.play->IsInBattleMode()) {
        state.SkipWithError("the wave did not start");
        return;
    }
    // The wave's spawning and clock stop, so every frame is alike.
    phase.world.StepFrames(180, kDt);
    phase.play->isStageEnded = true;
    phase.world.StepFrames(60, kDt);
    const uint64_t allocs = g_allocs.load();
    for (auto _ : state) phase.world.Step(kDt);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocs.load() - allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InBattleScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
