// Constant-speed rotation about an axis of the object's own: speed in degrees per second of game time,
// start, stop and toggle, and the axis normalised or zero.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/World.h"
#include "support/Harness.h"
#include "frame/ObjectRotation.h"

namespace tz::test {
namespace {

TEST(ObjectRotationTest, TurnsBySpeedTimesGameTimeAboutItsAxis) {
    struct Case {
        const char* name;
        engine::Vec3 axis;
        float timeScale;
        bool autoStart;
        engine::Vec3 euler;  // after one second
    };
    const Case cases[] = {
        {"about its own z", {0, 0, 1}, 1, true, {0, 0, 90}},
        {"half the game time, half the turn", {0, 0, 1}, 0.5f, true, {0, 0, 45}},
        {"the axis is normalised", {0, 0, 2}, 1, true, {0, 0, 90}},
        {"backwards about z", {0, 0, -3}, 1, true, {0, 0, -90}},
        {"about its own y", {0, 1, 0}, 0.5f, true, {0, 45, 0}},
        {"a zero axis does not turn", {0, 0, 0}, 1, true, {0, 0, 0}},
        {"without auto start it waits", {0, 0, 1}, 1, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.World().RegisterScene("Spin", [](engine::Scene&, engine::World&) {});
        h.World().LoadSceneNow("Spin");
        engine::Node* node = h.World().CreateNode("Coin");
        auto* rotation = node->AddComponent<ObjectRotation>();
        rotation->m_autoStart = c.autoStart;
        rotation->SetRotationAxis(c.axis);
        h.World().SetTimeScale(c.timeScale);
        h.Step(60);
        const engine::Vec3 e = node->LocalEuler();
        EXPECT_NEAR(e.x, c.euler.x, 0.01f);
        EXPECT_NEAR(e.y, c.euler.y, 0.01f);
        EXPECT_NEAR(e.z, c.euler.z, 0.01f);
    }
}

TEST(ObjectRotationTest, StartsStopsAndToggles) {
    Harness h;
    h.World().RegisterScene("Spin", [](engine::Scene&, engine::World&) {});
    h.World().LoadSceneNow("Spin");
    engine::Node* node = h.World().CreateNode("Coin");
    node->SetLocalEuler({30, 0, 10});
    auto* rotation = node->AddComponent<ObjectRotation>();
    rotation->SetRotationSpeed(180);
    h.Step(30);
    EXPECT_NEAR(node->LocalEuler().z, 100, 0.01f);
    EXPECT_FLOAT_EQ(node->LocalEuler().x, 30) << "a turn about its own z leaves the tilt alone";
    rotation->StopRotation();
    h.Step(30);
    EXPECT_NEAR(node->LocalEuler().z, 100, 0.01f);
    rotation->ToggleRotation();
    EXPECT_TRUE(rotation->IsRotating());
    h.Step(30);
    EXPECT_NEAR(node->LocalEuler().z, 190, 0.01f);
    rotation->ToggleRotation();
    EXPECT_FALSE(rotation->IsRotating());
}

TEST(ObjectRotationTest, TurnsAboutATiltedAxisOfItsOwn) {
    // Tilted 90 degrees about x, the object's own y axis points along world z: a turn about it is a turn
    // in the world's x-y plane.
    const engine::Vec3 e = RotateEulerAboutLocalAxis({90, 0, 0}, {0, 1, 0}, 30);
    const engine::Affine m = engine::Affine::TRS({}, e, {1, 1, 1});
    const engine::Vec3 x = m.ApplyVector({1, 0, 0});
    EXPECT_NEAR(x.x, std::cos(30 * engine::kDeg2Rad), 1e-5f);
    EXPECT_NEAR(x.y, std::sin(30 * engine::kDeg2Rad), 1e-5f);
    EXPECT_NEAR(x.z, 0, 1e-5f);
}

}  // namespace
}  // namespace tz::test
