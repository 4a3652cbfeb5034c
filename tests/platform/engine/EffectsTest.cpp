// Headless effects: legacy and sprite-sheet animations and particle systems keep their play state.
#include <gtest/gtest.h>

#include "platform/engine/Effects.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

// Common ground for the tests below: a world with an empty scene, and one node made after the load
// so that it belongs to that scene.
struct EffectsTest : ::testing::Test {
    World world;
    Node* fx = nullptr;
    EffectsTest() {
        world.RegisterScene("S", [](Scene&, World&) {});
        world.LoadSceneNow("S");
        fx = world.CreateNode("EffMerge");
    }
    // Runs whole frames of 0.125 s, rounded to the nearest: 0.25 gives 2 frames, 1 gives 8, and
    // 0.06 gives none. The frame length is exact in binary, so the times add up without drift.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s / 0.125f + 0.5f), 0.125f); }
};

TEST_F(EffectsTest, LegacyAnimationPlaysFromTheStartEachTime) {
    auto* a = fx->AddComponent<LegacyAnimation>();
    a->length = 0.5f;
    a->Play();
    Seconds(0.25f);
    EXPECT_TRUE(a->IsPlaying());
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
    a->Play();
    // Play after Stop begins again at 0 instead of going on from 0.25.
    EXPECT_FLOAT_EQ(a->Time(), 0);
    Seconds(0.5f);
    EXPECT_FALSE(a->IsPlaying());
    // Counts the calls that started it, not completed runs: the first was stopped halfway.
    EXPECT_EQ(a->PlayCount(), 2);
}

TEST_F(EffectsTest, SpriteSheetRewindsToItsFirstFrame) {
    auto* s = fx->AddComponent<SpriteSheetAnimation>();
    s->frameCount = 8;
    s->framesPerSecond = 8;
    s->loop = false;
    s->Play();
    Seconds(0.5f);
    // Half a second at 8 frames per second is frame 4. After 2.5 s it would be frame 20, which is
    // held at 7, the last of 8.
    EXPECT_EQ(s->CurrentFrame(), 4);
    Seconds(2);
    EXPECT_EQ(s->CurrentFrame(), 7) << "holds the last frame";
    EXPECT_FALSE(s->IsPlaying());
    // Rewinding also sets it playing again, although the animation had ended.
    s->Rewind();
    EXPECT_EQ(s->CurrentFrame(), 0);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(EffectsTest, ParticlesPlayStopAndAdvanceWithTheirChildren) {
    auto* p = fx->AddComponent<ParticleSystem>();
    p->duration = 1;
    p->loop = false;
    Node* spark = fx->CreateChild("spark");
    auto* child = spark->AddComponent<ParticleSystem>();
    child->loop = true;
    // True without a step or a call to Play: adding it to an active node is enough.
    EXPECT_TRUE(p->IsPlaying()) << "plays when shown";

    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_FLOAT_EQ(p->Time(), 0);
    p->SetTime(0);
    p->Play();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(p->Time(), 0.5f);
    EXPECT_FLOAT_EQ(child->Time(), 0.5f);
    world.SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(p->Time(), 0.5f) << "scaled time holds it while paused";

    // Driven by hand on real time while paused: advance without restarting.
    p->Simulate(0.25f, true, false);
    // The first flag takes the child system along, the second keeps the time reached, so both go
    // from 0.5 to 0.75.
    EXPECT_FLOAT_EQ(p->Time(), 0.75f);
    EXPECT_FLOAT_EQ(child->Time(), 0.75f);
    EXPECT_TRUE(p->IsPaused());
    world.SetTimeScale(1);
    Seconds(1);
    EXPECT_FLOAT_EQ(p->Time(), 0.75f) << "simulated systems stay paused";
    // Both would reach 1.25. The parent is cut off at its duration of 1, the looping child goes
    // round to 0.25.
    p->Simulate(0.5f, true, false);
    EXPECT_FLOAT_EQ(p->Time(), 1) << "a system that does not loop ends at its duration";
    EXPECT_FLOAT_EQ(child->Time(), 0.25f) << "a looping one wraps";
}

TEST_F(EffectsTest, HidingStopsAndShowingReplays) {
    auto* p = fx->AddComponent<ParticleSystem>();
    p->startSizeMultiplier = 2;
    auto* r = fx->AddComponent<ParticleRenderer>();
    r->lengthScale = 3;
    Seconds(0.25f);
    // Hiding takes effect at once, with no step between. Showing starts from 0, not from the 0.25
    // s already played.
    fx->SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
    fx->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FLOAT_EQ(p->Time(), 0);
    Node* copy = world.Clone(*fx);
    EXPECT_FLOAT_EQ(copy->GetComponent<ParticleSystem>()->startSizeMultiplier, 2);
    EXPECT_FLOAT_EQ(copy->GetComponent<ParticleRenderer>()->lengthScale, 3);
}

}  // namespace
