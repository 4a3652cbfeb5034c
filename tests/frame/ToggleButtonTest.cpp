// Toggle buttons (group looks, the edge they react to, auto-release, disabling, blocked and hooked input)
// and the on / off switch, driven through the real touch path.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/UiInput.h"
#include "frame/SwitchButton.h"
#include "frame/ToggleButton.h"

namespace tz::test {
namespace {

const engine::Color kYellow{1, 0.9f, 0.1f, 1};
const engine::Color kGrey{0.6f, 0.6f, 0.6f, 1};

// Fixture for the toggle buttons. AddToggle gives each one distinct sprites, tints and scales for
// its two looks, and the two Looks helpers compare all of them together with the flag. A look
// applied only in part therefore matches neither helper.
class ToggleButtonTest : public WidgetFixture {
  protected:
    // A tab button with a caption: pressed "TabOn" at scale 1.2 in yellow, normal "TabOff" at 1 in grey.
    ToggleButton* AddToggle(const std::string& name, float x) {
        widgets::Sprite* sprite = AddSprite(uiCamera, name, {x, 0, 0}, 100, 100, true);
        auto* label = sprite->GetNode()->CreateChild("Label")->AddComponent<widgets::Label>();
        auto* toggle = sprite->GetNode()->AddComponent<ToggleButton>();
        toggle->m_sprite = sprite;
        toggle->m_strTitle = label;
        toggle->m_press = "TabOn";
        toggle->m_normal = "TabOff";
        toggle->m_clrPress = kYellow;
        toggle->m_clrNormal = kGrey;
        toggle->m_sizePress = 1.2f;
        return toggle;
    }
    // The comparisons are exact, so a pressed button that was whitened by SetEnable fails here
    // although isPressed is still true.
    static bool LooksPressed(const ToggleButton* t) {
        const widgets::Sprite* s = t->m_sprite.Get();
        return t->isPressed && s->spriteName == "TabOn" && s->color == kYellow &&
               s->GetNode()->LocalScale() == engine::Vec3{1.2f, 1.2f, 1} && t->m_strTitle->color == kYellow;
    }
    static bool LooksNormal(const ToggleButton* t) {
        const widgets::Sprite* s = t->m_sprite.Get();
        return !t->isPressed && s->spriteName == "TabOff" && s->color == kGrey &&
               s->GetNode()->LocalScale() == engine::Vec3{1, 1, 1} && t->m_strTitle->color == kGrey;
    }
};

TEST_F(ToggleButtonTest, AGroupShowsExactlyTheLastPressedMember) {
    std::vector<ToggleButton*> tabs;
    // The centres stand at -300, -100, 100 and 300. Even at the pressed scale a button is 120
    // wide, so neighbours do not overlap and a click reaches the one meant.
    for (int i = 0; i < 4; ++i) tabs.push_back(AddToggle("Tab" + std::to_string(i), -300.0f + 200.0f * i));
    // Every button's group holds all four, itself included.
    for (ToggleButton* t : tabs)
        for (ToggleButton* member : tabs) t->m_groups.emplace_back(member);
    h.Step();
    ToggleButton::Initialize(tabs, 0);

    // The second 2 presses the tab that is already on, which must stay on rather than flip; the 0
    // then moves the choice back to the tab that Initialize had picked.
    for (int pick : {2, 2, 0}) {
        SCOPED_TRACE(pick);
        ASSERT_TRUE(Click(h, *tabs[pick]->GetNode()));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(i == pick ? LooksPressed(tabs[i]) : LooksNormal(tabs[i])) << i;
    }
}

TEST_F(ToggleButtonTest, InitializeSkipsHiddenButtons) {
    std::vector<ToggleButton*> tabs = {AddToggle("A", -200), AddToggle("B", 0), AddToggle("C", 200)};
    h.Step();
    ToggleButton::Initialize(tabs, 0);
    tabs[1]->GetNode()->SetActive(false);
    // The index picks the hidden button itself. The visible ones still go to normal and the hidden
    // one is passed over, so no button ends up pressed.
    ToggleButton::Initialize(tabs, 1);
    EXPECT_TRUE(LooksNormal(tabs[0]));
    EXPECT_TRUE(LooksNormal(tabs[2]));
    EXPECT_EQ(tabs[1]->m_sprite->spriteName, "TabOff") << "the hidden one keeps its look";
}

// Without a group the edge that counts applies the look opposite to the edge: normal on a press, pressed
// on a release.
TEST_F(ToggleButtonTest, ReactsToOneEdgeOnly) {
    struct Case {
        bool eventUp;
        bool startPressed;
        bool pressedAfterPress, pressedAfterRelease;
    };
    // The first row reacts to the press: it starts pressed, turns normal at once, and the release
    // changes nothing. The second reacts to the release: the press leaves it normal and the
    // release makes it pressed. Each start is the opposite of the result, so a missed edge would
    // show.
    const Case cases[] = {
        {false, true, false, false},
        {true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventUp);
        ToggleButton* t = AddToggle(c.eventUp ? "Up" : "Down", 0);
        t->m_isEventUP = c.eventUp;
        h.Step();
        // Sets the starting look directly, without going through a touch.
        t->onClicked(c.startPressed);
        // Press and release are sent separately so that the state between the two edges can be
        // read.
        PressOn(*t->GetNode());
        EXPECT_EQ(t->isPressed, c.pressedAfterPress);
        ReleaseOn(*t->GetNode());
        EXPECT_EQ(t->isPressed, c.pressedAfterRelease);
        t->GetNode()->Destroy();
        h.Step();
    }
}

TEST_F(ToggleButtonTest, AnAutoReleasedButtonFallsBackAfterThreeTenthsOfGameTime) {
    ToggleButton* t = AddToggle("Auto", 0);
    // Without a group, reacting to the release is what gives the pressed look after a full click.
    t->m_isEventUP = true;
    t->m_isAutoReleased = true;
    h.Step();
    ASSERT_TRUE(Click(h, *t->GetNode()));
    EXPECT_TRUE(LooksPressed(t));
    // 0.25 s is short of the 0.3 s hold; the next 0.1 s brings the total to 0.35 s and past it.
    h.StepSeconds(0.25f);
    EXPECT_TRUE(LooksPressed(t));
    h.StepSeconds(0.1f);
    EXPECT_TRUE(LooksNormal(t));

    // Paused game time holds the pressed look.
    ASSERT_TRUE(Click(h, *t->GetNode()));
    // A full second of real time goes by at scale 0 without using up the hold. After the scale is
    // restored, 0.35 s of game time ends it.
    world.SetTimeScale(0);
    h.StepSeconds(1);
    EXPECT_TRUE(LooksPressed(t));
    world.SetTimeScale(1);
    h.StepSeconds(0.35f);
    EXPECT_TRUE(LooksNormal(t));
}

TEST_F(ToggleButtonTest, DisablingWhitensKeepsOrSwapsTheSpriteAndSwitchesTheTouchArea) {
    struct Case {
        std::string disableSprite;
        std::string spriteWhenDisabled;
        float scaleWhenDisabled;
    };
    // The first row keeps the pressed sprite and its scale of 1.2; the second takes its own sprite
    // and the disabled scale of 0.8.
    const Case cases[] = {{"", "TabOn", 1.2f}, {"TabGrey", "TabGrey", 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disableSprite);
        ToggleButton* t = AddToggle("T" + c.disableSprite, 0);
        t->m_disable = c.disableSprite;
        t->m_sizeDisble = 0.8f;
        h.Step();
        // The button is pressed before it is disabled, so the state that has to survive differs
        // from the normal look.
        t->onClicked(true);
        t->SetEnable(false);
        const widgets::Sprite* s = t->m_sprite.Get();
        EXPECT_EQ(s->spriteName, c.spriteWhenDisabled);
        EXPECT_FLOAT_EQ(s->GetNode()->LocalScale().x, c.scaleWhenDisabled);
        EXPECT_EQ(s->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_FALSE(t->GetNode()->GetComponent<widgets::HitBox>()->Enabled());
        // These calls go straight to the button and past the switched-off hit box, so the button
        // itself has to refuse them.
        t->OnPress(true);
        t->onClicked(false);
        EXPECT_TRUE(t->isPressed) << "a disabled button keeps its look";

        // The sprite and scale come back from the pressed state kept while disabled. The tint does
        // not: it stays white instead of returning to yellow.
        t->SetEnable(true);
        EXPECT_EQ(s->spriteName, "TabOn");
        EXPECT_FLOAT_EQ(s->GetNode()->LocalScale().x, 1.2f);
        EXPECT_EQ(s->color, (engine::Color{1, 1, 1, 1})) << "enabling whitens too";
        EXPECT_TRUE(t->GetNode()->GetComponent<widgets::HitBox>()->Enabled());
        t->GetNode()->Destroy();
        h.Step();
    }
}

TEST_F(ToggleButtonTest, BlockedInputChangesNothingAndAHookElsewhereOnlyArmsTheRelease) {
    ToggleButton* t = AddToggle("Tab", 0);
    ToggleButton* other = AddToggle("Other", 300);
    t->m_groups = {t, other};
    t->m_isAutoReleased = true;
    h.Step();
    // The other button starts pressed, so a press on t that changes the group's looks would show
    // on it.
    other->onClicked(true);
    widgets::UiInput& input = widgets::UiInput::Of(world);

    // Blocked input is dropped before anything happens: the release timer stays at 0 and the group
    // keeps its looks.
    input.SetBlockAll(true);
    t->OnPress(true);
    EXPECT_FLOAT_EQ(t->m_autoReleaseTime, 0);
    EXPECT_TRUE(other->isPressed);
    input.SetBlockAll(false);

    // With the hook on the other button, the press on t starts the release timer but goes no
    // further. No frame runs between these calls, so the timer can be compared with its full
    // starting value.
    input.SetHook(other->GetNode());
    t->OnPress(true);
    EXPECT_FLOAT_EQ(t->m_autoReleaseTime, ToggleButton::kAutoReleaseSeconds);
    EXPECT_TRUE(other->isPressed) << "only the hook object's own button changes looks";

    // Now t is the hooked object itself, and the same call takes the pressed look over from the
    // other button.
    input.SetHook(t->GetNode());
    t->OnPress(true);
    EXPECT_TRUE(LooksPressed(t));
    EXPECT_TRUE(LooksNormal(other));
}

using SwitchButtonTest = WidgetFixture;

TEST_F(SwitchButtonTest, EachClickFlipsRedrawsAndReports) {
    widgets::Sprite* image = AddSprite(uiCamera, "Speed", {}, 120, 60, true);
    auto* sw = image->GetNode()->AddComponent<SwitchButton>();
    sw->targetImage = image;
    sw->onSprite = "Speed2x";
    sw->offSprite = "Speed1x";
    std::vector<std::pair<engine::Node*, bool>> calls;
    // The callback receives the switch's node and the new value. Collecting the pairs checks the
    // order and number of the calls as well as their content.
    sw->RegistSwitchCallback([&](engine::Node* sender, bool on) { calls.emplace_back(sender, on); });
    h.Step();
    // No click has come yet, so the off sprite was drawn by the switch itself in its first frame.
    EXPECT_EQ(image->spriteName, "Speed1x") << "drawn when it starts";

    ASSERT_TRUE(Click(h, *image->GetNode()));
    EXPECT_TRUE(sw->GetValue());
    EXPECT_EQ(image->spriteName, "Speed2x");
    ASSERT_TRUE(Click(h, *image->GetNode()));
    EXPECT_FALSE(sw->GetValue());
    EXPECT_EQ(image->spriteName, "Speed1x");
    const std::vector<std::pair<engine::Node*, bool>> expected = {{image->GetNode(), true},
                                                                  {image->GetNode(), false}};
    EXPECT_EQ(calls, expected);

    sw->UpdateWindow(true);
    EXPECT_EQ(image->spriteName, "Speed2x");
    EXPECT_EQ(calls.size(), 2u) << "a redraw from code does not call back";
}

}  // namespace
}  // namespace tz::test
