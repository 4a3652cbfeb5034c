// One-shot effects: their lifetime and end, the pool, pause, shake, timed parts, following, and the two
// companions that play animator states and run particles on real time.
#include <gtest/gtest.h>

#include "core/define/AudioManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Effects.h"
#include "frame/FrameFixture.h"
#include "frame/AnimationEvent.h"
#include "frame/OnceAnimation.h"

namespace tz::test {
namespace {

// Fixture for the one-shot effects. SetUp hangs a template and its pool under the scene
// controller. The tests take copies with PlayObject and move time on with Frame, so each expected
// value follows from adding up the frame lengths. The scene's nodes own what the pointers below
// refer to.
class OnceEffects : public FrameFixture {
  protected:
    // A hidden effect template under the scene controller, with a pool of `reserve` copies.
    void SetUp() override {
        FrameFixture::SetUp();
        holder = Scene()->GetNode()->CreateChild("Pool");
        engine::Node* templ = holder->CreateChild("Spark");
        effect = templ->AddComponent<OnceAnimation>();
        effect->m_lifetime = 1.0f;
        part = templ->CreateChild("Flash");
        // The entry names the template's own child. A copy has to point at its own "Flash"
        // instead, or playing it would switch a part of the template.
        effect->m_timingEnable = {{part, 0.5f}};
        templ->CreateChild("Particles")->AddComponent<engine::ParticleSystem>()->startSizeMultiplier = 2;
        pool = holder->AddComponent<OnceAnimMemPool>();
        pool->m_content = effect;
        pool->m_reservesize = 2;
        // The pool gets its content and reserve size before this first frame, and the tests
        // request objects only after it.
        H().Step();
    }
    // Steps one frame of `dt` seconds.
    void Frame(float dt) { H().Step(1, dt); }

