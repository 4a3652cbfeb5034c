// The headless animator: current state and normalised time, events at their times, transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

// Records the animation events its object receives.
class EventLog : public Component {
    TZ_COMPONENT(EventLog)
  public:
    // Not owned. It points at the fixture's vector, and while it is null messages are accepted but
    // not recorded.
    std::vector<std::string>* log = nullptr;
    // When set, the attack's end event starts "Die" from inside the event call, while the animator
    // is still in its step.
    Animator* playOnEnd = nullptr;

  protected:
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        std::string s(name);
        // An int or string argument is added in brackets, as in "onAnimationCustomEvent(3)". Any
        // other kind leaves the bare name.
        if (auto* i = std::get_if<int>(&arg)) s += "(" + std::to_string(*i) + ")";
        if (auto* t = std::get_if<std::string>(&arg)) s += "(" + *t + ")";
        if (log) log->push_back(s);
        if (playOnEnd && name == "onAnimEndAttack") playOnEnd->Play("Die");
        return true;
    }
};

std::shared_ptr<const AnimatorController> HeroController() {
    auto c = std::make_shared<AnimatorController>();
    // Each clip gives its name, its length in seconds, whether it loops, and its events with their
    // times in seconds.
    c->clips = {
        {"Open", 0.5f, false, {}},
        {"Idle", 1.0f, true, {{0.0f, "onIdleLoop", {}}}},
        {"Attack", 0.75f, false, {{0.25f, "onAnimStartAttack", {}}, {0.75f, "onAnimEndAttack", {}}}},
        {"Die",
         1.0f,
         false,
         {{0.5f, "onPlaySound", std::string("Die00")}, {1.0f, "onAnimationCustomEvent", 3}}},
    };
    c->states = {{"Open", "Open"}, {"Idle", "Idle"}, {"Attack", "Attack"}, {"Die", "Die"}};
    c->defaultState = "Open";
    c->parameters = {{"action", AnimatorParamType::Int, 0}, {"die", AnimatorParamType::Trigger, 0}};
    // An empty source name matches whichever state is current. "Attack" has two ways back to
    // "Idle": early, once "action" is no longer 4, or at the end of the clip whatever "action"
    // holds. The exit time of 1.0 is normalised, so for "Open" it means 0.5 s. No row leads out of
    // "Die".
    c->transitions = {
        {"", "Die", {{"die", AnimatorCondition::Mode::If}}},
        {"Open", "Idle", {}, true, 1.0f},
        {"Idle", "Attack", {{"action", AnimatorCondition::Mode::Equals, 4}}},
        {"Attack", "Idle", {{"action", AnimatorCondition::Mode::NotEqual, 4}}},
        {"Attack", "Idle", {}, true, 1.0f},
    };
    return c;
}

struct AnimatorTest : ::testing::Test {
    World world;
    std::vector<std::string> log;
    Node* node = nullptr;
    Animator* anim = nullptr;
    static constexpr float kDt = 0.125f;  // exact in binary, so event times are met exactly

    // A scene must be active before the node can be added as a root. The components are set up
    // first, and the raw pointers stay usable after ownership of the node has moved to the scene.
    AnimatorTest() {
        world.RegisterScene("S", [](Scene&, World&) {});
        world.LoadSceneNow("S");
        auto n = std::make_unique<Node>("hero");
        n->AddComponent<EventLog>()->log = &log;
        anim = n->AddComponent<Animator>();
        anim->SetController(HeroController());
        node = world.ActiveScene()->AddRoot(std::move(n));
    }
    void Steps(int n) { world.StepFrames(n, kDt); }
};

TEST_F(AnimatorTest, DefaultStateIsCurrentFromTheStart) {
    Animator detached;
    detached.SetController(HeroController());
    EXPECT_EQ(detached.CurrentStateName(), "Open") << "before any creation step";
    ASSERT_NE(detached.CurrentClip(), nullptr);
    EXPECT_EQ(detached.CurrentClip()->name, "Open");
    EXPECT_FLOAT_EQ(detached.NormalizedTime(), 0);
    EXPECT_EQ(anim->Clips().size(), 4u);
    EXPECT_FLOAT_EQ(anim->Clips()[2].length, 0.75f);
}

