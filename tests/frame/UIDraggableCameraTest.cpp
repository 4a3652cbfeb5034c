// The draggable camera: it follows a finger on a drag forwarder, glides on after release by the
// dampening, is held inside its picture at once (Momentum) or springs back after release
// (MomentumAndSpring, real time), and the wheel adds momentum or zooms. The reference values are worked
// out here from the rules: the drag moves 2 x half-height / screen height per pixel, a release keeps
// 0.67 x 0.35 of each move as momentum, and each millisecond the dampening keeps 0.991 of the momentum
// (a momentum is a distance per 1/60 s) while a spring covers 0.013 of the distance left.
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetFixture.h"
#include "platform/engine/Camera.h"
#include "platform/widgets/DragForwarder.h"
#include "platform/widgets/SpringPosition.h"
#include "frame/UIDraggableCamera.h"

namespace tz::test {
namespace {

using Effect = UIDraggableCamera::DragEffect;

constexpr float kPerPixel = 2 * 5.0f / 1920;  // half-height 5 on a 1920-pixel screen
constexpr float kHalfWidth = 5 * 1080.0f / 1920;
constexpr int kFrameMs = 17;  // 1/60 s, rounded to whole milliseconds
constexpr float kMomentumShare = 0.67f * 35 * 0.01f;

float Keep(float strength, int ms) {
    return std::pow(1 - strength * 0.001f, static_cast<float>(ms));
}
// One frame of the dampening, millisecond by millisecond: the distance travelled.
float DampenFrame(float& momentum) {
    float travelled = 0;
    for (int i = 0; i < kFrameMs; ++i) {
        travelled += momentum * 0.06f;
        momentum *= 0.991f;
    }
    return travelled;
}

class UIDraggableCameraTest : public WidgetFixture {
  protected:
    // A picture `pictureWidth` x 20 at the world origin, the camera at (x, 0), and a full-screen drag pad.
    void Build(float pictureWidth, float x, Effect effect, bool withPicture = true) {
        engine::Node* picture = world.CreateNode("Map");
        picture->AddComponent<widgets::Sprite>()->SetSize(pictureWidth, 20);
        camNode = world.CreateNode("MapCamera");
        camNode->SetLocalPosition({x, 0, -10});
        camera = camNode->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        drag = camNode->AddComponent<UIDraggableCamera>();
        if (withPicture) drag->rootForBounds = picture;
        drag->dragEffect = effect;
        pad = AddSprite(uiCamera, "Pad", {}, 1080, 1920, true)->GetNode();
        pad->AddComponent<widgets::DragForwarder>()->target = drag;
        h.Step();
    }
    // Presses the pad and moves the finger by `step` pixels `moves` times, a frame each (held there).
    void DragBy(engine::Vec2 step, int moves) {
        start = *ScreenPointOf(*pad);
        world.GetInput().QueueTouch(0, start, engine::TouchPhase::Began);
        h.Step();
        for (int i = 1; i <= moves; ++i) {
            finger = start + step * static_cast<float>(i);
            world.GetInput().QueueTouch(0, finger, engine::TouchPhase::Moved);
            h.Step();
        }
    }
    void Release() {
        world.GetInput().QueueTouch(0, finger, engine::TouchPhase::Ended);
        h.Step();
    }
    float X() const { return camNode->Position().x; }

