// Delayed and repeating calls, and routines over the two time streams.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/World.h"

using namespace engine;

namespace {

// Timers are started through a component, and this one adds no behaviour of its own.
class Host : public Component {
    TZ_COMPONENT(Host)
};

struct TimerCase {
    const char* name;
    float first, period;
    bool repeating;
    // The first flag runs the timer on real time, the second keeps it when the owner is disabled.
    TimerOptions options;
    float timeScale;
    int frames;  // frames of 0.25 s
    int expectCalls;
};

class TimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTable, CallsAsScheduled) {
    const TimerCase& tc = GetParam();
    World world;
    Node* n = world.CreateNode("host");
    auto* h = n->AddComponent<Host>();
    int calls = 0;
    world.SetTimeScale(tc.timeScale);
    if (tc.repeating)
        h->InvokeRepeating([&] { ++calls; }, tc.first, tc.period, tc.options);
    else
        h->Invoke([&] { ++calls; }, tc.first, tc.options);
    world.StepFrames(tc.frames, 0.25f);
    EXPECT_EQ(calls, tc.expectCalls) << tc.name;
}

// Due times count from the schedule, not from the frame that made the call: with first 0 and
// period 1 the calls are due at 0, 1 and 2 s and land on the frames at 0.25, 1.0 and 2.0, which
// gives 3. Counting on from 0.25 would put the later ones at 1.25 and 2.25 and give only 2 in 8
// frames.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    ::testing::Values(
        // first call in the first frame's timer pass, then each second: frames at 0.25 .. 2.0 s
        TimerCase{"at once then every second", 0, 1, true, {}, 1, 8, 3},
        TimerCase{"first after a second", 1, 1, true, {}, 1, 8, 2},
        TimerCase{"one-shot after 0.5 s", 0.5f, 0, false, {}, 1, 8, 1},
        TimerCase{"zero period: once a frame", 0, 0, true, {}, 1, 5, 5},
        TimerCase{"period shorter than a frame: at most once a frame", 0, 0.01f, true, {}, 1, 4, 4},
        TimerCase{"paused: scaled time stands", 1, 1, true, {}, 0, 8, 0},
        TimerCase{"paused: real time runs", 1, 1, true, {true, false}, 0, 8, 2}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Scheduler, CancelledOnDisableUnlessKeptAndCancelInsideCallback) {
    World world;
    Node* n = world.CreateNode("host");
    auto* h = n->AddComponent<Host>();
    int plain = 0, kept = 0, self = 0;
    h->InvokeRepeating([&] { ++plain; }, 0, 0.1f);
    h->InvokeRepeating([&] { ++kept; }, 0, 0.1f, {false, true});
    // The callback reads id by reference, so id must be declared first. Even with a delay of 0 the
    // first call waits for Step, and by then InvokeRepeating has returned and id is set.
    TimerId id = 0;
    id = h->InvokeRepeating(
        [&] {
            ++self;
            h->CancelInvoke(id);
        },
        0, 0.1f);
    world.Step(0.1f);
    n->SetActive(false);
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(kept, 1) << "a kept call waits while its owner is inactive";
    n->SetActive(true);
    world.StepFrames(3, 0.1f);
    // The plain timer does not come back with its owner. The kept one has 1 call from before the
    // pause and 1 from each of the last 3 frames; the frames spent inactive are not made up.
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(self, 1);
    EXPECT_FALSE(h->IsInvoking(id));
}

// ---- routines ----

