// Buttons through the game rules: wiring, and the disabled marker with its tint and touch areas,
// clicked through the real hit-test path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/define/GameDefine.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"
#include "support/Harness.h"
#include "support/UiDriver.h"

using GameDefine::Define;

namespace {

const engine::Color kWhite = Define::kEnabledTint;
const engine::Color kGrey = Define::kDisabledTint;

struct Buttons : ::testing::Test {
    // Builds a button under the UI camera with its own sprite and two children, an icon sprite and
    // a texture, so a test can tell a tint of the button alone from one that reaches its children.
    Buttons() {
        h.World().RegisterScene("Ui", [](engine::Scene&, engine::World&) {});
        h.World().LoadSceneNow("Ui");
        engine::Node* root = h.World().ActiveScene()->AddRoot(widgets::MakeUiRoot("UI Root"));
        button = root->Find("Camera")->CreateChild("Buy");
        sprite = button->AddComponent<widgets::Sprite>();
        sprite->SetSize(200, 80);
        widgets::MakeButton(*button);
        // Records the node's name at the moment of the click.
        Define::AddClickEventListener(button, [this](engine::Node* n) { clicks.push_back(n->Name()); });
        icon = button->CreateChild("Icon");
        iconSprite = icon->AddComponent<widgets::Sprite>();
        picture = button->CreateChild("Picture")->AddComponent<widgets::TextureWidget>();
        // Taken once, while the touch area is on, and kept: later taps hit the same spot even
        // after a test has switched the area off.
        point = *tz::test::ScreenPointOf(*button);
    }
    // Taps where the button is, whether or not its touch area is on.
    void Tap() {
        h.Tap(point);
        h.Step(2);
    }
    widgets::HitBox* Box() { return button->GetComponent<widgets::HitBox>(); }

    tz::test::Harness h;
    engine::Node* button = nullptr;
    engine::Node* icon = nullptr;
    widgets::Sprite* sprite = nullptr;
    widgets::Sprite* iconSprite = nullptr;
    widgets::TextureWidget* picture = nullptr;
    engine::Vec2 point;
    std::vector<std::string> clicks;
};

TEST_F(Buttons, DisablingAndEnablingRestoresNameTintAndTouchArea) {
    // A first tap shows that the button works before anything is disabled.
    Tap();
    EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});

    // The last argument makes the call switch the touch area along with the name and tint.
    Define::SetButtonEnable(button, false, true);
    EXPECT_EQ(button->Name(), "Buy_disable");
    EXPECT_FALSE(Define::isButtonEnable(button));
    EXPECT_EQ(sprite->color, kGrey);
    EXPECT_FALSE(Box()->Enabled());
    Tap();
    EXPECT_EQ(clicks.size(), 1u) << "a disabled touch area takes no taps";

    // The state is in the name: a second disable changes nothing at all.
    sprite->color = {1, 0, 0, 1};
    Define::SetButtonEnable(button, false, true);
    EXPECT_EQ(button->Name(), "Buy_disable");
    EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 1}));

    Define::SetButtonEnable(button, true, true);
    EXPECT_EQ(button->Name(), "Buy");
    EXPECT_TRUE(Define::isButtonEnable(button));
    EXPECT_EQ(sprite->color, kWhite);
    EXPECT_TRUE(Box()->Enabled());
    Tap();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Buy", "Buy"}));

    // Without the collider flag only the name and tint change.
    Define::SetButtonEnable(button, false, false);
    // The name carries the marker at this point, yet the touch area still takes taps.
    EXPECT_TRUE(Box()->Enabled());
    Define::UpdateButtonEnable(button, true);
    EXPECT_EQ(button->Name(), "Buy");
}

TEST_F(Buttons, EnablingAButtonThatWasNeverMarkedTouchesNothing) {
    Define::SetButtonForceEnable(button, false, true);
    EXPECT_EQ(button->Name(), "Buy") << "the forced form leaves the name alone";
    EXPECT_EQ(sprite->color, kGrey);
    EXPECT_FALSE(Box()->Enabled());
    // The forced call left no marker in the name, so the ordinary enable takes the button for
    // enabled already and returns early. The grey tint and the dead touch area both stay: a forced
    // disable is not undone by this call.
    Define::SetButtonEnable(button, true, true);
    EXPECT_EQ(sprite->color, kGrey);
    EXPECT_FALSE(Box()->Enabled());
}

TEST_F(Buttons, ExemptSpritesKeepTheirColourAndSpriteSwapTintsTheWholeButton) {
    // The tag only exempts the tint; the name marker and the touch area still change.
    button->SetTag("UIException");
    Define::SetButtonEnable(button, false, true);
    EXPECT_EQ(button->Name(), "Buy_disable");
    EXPECT_EQ(sprite->color, kWhite) << "tagged Exception";
    EXPECT_FALSE(Box()->Enabled());
    button->SetTag("Untagged");

    Define::SetButtonEnable(button, true, "btn_on", "btn_off", true);
    EXPECT_EQ(button->Name(), "Buy");
    // Disabled twice on purpose: a second marker in the name would survive the single enable
    // further down.
    Define::SetButtonEnable(button, false, "btn_on", "btn_off", true);
    Define::SetButtonEnable(button, false, "btn_on", "btn_off", true);
    EXPECT_EQ(button->Name(), "Buy_disable") << "the marker is added once";
    EXPECT_EQ(sprite->spriteName, "btn_off");
    EXPECT_EQ(sprite->color, kGrey);
    // The sprite-swap form also tints the children, the icon and the texture alike.
    EXPECT_EQ(iconSprite->color, kGrey);
    EXPECT_EQ(picture->color, kGrey);
    // Tagged while it is grey. Exempt means left as it is, so the icon stays grey when the rest of
    // the button turns white again.
    icon->SetTag("Exception");
    Define::SetButtonEnable(button, true, "btn_on", "btn_off", true);
    EXPECT_EQ(button->Name(), "Buy");
    EXPECT_EQ(sprite->spriteName, "btn_on");
    EXPECT_EQ(iconSprite->color, kGrey) << "exempt child";
    EXPECT_EQ(picture->color, kWhite);
    EXPECT_TRUE(Box()->Enabled());
}

TEST_F(Buttons, HandlersAreAddedRemovedAndHeldBack) {
    std::vector<std::string> log;
    // The last argument is a hold time: after a click that was taken, further clicks are ignored
    // for one second.
    const widgets::ListenerId second = Define::AddClickEventListener(
        button, [&](engine::Node*) { log.push_back("second"); }, 1.0f);
    Define::AddPressEventListener(button,
                                  [&](engine::Node*, bool down) { log.push_back(down ? "down" : "up"); });
    Tap();
    // The press handler hears the release before the click handlers run.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "second"}));
    Tap();
    // The second tap adds only its "down" and "up": 3 + 2 = 5.
    EXPECT_EQ(log.size(), 5u) << "within the hold time the click is ignored";
    EXPECT_TRUE(Define::PopClickEventListener(button, second));
    // Waits out the hold, so that the missing "second" can only come from the removal of its
    // handler.
    h.StepSeconds(1.1f);
    Tap();
    EXPECT_EQ(log.back(), "up");
    // Three taps but two entries: the hold time also kept the second tap from the fixture's own
    // handler, though that one was added without a hold.
    EXPECT_EQ(clicks.size(), 2u);
    // Without a node nothing is wired, and the id is 0.
    EXPECT_EQ(Define::AddClickEventListener(nullptr, [](engine::Node*) {}), 0u);
    Define::SetButtonEnable(nullptr, false, true);  // a missing object is ignored
}

}  // namespace
