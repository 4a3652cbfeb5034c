// The one written frame order, recorded as a trace of a single frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"

using namespace engine;

namespace {

// Shared by the tracer and the hooks. Being global it outlives the world, so entries written
// during teardown still have a place to go.
std::vector<std::string> g_trace;

// Writes one word for each pass that reaches it, so that the order of a frame can be compared as a
// list.
class Tracer : public Component {
    TZ_COMPONENT(Tracer)
  public:
    // Off during the warm-up step; the destroy entry does not depend on it.
    bool armed = false;
    Routine Next() {
        co_await NextFrame{};
        g_trace.push_back("routine");
    }
    Routine End() {
        co_await EndOfFrame{};
        g_trace.push_back("end-of-frame routine");
    }

  protected:
    void OnFixedStep() override {
        if (armed) g_trace.push_back("fixed");
    }
    void OnFrame() override {
        if (armed) g_trace.push_back("frame");
    }
    void OnLateFrame() override {
        if (armed) g_trace.push_back("late");
    }
    void OnGui() override {
        if (armed) g_trace.push_back("gui");
    }
    void OnDestroy() override { g_trace.push_back("destroy"); }
};

TEST(FrameOrder, OneFrameRunsEveryPassInItsPlace) {
    World world;
    world.RegisterScene("A", [](Scene&, World&) {});
    world.RegisterScene("B", [](Scene&, World&) { g_trace.push_back("scene B built"); });
    world.LoadSceneNow("A");
    // Equal to the frame length used below, so that one frame holds exactly one fixed step and the
    // trace has a single "fixed".
    world.GetTime().fixedDeltaTime = 0.02f;
    auto* t = world.CreateNode("t")->AddComponent<Tracer>();
    world.AddHook(World::HookStage::Input, [] { g_trace.push_back("input hook"); });
    world.AddHook(World::HookStage::FixedStep, [] { g_trace.push_back("fixed hook"); });
    world.AddHook(World::HookStage::Animate, [] { g_trace.push_back("animate hook"); });
    world.AddHook(World::HookStage::EndOfFrame, [] { g_trace.push_back("end hook"); });
    // Gets the tracer's start out of the way. The hooks already write during this step, hence the
    // clear that follows.
    world.Step(0.02f);  // start the tracer
    g_trace.clear();

    t->armed = true;
    t->StartRoutine(t->Next());
    t->StartRoutine(t->End());
    // A delay of 0 does not run the timer on the spot: it fires inside the next step, after the
    // frame pass and before the routines.
    t->Invoke([] { g_trace.push_back("timer"); }, 0);
    // Only a request: the old scene is destroyed and the new one built at the very end of the
    // step, after the end hook. The tracer lives in scene A, so t must not be used after that
    // step.
    world.LoadScene("B");
    world.Step(0.02f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{
                           "input hook", "fixed", "fixed hook", "frame", "timer", "routine", "animate hook",
                           "late", "gui", "end-of-frame routine", "end hook", "destroy", "scene B built"}));
}

TEST(FrameOrder, TimeStreamsAndFixedSteps) {
    World world;
    world.GetTime().fixedDeltaTime = 0.02f;
    int fixed = 0;
    world.AddHook(World::HookStage::FixedStep, [&] { ++fixed; });
    world.SetTimeScale(0.5f);
    // Each frame is 0.04 s real and 0.02 s scaled, one fixed step. Ten frames give 0.2 s of game
    // time, 0.4 s of real time and 10 fixed steps.
    world.StepFrames(10, 0.04f);
    const Time& t = world.GetTime();
    EXPECT_FLOAT_EQ(t.deltaTime, 0.02f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.04f);
    EXPECT_FLOAT_EQ(t.smoothDeltaTime, 0.02f);
    EXPECT_NEAR(t.time, 0.2, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup, 0.4, 1e-6);
    EXPECT_EQ(fixed, 10);
    world.SetTimeScale(0);
    world.StepFrames(10, 0.04f);
    EXPECT_EQ(fixed, 10) << "no fixed steps while paused";
    EXPECT_NEAR(world.GetTime().time, 0.2, 1e-6);
    // Paused frames are still counted: 10 before the pause and 10 during it.
    EXPECT_EQ(world.GetTime().frameCount, 20u);
}

}  // namespace