TEST_F(AnimatorTest, NormalisedTimeRunsOnScaledTimeAndExitTimeMovesOn) {
    // Two steps make 0.25 s, half of the 0.5 s clip.
    Steps(2);
    EXPECT_EQ(anim->CurrentState().name, "Open");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    world.SetTimeScale(0);
    Steps(5);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f) << "paused with the game";
    world.SetTimeScale(1);
    anim->speed = 2;
    // At speed 2 one step covers 0.25 s, which takes the normalised time from 0.5 to exactly 1.
    Steps(1);
    EXPECT_EQ(anim->CurrentStateName(), "Idle") << "the exit-time transition is taken at 1";
    anim->speed = 1;
    anim->Play("Die");
    // 12 steps are 1.5 s on a clip of 1 s.
    Steps(12);
    EXPECT_EQ(anim->CurrentStateName(), "Die");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.5f) << "a clip that does not loop keeps counting";
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesWithTheirArguments) {
    anim->Play("Die");
    // Three steps reach 0.375 s. The fourth lands on 0.5 s exactly, where the sound event is due.
    Steps(3);
    EXPECT_TRUE(log.empty()) << "nothing before 0.5 s";
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"onPlaySound(Die00)"}));
    Steps(4);
    EXPECT_EQ(log, (std::vector<std::string>{"onPlaySound(Die00)", "onAnimationCustomEvent(3)"}));
    Steps(10);
    EXPECT_EQ(log.size(), 2u) << "once per play of a clip that does not loop";
    anim->PlayAtTime("Die", 1.0f);  // the last frame: its event at exactly that time fires
    // Cleared after the jump, so that only what the next step sends is counted.
    log.clear();
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"onAnimationCustomEvent(3)"}));
}

TEST_F(AnimatorTest, LoopingClipFiresOncePerCycle) {
    anim->Play("Idle");
    Steps(20);  // 2.5 s: passes starting at 0, 1 and 2
    EXPECT_EQ(std::count(log.begin(), log.end(), "onIdleLoop"), 3);
    // The clip goes from 2.5 s to 5.5 s and passes the starts at 3, 4 and 5, so a single frame has
    // to send the event three times.
    world.StepFrames(1, 3.0f);  // one long frame crosses three more cycle starts
    EXPECT_EQ(std::count(log.begin(), log.end(), "onIdleLoop"), 6);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreUsedUp) {
    anim->Play("Idle");
    anim->SetInteger("action", 4);
    Steps(1);
    EXPECT_EQ(anim->CurrentStateName(), "Attack");
    // The attack began at time 0 when the transition was taken, so two steps reach its start event
    // at 0.25 s.
    Steps(2);
    EXPECT_EQ(log.back(), "onAnimStartAttack");
    // Any value other than 4 meets the NotEqual condition, well before the clip's end at 0.75 s.
    anim->SetInteger("action", 1);
    Steps(1);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");

    // "Idle" has no row of its own to "Die", so this goes through the row with the empty source
    // name.
    anim->SetTrigger("die");
    Steps(1);
    EXPECT_EQ(anim->CurrentStateName(), "Die");
    EXPECT_FALSE(anim->GetBool("die")) << "the trigger was used by the transition";
    Steps(3);
    EXPECT_EQ(anim->CurrentStateName(), "Die") << "no transition back to itself";
}

TEST_F(AnimatorTest, AHandlerMayPlayAnotherStateFromAnEvent) {
    node->GetComponent<EventLog>()->playOnEnd = anim;
    anim->Play("Attack");
    anim->SetInteger("action", 4);  // keeps it attacking until the clip's end
    Steps(6);                       // the end event at 0.75 s plays Die, and that step takes no transition
    EXPECT_EQ(anim->CurrentStateName(), "Die");
    // "Die" was started during the sixth step and gets none of that step's time.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
    EXPECT_EQ(log.back(), "onAnimEndAttack");
}

TEST_F(AnimatorTest, ShowingTheObjectStartsOverAndUnknownStatesAreIgnored) {
    // Starting part way in, and setting "action" to 2, makes the later reset visible. 2 is not 4,
    // so no transition to "Attack" is set up either.
    anim->Play("Idle", 0.5f);
    anim->SetInteger("action", 2);
    anim->Play("NoSuchState");
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    node->SetActive(false);
    // Showing the object again puts back the default state, time 0 and the parameters' initial
    // values.
    node->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
    EXPECT_EQ(anim->GetInteger("action"), 0);
}

}  // namespace
