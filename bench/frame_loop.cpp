// Per-frame cost of the engine loop: 1,000 objects with a frame step, and 200 active routines.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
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
    for (auto _ : state) {
        world.Step(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs - before) / static_cast<double>(frames);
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

}  // namespace
