// Tweens (forward, reverse, finish, time streams) and the spring motions with their millisecond maths.
#include <cmath>

#include "UiFixture.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/Tween.h"

using namespace uitest;
using engine::Vec3;

namespace {

// Checks tweens and springs by stepping whole frames and comparing the node with values worked out
// by hand. The fixture supplies one sprite node under the camera, and each fixture test attaches
// its own motion to it. A tween started by Begin spends its first pass on sampling, so those frame
// counts include one extra step, while PlayForward moves from the next frame. The spring functions
// are compared with plain loops of one millisecond a turn, and the spring component is then
// checked against the same loop.
struct TweenTest : UiFixture {
    engine::Node* n = nullptr;
    TweenTest() {
        n = camera->CreateChild("w");
        n->AddComponent<widgets::Sprite>();
    }
};

TEST_F(TweenTest, PlaysForwardThenReverseAndReportsEachFinish) {
    auto* t = n->AddComponent<widgets::TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {100, 0, 0};
    t->duration = 0.5f;
    int finished = 0;
    t->onFinished.Add([&] { ++finished; });
    t->ResetToBeginning();
    t->PlayForward();
    // Each frame moves 100 / 30 = 3.3 units, more than the 0.5 tolerance, so one lost or extra
    // frame would fail the check.
    h.Step(15);  // 0.25 s
    EXPECT_NEAR(n->LocalPosition().x, 50, 0.5f);
    EXPECT_EQ(finished, 0);
    // 31 frames in all, one more than the 30 the duration needs, so rounding in the summed time
    // cannot hide the finish.
    h.Step(16);
    EXPECT_FLOAT_EQ(n->LocalPosition().x, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->Enabled()) << "a finished tween switches itself off";
    h.Step(10);
    EXPECT_EQ(finished, 1);

    t->PlayReverse();
    h.Step(15);
    EXPECT_NEAR(n->LocalPosition().x, 50, 0.5f);
    h.Step(16);
    EXPECT_FLOAT_EQ(n->LocalPosition().x, 0);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, FinishedHandlerMayPlayTheTweenAgain) {
    auto* t = widgets::TweenAlpha::Begin(*n, 0.1f, 0);
    t->ignoreTimeScale = false;
    int finished = 0;
    t->onFinished.Add([&] {
        // Runs while the tween is finishing. The tween's own switch-off must not undo this
        // restart, or the count would stay at 1; the condition keeps the second finish from
        // starting a third run.
        if (++finished == 1) t->PlayReverse();
    });
    h.Step(30);
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(n->GetComponent<widgets::Sprite>()->Alpha(), 1) << "played back to its start";
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
    engine::Node* m = camera->CreateChild("m");
    auto* real = widgets::TweenScale::Begin(*n, 1, {2, 2, 2});  // real time by default
    auto* scaled = widgets::TweenScale::Begin(*m, 1, {2, 2, 2});
    scaled->ignoreTimeScale = false;
    world.SetTimeScale(0);
    h.Step(30);  // the first pass only samples: 29 frames of movement
    EXPECT_NEAR(n->LocalScale().x, 1 + 29.0f / 60, 0.001f);
    EXPECT_FLOAT_EQ(m->LocalScale().x, 1);
    // 63 frames in total: one sampling pass and 62 of movement, past the 60 that one second needs.
    h.Step(33);
    EXPECT_FALSE(real->Enabled());
    EXPECT_TRUE(scaled->Enabled());
    world.SetTimeScale(1);
    h.Step(61);
    EXPECT_FALSE(scaled->Enabled());
    EXPECT_FLOAT_EQ(m->LocalScale().x, 2);
}

TEST_F(TweenTest, DelayAndResetToBeginning) {
    auto* t = n->AddComponent<widgets::TweenRotation>();
    t->to = {0, 0, 90};
    t->duration = 0.5f;
    t->delay = 0.5f;
    t->PlayForward();
    h.Step(25);
    EXPECT_FLOAT_EQ(n->LocalEuler().z, 0) << "still in the delay";
    h.Step(20);  // 15 or 16 frames past the delay
    // The delay takes 30 of the 45 frames. 15 frames of movement give 45 degrees and 16 give 48,
    // so 46.5 with a tolerance of 2 accepts both.
    EXPECT_NEAR(n->LocalEuler().z, 46.5f, 2);
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(n->LocalEuler().z, 0) << "sampled at once";
}

TEST_F(TweenTest, LoopAndPingPongNeverFinish) {
    auto* t = widgets::TweenColor::Begin(*n, 0.5f, {0, 0, 0, 1});
    t->style = widgets::TweenStyle::PingPong;
    int finished = 0;
    t->onFinished.Add([&] { ++finished; });
    h.Step(46);  // a sampling pass, then 0.75 s: out and halfway back
    EXPECT_NEAR(n->GetComponent<widgets::Sprite>()->color.r, 0.5f, 0.03f);
    // Red is also 0.5 halfway out, so only the direction proves that the tween has turned round.
    EXPECT_FALSE(t->IsForward());
    t->style = widgets::TweenStyle::Loop;
    // Two seconds, or four durations, run on from the middle of the way back without a finish.
    h.Step(120);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(t->Enabled());
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEnd) {
    int finished = 0;
    auto* t = widgets::TweenPosition::Begin(*n, 0, {7, 8, 0});
    EXPECT_EQ(n->LocalPosition(), (Vec3{7, 8, 0}));
    EXPECT_FALSE(t->Enabled());
    // Begin has already applied the end value and switched the tween off, so a handler added now
    // hears nothing.
    t->onFinished.Add([&] { ++finished; });
    h.Step();
    EXPECT_EQ(finished, 0);
}

// ---- springs ----

// The motion the rules describe, one millisecond at a time.
float SpringByHand(float from, float to, float strength, float dt) {
    // nearbyint rounds a half to the even number by default: 16.5 gives 16 and 17.5 gives 18. Time
    // above one second is cut to 1000 ms, and a negative time gives a negative count, so the loop
    // does not run.
    int ms = static_cast<int>(std::nearbyint(std::min(dt, 1.0f) * 1000));
    // Strength 13 covers 1.3 % of what is left each turn: from 0 to 100 it reaches 1.3, then
    // 2.5831. The cap at 1 prevents overshooting.
    for (int i = 0; i < ms; ++i) from += (to - from) * std::min(strength * 0.001f, 1.0f);
    return from;
}

TEST(Spring, LerpMovesAShareOfTheRestEachMillisecond) {
    // The rows cover an ordinary frame, both directions of rounding a half, the one second cap, a
    // share above 1, and zero and negative time.
    struct Case {
        float strength, dt;
        int ms;
    } cases[] = {{13, 1.0f / 60, 17}, {8, 0.0165f, 16}, {20, 0.0175f, 18}, {13, 5.0f, 1000},
                 {2000, 0.01f, 10},   {13, 0, 0},       {13, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(widgets::SpringMilliseconds(c.dt), c.ms) << c.dt;
        EXPECT_NEAR(widgets::SpringLerp(0.0f, 100.0f, c.strength, c.dt),
                    SpringByHand(0, 100, c.strength, c.dt), 1e-3f)
            << c.strength << " " << c.dt;
    }
    EXPECT_FLOAT_EQ(widgets::SpringLerp(0.0f, 100.0f, 2000, 0.01f), 100) << "a share above 1 arrives at once";
    engine::Vec3 v = widgets::SpringLerp(Vec3{0, 10, 0}, Vec3{10, 0, 0}, 13, 0.05f);
    EXPECT_NEAR(v.x, SpringByHand(0, 10, 13, 0.05f), 1e-4f);
    EXPECT_NEAR(v.y, SpringByHand(10, 0, 13, 0.05f), 1e-4f);
}

TEST(Spring, DampenShrinksTheMomentumPerMillisecondAndReturnsTheDistance) {
    Vec3 m{10, 0, 0};
    Vec3 moved = widgets::SpringDampen(m, 9, 0.1f);
    // The momentum is changed in place: strength 9 leaves 0.991 of it each millisecond, so 10
    // becomes about 4.05 after 100.
    EXPECT_NEAR(m.x, 10 * std::pow(1 - 0.009f, 100.0f), 1e-4f);
    // Distance: each millisecond the momentum (per 1/60 s, so x 0.06 per ms) moves, then shrinks.
    double sum = 0, v = 10;
    for (int i = 0; i < 100; ++i) {
        // The order matters: moving before shrinking gives about 39.67, while shrinking first
        // would give about 39.31, far outside the tolerance.
        sum += v * 0.06;
        v *= 1 - 0.009;
    }
    EXPECT_NEAR(moved.x, sum, 1e-3);
    Vec3 still{5, 5, 0};
    EXPECT_EQ(widgets::SpringDampen(still, 9, 0), (Vec3{})) << "no time, no distance";
    EXPECT_EQ(still, (Vec3{5, 5, 0}));
}

TEST_F(TweenTest, SpringPositionArrivesInWorldSpaceIgnoringTimeScale) {
    camera->SetLocalPosition({100, 0, 0});  // local and world space differ under it
    auto* sp = widgets::SpringPosition::Begin(*n, {0, 300, 0}, 13);
    // The node starts at world x 100, so reaching world x 0 means a local x of -100. A spring
    // working in local space would stop at world x 100.
    sp->worldSpace = true;
    sp->ignoreTimeScale = true;
    int finished = 0;
    sp->onFinished.Add([&] { ++finished; });
    world.SetTimeScale(0);
    float y0 = n->Position().y;
    h.Step();
    EXPECT_NEAR(n->Position().y, SpringByHand(y0, 300, 13, tz::test::Harness::kDt), 1e-3f);
    EXPECT_TRUE(h.StepUntil([&] { return finished == 1; }, 200));
    // The approach by shares alone would stay slightly short, so exact equality shows that the
    // spring sets the target itself when it ends.
    EXPECT_EQ(n->Position(), (Vec3{0, 300, 0}));
    EXPECT_FALSE(sp->Enabled());
}

TEST_F(TweenTest, ScaledSpringStandsStillWhilePaused) {
    auto* sp = widgets::SpringPosition::Begin(*n, {100, 0, 0}, 10);
    world.SetTimeScale(0);
    h.Step(10);
    EXPECT_FLOAT_EQ(n->LocalPosition().x, 0);
    world.SetTimeScale(1);
    h.Step();
    EXPECT_GT(n->LocalPosition().x, 0);
    // Ten frames without movement must not be taken for arrival.
    EXPECT_TRUE(sp->Enabled());
}

}  // namespace