    engine::Node* holder = nullptr;
    engine::Node* part = nullptr;
    OnceAnimation* effect = nullptr;
    OnceAnimMemPool* pool = nullptr;
};

TEST_F(OnceEffects, AnEffectEndsInTheFrameItsLifetimeIsReachedAndIsReusedFromThePool) {
    // The scale argument sets x and y only; z stays 1.
    OnceAnimation* a = pool->PlayObject({1, 2, 0}, 1.5f);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, effect);  // a copy, never the template
    EXPECT_EQ(a->GetNode()->LocalScale(), (engine::Vec3{1.5f, 1.5f, 1}));
    std::vector<std::string> ends;
    a->onEndAnimation = [&](const std::string& name) { ends.push_back(name); };
    engine::Node* flash = a->GetNode()->Find("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(a->m_timingEnable[0].obj, flash);  // the copy switches its own part
    EXPECT_FALSE(flash->ActiveSelf());

    // The frames bring the run to 0.4, 0.8 and 1.2 s. Flash at 0.5 s comes on in the second, and
    // the lifetime of 1 s ends the run in the third.
    Frame(0.4f);
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(flash->ActiveSelf());
    Frame(0.4f);
    EXPECT_TRUE(flash->ActiveSelf());  // its moment, 0.5 s, passed in this frame
    EXPECT_TRUE(ends.empty());
    Frame(0.4f);
    EXPECT_EQ(ends, std::vector<std::string>{a->GetNode()->Name()});
    EXPECT_FALSE(a->GetNode()->ActiveSelf());  // hidden in the same frame
    EXPECT_EQ(a->m_state, -1);

    // The finished copy is handed out again, back in state 0 and with its timed part hidden again.
    // The count stays at the reserve of 2, so the request made no third copy.
    OnceAnimation* again = pool->PlayObject({0, 0, 0}, 1);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->m_state, 0);
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_EQ(pool->GetPrefabsCount(), 2);
}

TEST_F(OnceEffects, APausedGameHoldsTheEffectUnlessItRunsOnScaledTime) {
    OnceAnimation* a = pool->PlayObject({0, 0, 0}, 1);
    // The 0.3 s frame under the flag adds nothing to the life, and the same frame without it adds
    // the full 0.3 s.
    GameDefine::Define::isPause = true;
    Frame(0.3f);
    EXPECT_EQ(a->timerLife(), 0);
    GameDefine::Define::isPause = false;
    Frame(0.3f);
    EXPECT_FLOAT_EQ(a->timerLife(), 0.3f);

    // On scaled time the pause flag does not matter and a time scale of 0 stops it once the smoothed
    // frame time has settled.
    a->m_isStopWhenPause = false;
    // The steps below last at most 7.5 s in total, so a lifetime of 100 s keeps the effect from
    // ending during the measurement.
    a->SetLifeTime(100);
    GameDefine::Define::isPause = true;
    World().SetTimeScale(0);
    // Sixty frames let the smoothed frame time run down to almost nothing; right after the change
    // to 0 the life would still grow. The five further frames then have to leave it within 0.0001
    // s.
    H().Step(60, 0.1f);
    const float settled = a->timerLife();
    H().Step(5, 0.1f);
    EXPECT_NEAR(a->timerLife(), settled, 1e-4f);
    World().SetTimeScale(1);
    // Ten frames make 1 s of real time, but the smoothed frame time climbs back gradually, so the
    // gain lies between 0.6 and 1 s.
    H().Step(10, 0.1f);
    EXPECT_GT(a->timerLife(), settled + 0.6f);
    EXPECT_LT(a->timerLife(), settled + 1.0f);
}

TEST_F(OnceEffects, TheShakeFiresOnceInTheFrameItsMomentPasses) {
    // Counts the shake requests and starts no shake, so the count shows how often the effect
    // fires.
    struct Shaker : CameraShaker {
        int plays = 0;
        void PlayObjectShake(float, float, int) override { ++plays; }
        bool isShaking() const override { return false; }
    } shaker;
    Scene()->m_cameraShake = &shaker;
    OnceAnimation* a = pool->PlayObject({0, 0, 0}, 1);
    a->m_cameraShakeStartTime = 0.5f;
    std::vector<int> after;
    // The life goes 0.3, 0.6, 0.9 s. The moment at 0.5 s lies in the second frame, and the third
    // must not fire again.
    for (int i = 0; i < 3; ++i) {
        Frame(0.3f);
        after.push_back(shaker.plays);
    }
    EXPECT_EQ(after, (std::vector<int>{0, 1, 1}));
    // The shaker lives on this function's stack, so the scene must let go of it before the
    // function returns.
    Scene()->m_cameraShake = nullptr;
}

TEST_F(OnceEffects, FollowingAHiddenObjectEndsTheRunOnTheNextFrame) {
    engine::Node* target = Scene()->GetNode()->CreateChild("Target");
    target->SetPosition({3, 4, 0});
    OnceAnimation* a = pool->PlayObject({0, 0, 0}, 1);
    int ends = 0;
    a->onEndAnimationWithObject = [&](engine::Node*) { ++ends; };
    a->SetFollowObject(target);
    Frame(0.1f);
    EXPECT_EQ(a->GetNode()->Position(), (engine::Vec3{3, 4, 0}));
    // The first frame after the target is hidden still passes without an end; the second reports
    // it once and hides the effect.
    target->SetActive(false);
    Frame(0.1f);
    EXPECT_EQ(ends, 0);
    Frame(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
}

TEST_F(OnceEffects, ARunCutOffByHidingStartsAWholeNewRunOnTheNextShowAndADestroyingRunGoesAway) {
    OnceAnimation* a = pool->PlayObject({0, 0, 0}, 1);
    // For a life of 1 s the step count below is int(0.95 / 0.1) = 9 frames, or 0.9 s, just short
    // of the end; two more reach 1.1 s. Had the 0.4 s of the old run counted, the effect would
    // already be hidden after the nine.
    const float life = a->maxLifeTime();
    Frame(0.4f);
    a->GetNode()->SetActive(false);  // cut off half-way
    a->GetNode()->SetActive(true);
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    EXPECT_EQ(a->timerLife(), 0);
    // The whole lifetime again, not what was left of the old run.
    H().Step(int((life - 0.05f) / 0.1f), 0.1f);
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    H().Step(2, 0.1f);
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    a->GetNode()->SetActive(true);

    // With true the run destroys its node at the end instead of hiding it.
    a->initialize(true);
    // After the three frames, 1.2 s in all, the pointer a is dangling and must not be used. The
    // handle can still be asked and gives null for a destroyed node.
    engine::Handle<engine::Node> handle = a->GetNode()->GetHandle();
    H().Step(3, 0.4f);
    EXPECT_EQ(handle.Get(), nullptr);
    // The pool drops it at its next request and hands out the other copy.
    OnceAnimation* next = pool->PlayObject({0, 0, 0}, 1);
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(pool->GetPrefabsCount(), 1);
}

TEST_F(OnceEffects, TheDelayedSoundAndTheParticleSizesFollowTheEffect) {
    OnceAnimation* a = pool->PlayObject({0, 0, 0}, 1);
    a->m_timerStartSFX = 0.3f;
    a->m_strNameOfSFX = "Button00";
    // PlayObject has already begun a run, so the run is started again after the sound's delay and
    // name are set.
    a->initialize(false);
    // Counts over all effect sources, since the test does not depend on which one plays the clip.
    auto plays = [] {
        int n = 0;
        for (auto* s : AudioManager::get()->EffectSources())
            for (auto& r : s->PlayLog()) n += r.clip == "Button00";
        return n;
    };
    // The life reaches 0.2 s, then 0.4 s, so the delay of 0.3 s passes in the second frame.
    Frame(0.2f);
    EXPECT_EQ(plays(), 0);
    Frame(0.2f);
    EXPECT_EQ(plays(), 1);

    a->GetNode()->SetLocalScale({3, 4, 0});  // length 5
    a->UpdateParticleSize();
    auto* ps = a->GetNode()->Find("Particles")->GetComponent<engine::ParticleSystem>();
    // The template's multiplier of 2 times the scale's length of 5.
    EXPECT_FLOAT_EQ(ps->startSizeMultiplier, 10);
}

TEST_F(OnceEffects, AnimationPlayerPlaysKnownClipsOnly) {
    engine::Node* n = Scene()->GetNode()->CreateChild("Animated");
    auto* animator = n->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->clips = {{"Idle", 1, true, {}}, {"Win", 2, false, {}}};
    // "Lose" is a state without a clip, so there are three states but two clip lengths.
    controller->states = {{"Idle", "Idle", 1}, {"Win", "Win", 1}, {"Lose", "", 1}};
    animator->SetController(controller);
    auto* player = n->AddComponent<AnimationPlayer>();
    EXPECT_EQ(player->ClipLengths().size(), 2u);

    player->Play("Lose");  // a state but no clip of the controller
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    player->Play("Win");
    EXPECT_EQ(animator->CurrentStateName(), "Win");
    EXPECT_FALSE(player->isPlaying());  // at time 0
    // Half a second of the 2 s clip is a quarter of the way through. The player counts as playing
    // here, but neither at the very start nor at the end, where PlayLast puts it.
    H().StepSeconds(0.5f);
    EXPECT_TRUE(player->isPlaying());
    player->PlayLast("Win");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(OnceEffects, ParticlesOnRealTimeKeepMovingWhileTheGameIsPaused) {
    engine::Node* n = Scene()->GetNode()->CreateChild("Smoke");
    auto* ps = n->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    // One second stays well inside the 5 s, so the time read at the end has not been cut off by
    // the duration.
    ps->duration = 5;
    n->AddComponent<ParticleUnscaleAnimate>();
    H().Step();
    World().SetTimeScale(0);
    H().StepSeconds(1);
    EXPECT_NEAR(ps->Time(), 1, 0.05f);
}

}  // namespace
}  // namespace tz::test
