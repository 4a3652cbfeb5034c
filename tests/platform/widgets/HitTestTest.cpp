// Hit testing of touches against widget hit boxes, the blocking switches, drags and key bindings.
#include <functional>

#include "UiFixture.h"
#include "platform/widgets/KeyBinding.h"
#include "platform/widgets/UiInput.h"

using namespace uitest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sends synthetic touches, mouse and key input at overlapping or neighbouring buttons and compares
// the resulting press, release and click entries. The table-driven part builds two equal buttons,
// lets a case change the scene, then taps one point and checks who was clicked. The later tests
// drive single touches through queued phases, and input takes effect only when the harness steps,
// so the switches and handlers can change state between a press and its release. The fixture's
// event log is shared by the buttons of a test, which is why it is cleared between taps.
struct PickCase {
    const char* name;
    // Runs after both buttons exist and before the tap. The fixture is passed along so that a case
    // can reach the world, as the one with a second camera does.
    std::function<void(UiFixture&, engine::Node* a, engine::Node* b)> setUp;  // a and b overlap at the origin
    const char* expected;  // the name clicked, or "" for none
};

class PickTest : public UiFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, TopmostEnabledBoxGetsTheClick) {
    const PickCase& c = GetParam();
    // Both panels and both buttons start with equal depths, so b wins by coming later in the tree
    // until a case changes something.
    engine::Node* lower = PanelNode(camera, "Lower", 0);
    engine::Node* upper = PanelNode(camera, "Upper", 0);
    engine::Node* a = Button(lower, "a", {0, 0, 0}, 200, 200, 1);
    engine::Node* b = Button(upper, "b", {0, 0, 0}, 200, 200, 1);
    c.setUp(*this, a, b);
    h.Step();
    // The point lies inside both boxes, which span -100..100, but off their centre.
    TapWorld({10, 10});
    std::vector<std::string> clicks;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Dropping the six characters of the prefix turns "click b" into "b".
    for (auto& e : events)
        if (e.rfind("click ", 0) == 0) clicks.push_back(e.substr(6));
    if (*c.expected == 0) {
        EXPECT_TRUE(clicks.empty()) << c.name;
    } else {
        // Must stop the test here on a wrong count, since the next check reads the first element.
        ASSERT_EQ(clicks.size(), 1u) << c.name;
        EXPECT_EQ(clicks[0], c.expected) << c.name;
    }
}

