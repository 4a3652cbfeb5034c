// The camera shake: the damped sine it draws frame by frame, how it ends (waves, the 40-frame cap, the
// one-second guard, power saving, Empty, a disabled shaker) and always exactly at its origin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/define/GameDefine.h"
#include "platform/engine/World.h"
#include "support/Harness.h"
#include "frame/ObjectShake.h"

namespace tz::test {
namespace {

constexpr engine::Vec3 kOrigin{1, 2, -10};

class ObjectShakeTest : public ::testing::Test {
  protected:
    ObjectShakeTest() {
        world.RegisterScene("Shake", [](engine::Scene&, engine::World&) {});
        world.LoadSceneNow("Shake");
        camera = world.CreateNode("Camera2D");
        camera->SetLocalPosition(kOrigin);
        shaker = world.CreateNode("Lobby")->AddComponent<ObjectShake>();
        shaker->SetShakeObject(camera);
        h.Step();
    }
    ~ObjectShakeTest() override { GameDefine::Define::enablePowerSaving = 0; }

    // Frames stepped (at `dt`) until the shake ends, each frame's y recorded; the call's own step first.
    int Run(float distance, float speed, int count, float dt, std::vector<float>* ys = nullptr) {
        shaker->PlayObjectShake(distance, speed, count);
        if (ys) ys->push_back(camera->LocalPosition().y);
        int frames = 0;
        while (shaker->isShaking() && frames < 1000) {
            h.Step(1, dt);
            ++frames;
            if (ys && shaker->isShaking()) ys->push_back(camera->LocalPosition().y);
        }
        return frames;
    }

    Harness h;
    engine::World& world = h.World();
    engine::Node* camera = nullptr;
    ObjectShake* shaker = nullptr;
};

TEST_F(ObjectShakeTest, DrawsADampedSineOnYAndEndsAtItsOrigin) {
    const float dt = Harness::kDt;
    std::vector<float> ys;
    const int frames = Run(0.2f, 50, 3, dt, &ys);

    // The reference: y = origin + dt x 60 x sin(phase) x amplitude; a wave ends past 2 pi and halves.
    std::vector<float> expected;
    float t = 0, hit = 0, amplitude = 0.2f;
    for (int waves = 3; waves > 0;) {
        const float angle = (t - hit) * 50;
        expected.push_back(kOrigin.y + dt * 60 * std::sin(angle) * amplitude);
        if (angle > 6.2831855f) {
            --waves;
            hit = t;
            amplitude *= 0.5f;
        }
        t += dt;
    }
    ASSERT_EQ(ys.size(), expected.size());
    EXPECT_EQ(expected.size(), 25u) << "waves of 9, 8 and 8 frames";
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(camera->LocalPosition(), kOrigin);
}

TEST_F(ObjectShakeTest, EndsByItsWavesTheFrameCapOrTheOneSecondGuard) {
    struct Case {
        const char* name;
        float speed;
        int count;
        float dt;
        int minFrames, maxFrames;
    };
    const Case cases[] = {
        {"three quick waves", 50, 3, 1.0f / 60, 25, 25},
        {"slow waves are cut at 40 frames", 5, 5, 1.0f / 60, 40, 40},
        {"long frames meet the one-second guard first", 5, 5, 1.0f / 30, 29, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = Run(0.5f, c.speed, c.count, c.dt);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(camera->LocalPosition(), kOrigin);
    }
}

TEST_F(ObjectShakeTest, ASecondShakeWhileOneRunsIsIgnored) {
    shaker->PlayObjectShake(0.2f, 50, 3);
    h.Step(3);
    shaker->PlayObjectShake(5, 5, 9);
    EXPECT_FLOAT_EQ(shaker->m_fDistance, 0.2f);
    EXPECT_FLOAT_EQ(shaker->m_fSpeed, 50);
    EXPECT_EQ(shaker->m_fShakeNumber, 3);
}

TEST_F(ObjectShakeTest, StopsAtOnceAtItsOriginWhenEmptiedDisabledOrSaving) {
    shaker->PlayObjectShake(0.5f, 50, 5);
    h.Step(4);
    ASSERT_NE(camera->LocalPosition(), kOrigin);
    shaker->Empty();
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(camera->LocalPosition(), kOrigin);
    h.Step(3);
    EXPECT_EQ(camera->LocalPosition(), kOrigin) << "the routine is gone";

    // A disabled shaker loses its routine; it still puts the object back and can shake again.
    shaker->PlayObjectShake(0.5f, 50, 5);
    h.Step(4);
    shaker->SetEnabled(false);
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(camera->LocalPosition(), kOrigin);
    shaker->SetEnabled(true);
    EXPECT_EQ(Run(0.2f, 50, 3, Harness::kDt), 25);

    // Power saving takes a single step and ends there.
    GameDefine::Define::enablePowerSaving = 1;
    shaker->PlayObjectShake(0.5f, 50, 5);
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(camera->LocalPosition(), kOrigin);
}

TEST_F(ObjectShakeTest, TheSmoothingTargetIsCappedAndTheOriginFollowsTheObject) {
    shaker->MaxMove = 3;
    shaker->PlayObjectShake(0.2f, 50, 3);
    EXPECT_FLOAT_EQ(shaker->m_smoothTarget.x, kOrigin.x + 5);
    h.Step(2);
    EXPECT_FLOAT_EQ(shaker->m_smoothTarget.x, 3);
    shaker->Empty();

    // A shake starts from where the object is now; SetOriginPosition moves it there.
    camera->SetLocalPosition({4, 4, -10});
    EXPECT_EQ(Run(0.2f, 50, 3, Harness::kDt), 25);
    EXPECT_EQ(camera->LocalPosition(), (engine::Vec3{4, 4, -10}));
    shaker->SetOriginPosition(kOrigin);
    EXPECT_EQ(camera->LocalPosition(), kOrigin);
}

TEST_F(ObjectShakeTest, InstanceIsTheLastShakerMadeUntilItIsDestroyed) {
    EXPECT_EQ(ObjectShake::Instance, shaker);
    engine::Node* other = world.CreateNode("Battle");
    auto* second = other->AddComponent<ObjectShake>();
    h.Step();
    EXPECT_EQ(ObjectShake::Instance, second);
    other->Destroy();
    h.Step();
    EXPECT_EQ(ObjectShake::Instance, nullptr);
}

}  // namespace
}  // namespace tz::test