    engine::Node* camNode = nullptr;
    engine::Camera* camera = nullptr;
    UIDraggableCamera* drag = nullptr;
    engine::Node* pad = nullptr;
    engine::Vec2 start, finger;
};

TEST_F(UIDraggableCameraTest, FollowsTheFingerAndGlidesOnByTheDampening) {
    Build(100, 0, Effect::Momentum);
    DragBy({-100, 0}, 4);
    // The first move only starts the drag.
    const float move = 100 * kPerPixel;
    EXPECT_NEAR(X(), 3 * move, 1e-4f);
    EXPECT_FLOAT_EQ(camNode->Position().y, 0);
    float momentum = 0;
    for (int i = 0; i < 3; ++i) momentum = (momentum + kMomentumShare * move) * Keep(9, kFrameMs);
    EXPECT_NEAR(drag->currentMomentum().x, momentum, 1e-5f) << "held still, the momentum fades";

    const float released = X();
    Release();
    float expectedMomentum = momentum;
    const float firstGlide = DampenFrame(expectedMomentum);
    EXPECT_NEAR(X() - released, firstGlide, 0.01f * firstGlide);
    EXPECT_NEAR(drag->currentMomentum().x, expectedMomentum, 1e-5f);

    float glide = firstGlide;
    while (std::abs(expectedMomentum) > 0.01f) glide += DampenFrame(expectedMomentum);
    h.StepSeconds(3);
    EXPECT_NEAR(X() - released, glide, 0.01f * glide);
    const float stopped = X();
    h.Step(10);
    EXPECT_FLOAT_EQ(X(), stopped) << "it comes to rest";
}

TEST_F(UIDraggableCameraTest, PastTheEdgeMomentumPutsItBackAtOnceAndDropsTheMomentum) {
    Build(20, 6, Effect::Momentum);
    DragBy({-200, 0}, 4);
    const float edge = 10 - kHalfWidth;  // the view's right side on the picture's
    EXPECT_NEAR(X(), edge, 1e-4f);
    EXPECT_EQ(drag->currentMomentum(), (engine::Vec2{}));
    Release();
    h.Step(30);
    EXPECT_NEAR(X(), edge, 1e-4f);
}

TEST_F(UIDraggableCameraTest, PastTheEdgeMomentumAndSpringSpringsBackAfterReleaseInRealTime) {
    Build(20, 6, Effect::MomentumAndSpring);
    DragBy({-200, 0}, 4);
    const float out = 6 + 3 * 200 * kPerPixel;
    EXPECT_NEAR(X(), out, 1e-4f) << "no hold while the finger is down";
    drag->currentMomentum({0, 0});
    world.SetTimeScale(0);
    Release();
    const float edge = 10 - kHalfWidth;
    EXPECT_NEAR(X(), edge + (out - edge) * Keep(13, kFrameMs), 1e-4f);
    h.StepSeconds(3);
    EXPECT_FLOAT_EQ(X(), edge);
    EXPECT_FALSE(camNode->GetComponent<widgets::SpringPosition>()->Enabled());
}

TEST_F(UIDraggableCameraTest, KeepsTheViewCoveredByALargePictureAndASmallOneInView) {
    struct Case {
        const char* name;
        float pictureWidth;
        engine::Vec2 padding;
        bool relative;
        float cameraX;
        float offset;  // how far the view reaches past the picture; the camera moves back by it
    };
    const Case cases[] = {
        {"large, inside", 20, {}, true, 0, 0},
        {"large, past the right side", 20, {}, true, 8, 8 + kHalfWidth - 10},
        {"large, past the left side", 20, {}, true, -8, -8 - kHalfWidth + 10},
        {"small, sticking out on the left", 2, {}, true, 2, 2 - kHalfWidth + 1},
        {"small, sticking out on the right", 2, {}, true, -2, -2 + kHalfWidth - 1},
        {"padding in parts of the view", 20, {0.1f, 0}, true, 8, 8 + kHalfWidth - 10 - 0.1f * 2 * kHalfWidth},
        {"padding in world units", 20, {1, 0}, false, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.pictureWidth, c.cameraX, Effect::Momentum);
        drag->padding = c.padding;
        drag->paddingIsRelative = c.relative;
        EXPECT_EQ(drag->ConstrainToBounds(true, true), c.offset != 0);
        EXPECT_NEAR(X(), c.cameraX - c.offset, 1e-4f);
        EXPECT_FLOAT_EQ(camNode->Position().y, 0);
        world.FindByName("Map")->Destroy();
        camNode->Destroy();
        pad->Destroy();
        h.Step();
    }
}

TEST_F(UIDraggableCameraTest, TheWheelAddsMomentumAfterCancellingAnOppositeTurn) {
    Build(100, 0, Effect::Momentum);
    drag->scrollWheelFactor = 0.5f;
    drag->Scroll(-2);
    EXPECT_FLOAT_EQ(drag->m_scroll, -1);
    drag->Scroll(1);
    EXPECT_FLOAT_EQ(drag->m_scroll, 0.5f);
    h.Step();
    EXPECT_NEAR(drag->m_scroll, 0.5f * Keep(20, kFrameMs), 1e-6f);
    float momentum = 0.5f * 20;
    const float moved = DampenFrame(momentum);
    EXPECT_NEAR(drag->currentMomentum().x, momentum, 1e-4f);
    EXPECT_NEAR(drag->currentMomentum().y, momentum, 1e-4f);
    EXPECT_NEAR(X(), moved, 0.01f * moved);
}

TEST_F(UIDraggableCameraTest, TheWheelZoomsWithinItsRange) {
    Build(100, 0, Effect::Momentum);
    drag->scrollZoomRange = {2, 8};
    drag->scrollWheelFactor = 1;
    EXPECT_FLOAT_EQ(drag->zoom(), 0.5f);
    drag->Scroll(1);
    h.Step();
    EXPECT_NEAR(camera->orthographicSize, 5 - (1 - Keep(1, kFrameMs)), 1e-5f);
    EXPECT_NEAR(drag->m_scroll, Keep(5, kFrameMs), 1e-5f);
    EXPECT_FLOAT_EQ(X(), 0) << "a zooming wheel does not move the camera";
    for (int i = 0; i < 20; ++i) drag->Scroll(1);
    h.StepSeconds(5);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2) << "held at the near end";
    EXPECT_FLOAT_EQ(drag->m_scroll, 0);

    struct Case {
        engine::Vec2 range;
        float size, zoom;
    };
    const Case cases[] = {
        {{2, 8}, 1, 0}, {{2, 8}, 9, 1}, {{2, 8}, 6.5f, 0.75f}, {{3, 3}, 3, 0}, {{0, 8}, 4, 1}};
    for (const Case& c : cases) {
        drag->scrollZoomRange = c.range;
        camera->orthographicSize = c.size;
        EXPECT_FLOAT_EQ(drag->zoom(), c.zoom) << c.range.x << ".." << c.range.y << " at " << c.size;
    }
}

TEST_F(UIDraggableCameraTest, WithoutAPictureItSwitchesOffAndStaysPut) {
    Build(20, 0, Effect::Momentum, false);
    EXPECT_FALSE(drag->Enabled());
    DragBy({-200, 0}, 4);
    Release();
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(drag->ConstrainToBounds(true, true));
}

}  // namespace
}  // namespace tz::test