class RoutineHost : public Component {
    TZ_COMPONENT(RoutineHost)
  public:
    // The routines add an entry as they pass each stage, so the order of entries shows when they
    // were resumed.
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits(float s, bool real) {
        log.push_back("begin");
        if (real)
            co_await WaitRealSeconds{s};
        else
            co_await WaitSeconds{s};
        log.push_back("end");
    }
    Routine Child() {
        log.push_back("child");
        co_await NextFrame{};
        log.push_back("child done");
    }
    Routine Parent() {
        log.push_back("parent");
        co_await Child();
        log.push_back("parent done");
    }
    Routine Predicate() {
        // The predicate captures this and reads flag at each check, so the component must outlive
        // the routine.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
    }
    Routine Frames() {
        // There is no exit condition: the routine ends only from outside, by a stop or through its
        // owner.
        for (int i = 0;; ++i) {
            log.push_back("f" + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine EndOfFrameOnce() {
        co_await EndOfFrame{};
        log.push_back("eof");
    }
};

TEST(Routines, FirstSegmentRunsAtOnceAndWaitsFollowTheirStream) {
    World world;
    auto* h = world.CreateNode("h")->AddComponent<RoutineHost>();
    auto* g = world.CreateNode("g")->AddComponent<RoutineHost>();
    world.SetTimeScale(0);
    h->StartRoutine(h->Waits(0.5f, false));
    g->StartRoutine(g->Waits(0.5f, true));
    EXPECT_EQ(h->log, std::vector<std::string>{"begin"});
    world.StepFrames(10, 0.1f);
    EXPECT_EQ(h->log, std::vector<std::string>{"begin"}) << "scaled wait stands at time scale 0";
    EXPECT_EQ(g->log, (std::vector<std::string>{"begin", "end"}));
    world.SetTimeScale(1);
    // Five frames of 0.1 s make up the whole 0.5 s, as none of the wait was used up while the
    // scale was 0.
    world.StepFrames(5, 0.1f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "end"}));
}

TEST(Routines, NestedRoutinePredicateAndEndOfFrame) {
    World world;
    auto* h = world.CreateNode("h")->AddComponent<RoutineHost>();
    h->StartRoutine(h->Parent());
    // Awaiting Child runs its first segment inside StartRoutine too, before any frame.
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent", "child"}));
    world.Step(0.1f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent", "child", "child done", "parent done"}))
        << "the parent resumes in the frame its child ends";

    h->log.clear();
    world.SetTimeScale(0);
    h->StartRoutine(h->Predicate());
    world.StepFrames(3, 0.1f);
    EXPECT_TRUE(h->log.empty());
    h->flag = true;
    world.Step(0.1f);
    EXPECT_EQ(h->log, std::vector<std::string>{"flag"}) << "predicates are checked while paused";

    h->log.clear();
    h->StartRoutine(h->EndOfFrameOnce());
    // The time scale is still 0 here, so the end of a frame is reached while paused as well.
    world.Step(0.1f);
    EXPECT_EQ(h->log, std::vector<std::string>{"eof"});
}

TEST(Routines, EndWithOwnerDisableDestroyAndStop) {
    World world;
    Node* n = world.CreateNode("h");
    auto* h = n->AddComponent<RoutineHost>();
    RoutineHandle r = h->StartRoutine(h->Frames());
    world.StepFrames(2, 0.1f);
    // StartRoutine logged f0, and the two frames logged f1 and f2.
    EXPECT_EQ(h->log.size(), 3u);
    n->SetActive(false);
    world.StepFrames(2, 0.1f);
    n->SetActive(true);
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(h->log.size(), 3u) << "hiding the owner ended the routine";
    EXPECT_FALSE(world.Routines().IsRunning(r));

    r = h->StartRoutine(h->Frames());
    h->StopRoutine(r);
    world.StepFrames(2, 0.1f);
    // The second run added its own f0 at the start and was stopped before a frame could add more:
    // 3 + 1.
    EXPECT_EQ(h->log.size(), 4u);

    h->StartRoutine(h->Frames());
    n->Destroy();
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(world.Routines().Count(), 0u);

    n = world.CreateNode("inactive");
    n->SetActive(false);
    auto* off = n->AddComponent<RoutineHost>();
    EXPECT_FALSE(off->StartRoutine(off->Frames())) << "refused on an inactive object";
}

}  // namespace