auto WidgetOf(engine::Node* n) {
    return n->GetComponent<widgets::Sprite>();
}
// Looks at the direct parent only, so it has to be called while the button still sits right under
// its panel.
auto PanelOf(engine::Node* n) {
    return n->Parent()->GetComponent<widgets::Panel>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickTest,
    ::testing::Values(
        PickCase{"equal depths: the later object", [](UiFixture&, engine::Node*, engine::Node*) {}, "b"},
        PickCase{"higher widget depth wins over tree order",
                 [](UiFixture&, engine::Node* a, engine::Node*) { WidgetOf(a)->depth = 5; }, "a"},
        PickCase{"higher panel depth wins over widget depth",
                 [](UiFixture&, engine::Node* a, engine::Node* b) {
                     // Panel depths become 3 against 0 while widget depths are 1 against 50, so a
                     // wins only if panels are compared first.
                     PanelOf(a)->depth = 3;
                     WidgetOf(b)->depth = 50;
                 },
                 "a"},
        PickCase{"hidden object is not hit",
                 [](UiFixture&, engine::Node*, engine::Node* b) { b->SetActive(false); }, "a"},
        PickCase{"hidden parent hides the box",
                 [](UiFixture&, engine::Node*, engine::Node* b) { b->Parent()->SetActive(false); }, "a"},
        PickCase{"switched-off hit box is not hit",
                 [](UiFixture&, engine::Node*, engine::Node* b) {
                     b->GetComponent<widgets::HitBox>()->SetEnabled(false);
                 },
                 "a"},
        PickCase{"object scaled to nothing is not hit",
                 [](UiFixture&, engine::Node*, engine::Node* b) {
                     b->SetLocalScale({0, 0, 1});
                 },
                 "a"},
        PickCase{"point clipped away by the panel is not hit",
                 [](UiFixture&, engine::Node*, engine::Node* b) {
                     // Only the panel of b clips, so a, under the other panel, can still take the
                     // tap at x = 10.
                     auto* p = PanelOf(b);
                     p->clipping = widgets::Clipping::Clip;
                     p->baseClipRegion = {{-100, 0}, {100, 100}};  // covers x -150..-50 only
                 },
                 "a"},
        PickCase{"box outside the point is not hit",
                 [](UiFixture&, engine::Node*, engine::Node* b) {
                     // Moved to 300, the 200 wide box spans 200..400 and no longer covers x = 10.
                     b->SetLocalPosition({300, 0, 0});
                 },
                 "a"},
        PickCase{"a deeper camera is on top of panel depths",
                 [](UiFixture& f, engine::Node* a, engine::Node*) {
                     auto front = widgets::MakeUiRoot("Front", 5);
                     // The scene takes over the root, so later steps must use the pointer returned
                     // here and not the moved-from variable.
                     engine::Node* fr = f.world.ActiveScene()->AddRoot(std::move(front));
                     engine::Node* p = fr->Find("Camera")->CreateChild("P");
                     // This depth is below the 0 of b's panel, so a can win only because the
                     // camera's depth is compared before the panel's.
                     p->AddComponent<widgets::Panel>()->depth = -10;
                     a->SetParent(p, false);
                 },
                 "a"},
        PickCase{"nothing hit when both are hidden",
                 [](UiFixture&, engine::Node* a, engine::Node* b) {
                     a->SetActive(false);
                     b->SetActive(false);
                 },
                 ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

using InputTest = UiFixture;

TEST_F(InputTest, PressReleaseAndClickInThatOrder) {
    Button(camera, "ok", {0, 0, 0}, 100, 100);
    h.Step();
    TapWorld({0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"press ok", "release ok", "click ok"}));
}

TEST_F(InputTest, SwitchesBlockPressesAndClicks) {
    Button(camera, "a", {0, 0, 0}, 100, 100);
    engine::Node* b = Button(camera, "b", {200, 0, 0}, 100, 100);
    auto& ui = widgets::UiInput::Of(world);
    struct Case {
        const char* name;
        // The on and off steps form a pair: a switch left on would leak into the next row, as all
        // rows share one world.
        std::function<void()> on, off;
        std::vector<std::string> expectA, expectB;
    } cases[] = {
        {"block all", [&] { ui.SetBlockAll(true); }, [&] { ui.SetBlockAll(false); }, {}, {}},
        {"click delay", [&] { ui.SetClickDelay(0.5f); }, [&] { ui.SetClickDelay(0); }, {}, {}},
        {"hook on b",
         [&] { ui.SetHook(b); },
         [&] { ui.SetHook(nullptr); },
         {},
         {"press b", "release b", "click b"}},
    };
    for (auto& c : cases) {
        c.on();
        events.clear();
        TapWorld({0, 0});
        EXPECT_EQ(events, c.expectA) << c.name;
        events.clear();
        TapWorld({200, 0});
        EXPECT_EQ(events, c.expectB) << c.name;
        c.off();
        events.clear();
        // Tapping a again after switching off shows that the block leaves nothing behind: press,
        // release and click make the three events.
        TapWorld({0, 0});
        EXPECT_EQ(events.size(), 3u) << c.name << ": clicks work again";
    }
    EXPECT_TRUE(ui.ClickDelay() == 0) << "the delay is counted down by its owner, not here";
}

TEST_F(InputTest, HookObjectLetsTouchesThroughToItsArea) {
    // The hook sits under a covering overlay: only the hook's boxes count, so it is reached.
    engine::Node* target = Button(camera, "target", {0, 0, 0}, 100, 100, 0);
    // At depth 10 against 0 this box would take the touch if the hook did not narrow the search.
    Button(camera, "overlay", {0, 0, 0}, 1000, 1000, 10);
    widgets::UiInput::Of(world).SetHook(target);
    TapWorld({0, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"press target", "release target", "click target"}));
}

TEST_F(InputTest, BlockingMidTouchStillReleasesButDoesNotClick) {
    Button(camera, "a", {0, 0, 0}, 100, 100);
    // Both phases use finger 0, so they belong to one touch, and the switch is flipped between the
    // two steps while that finger is down.
    h.World().GetInput().QueueTouch(0, Screen({0, 0}), engine::TouchPhase::Began);
    h.Step();
    widgets::UiInput::Of(world).SetBlockAll(true);
    h.World().GetInput().QueueTouch(0, Screen({0, 0}), engine::TouchPhase::Ended);
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"press a", "release a"}));
    EXPECT_FALSE(widgets::EventListener::Get(*camera->Find("a"))->IsPressed());
}

