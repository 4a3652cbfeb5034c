#pragma once
// A headless world with an empty scene and a UI root for the frame's own widgets: the UI camera sits at the
// origin with one unit a screen pixel, so the world point (0, 0) is the middle of the 1080 x 1920 screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"
#include "support/Harness.h"
#include "support/UiDriver.h"

namespace tz::test {

class WidgetFixture : public ::testing::Test {
  protected:
    WidgetFixture() {
        world.RegisterScene("Widgets", [](engine::Scene&, engine::World&) {});
        world.LoadSceneNow("Widgets");
        uiRoot = world.ActiveScene()->AddRoot(widgets::MakeUiRoot("UI Root"));
        uiCamera = uiRoot->Find("Camera");
    }

    // A w x h sprite "name" at `position` under `parent`; with `button` also a touch area.
    widgets::Sprite* AddSprite(engine::Node* parent, const std::string& name, engine::Vec3 position, float w,
                               float hgt, bool button = false) {
        engine::Node* n = parent->CreateChild(name);
        n->SetLayer(parent->Layer());
        n->SetLocalPosition(position);
        auto* sprite = n->AddComponent<widgets::Sprite>();
        sprite->SetSize(w, hgt);
        if (button) widgets::MakeButton(*n);
        return sprite;
    }

    // A touch held on the object: press, then release, a frame each.
    void PressOn(const engine::Node& node) { Touch(node, engine::TouchPhase::Began); }
    void ReleaseOn(const engine::Node& node) { Touch(node, engine::TouchPhase::Ended); }

    Harness h;
    engine::World& world = h.World();
    engine::Node* uiRoot = nullptr;
    engine::Node* uiCamera = nullptr;

  private:
    void Touch(const engine::Node& node, engine::TouchPhase phase) {
        auto point = ScreenPointOf(node);
        ASSERT_TRUE(point) << node.Name() << " has no touch area";
        world.GetInput().QueueTouch(0, *point, phase);
        h.Step();
    }
};

}  // namespace tz::test
