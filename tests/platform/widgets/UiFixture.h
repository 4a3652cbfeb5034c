#pragma once
// A headless world with a loaded empty scene and a UI root (camera at the origin, one unit a pixel: the
// world point (0, 0) is the screen's middle, (540, 960) on the default 1080 x 1920 screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"
#include "support/Harness.h"
#include "support/UiDriver.h"

namespace uitest {

inline engine::Vec2 Screen(engine::Vec2 world) {
    return {world.x + 540, world.y + 960};
}

struct UiFixture : ::testing::Test {
    tz::test::Harness h;
    engine::World& world = h.World();
    engine::Node* root = nullptr;
    engine::Node* camera = nullptr;
    std::vector<std::string> events;

    UiFixture() {
        world.RegisterScene("Ui", [](engine::Scene&, engine::World&) {});
        world.LoadSceneNow("Ui");
        root = world.ActiveScene()->AddRoot(widgets::MakeUiRoot("UI Root"));
        camera = root->Find("Camera");
    }

    // A sprite button of w x h at `pos` under `parent` whose clicks and presses are logged in `events`.
    engine::Node* Button(engine::Node* parent, const std::string& name, engine::Vec3 pos, float w, float hgt,
                         int depth = 0) {
        engine::Node* n = parent->CreateChild(name);
        n->SetLocalPosition(pos);
        auto* s = n->AddComponent<widgets::Sprite>();
        s->SetSize(w, hgt);
        s->depth = depth;
        auto* l = widgets::MakeButton(*n);
        l->AddClick([this](engine::Node* o) { events.push_back("click " + o->Name()); });
        l->AddPress(
            [this](engine::Node* o, bool p) { events.push_back((p ? "press " : "release ") + o->Name()); });
        return n;
    }
    engine::Node* PanelNode(engine::Node* parent, const std::string& name, int depth) {
        engine::Node* n = parent->CreateChild(name);
        n->AddComponent<widgets::Panel>()->depth = depth;
        return n;
    }
    void TapWorld(engine::Vec2 p) {
        h.Tap(Screen(p));
        h.Step(2);
    }
};

}  // namespace uitest