TEST_F(InputTest, DragsAfterTheThresholdAndLongMovesDoNotClick) {
    engine::Node* a = Button(camera, "a", {0, 0, 0}, 400, 400);
    std::vector<Vec2> drags;
    widgets::EventListener::Get(*a)->onDrag.Add([&](engine::Node*, Vec2 d) { drags.push_back(d); });
    auto& in = world.GetInput();
    in.QueueTouch(0, Screen({0, 0}), engine::TouchPhase::Began);
    h.Step();
    in.QueueTouch(0, Screen({5, 0}), engine::TouchPhase::Moved);  // under the drag threshold
    h.Step();
    EXPECT_TRUE(drags.empty());
    in.QueueTouch(0, Screen({25, 0}), engine::TouchPhase::Moved);
    h.Step();
    in.QueueTouch(0, Screen({60, 0}), engine::TouchPhase::Moved);
    h.Step();
    // The step from 0 to 5 reports nothing. The move to 25 then reports 20, not 25, because the
    // distance counts from the previous position and the held-back 5 is not added. The move to 60
    // reports 35.
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0], (Vec2{20, 0}));
    EXPECT_EQ(drags[1], (Vec2{35, 0}));
    in.QueueTouch(0, Screen({60, 0}), engine::TouchPhase::Ended);
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"press a", "release a"})) << "moved 60 px: no click";
}

TEST_F(InputTest, ClickRuleAlwaysClicksAfterALongMove) {
    engine::Node* a = Button(camera, "a", {0, 0, 0}, 400, 400);
    widgets::EventListener::Get(*a)->AddPress([&](engine::Node*, bool p) {
        // The rule belongs to the touch, not to the button, so it is set from inside the press
        // handler, where the current touch is the one that pressed. The handler also runs on
        // release, hence the test of p.
        if (p) widgets::UiInput::Of(world).CurrentTouch()->clickRule = widgets::ClickRule::Always;
    });
    // The box spans -200..200, so a drag of 100 still ends on the same object. Only the distance
    // could have stopped the click.
    tz::test::Drag(h, *a, {100, 0});
    EXPECT_EQ(events.back(), "click a");
}

TEST_F(InputTest, ReleaseOverAnotherObjectDoesNotClick) {
    engine::Node* a = Button(camera, "a", {0, 0, 0}, 100, 100);
    // Covers 25..35 in x and lies on top of a there, so a release at 30 lands on b although it is
    // still inside a's box.
    Button(camera, "b", {30, 0, 0}, 10, 10);  // a small target within the click threshold
    widgets::EventListener::Get(*a)->AddPress([&](engine::Node*, bool p) {
        // With distance ruled out as a reason, the missing click can come only from releasing over
        // another object.
        if (p) widgets::UiInput::Of(world).CurrentTouch()->clickRule = widgets::ClickRule::Always;
    });
    tz::test::Drag(h, *a, {30, 0}, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"press a", "release a"}));
}

TEST_F(InputTest, AFingerDownBeforeTheButtonCameDoesNotClickIt) {
    auto& in = world.GetInput();
    in.QueueTouch(0, Screen({0, 0}), engine::TouchPhase::Began);
    h.Step();  // no UI yet to see the press
    Button(camera, "late", {0, 0, 0}, 100, 100);
    // The finger is already down when the button first takes part in a step, so no press is given
    // to it and the later release has nothing to complete.
    h.Step();
    in.QueueTouch(0, Screen({0, 0}), engine::TouchPhase::Ended);
    h.Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, MouseAloneActsAsATouch) {
    Button(camera, "a", {0, 0, 0}, 100, 100);
    // Down and up are queued together, and after two steps the complete touch sequence must have
    // come through.
    world.GetInput().QueueMouse(Screen({0, 0}), true);
    world.GetInput().QueueMouse(Screen({0, 0}), false);
    h.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"press a", "release a", "click a"}));
}

TEST_F(InputTest, RaycastReportsTheTopmostBoxAndItsCamera) {
    Button(camera, "a", {0, 0, 0}, 100, 100, 1);
    engine::Node* b = Button(camera, "b", {0, 0, 0}, 100, 100, 2);
    h.Step();
    auto hit = widgets::UiInput::Of(world).Raycast(Screen({0, 0}));
    // The result may be empty, so it is checked before its fields are read.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, b);
    EXPECT_EQ(hit->camera, camera->GetComponent<engine::Camera>());
    // The boxes end at 50, so this point hits nothing and the result is empty.
    EXPECT_FALSE(widgets::UiInput::Of(world).Raycast(Screen({300, 300})));
}

TEST_F(InputTest, KeyBindingTapsItsObject) {
    engine::Node* close = Button(camera, "close", {0, 0, 0}, 100, 100);
    close->AddComponent<widgets::KeyBinding>()->key = engine::Key::Escape;
    // The harness's back press arrives as the Escape key, and the binding answers with the same
    // three events as a finger tap.
    h.PressBack();
    h.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"press close", "release close", "click close"}));

    events.clear();
    engine::Node* other = Button(camera, "other", {300, 0, 0}, 10, 10);
    // The bound object is neither the hook nor below it, so the key is ignored as a touch would
    // be.
    widgets::UiInput::Of(world).SetHook(other);
    h.PressBack();
    h.Step(2);
    EXPECT_TRUE(events.empty()) << "a binding outside the hook object does nothing";
}

}  // namespace
