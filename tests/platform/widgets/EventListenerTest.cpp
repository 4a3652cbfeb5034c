// Per-object handler lists: order, removal (also from inside a handler), clones, hold time, scripted calls.
#include "UiFixture.h"

using namespace uitest;

namespace {

using EventListenerTest = UiFixture;

// Clicks buttons through the test harness and compares which handlers ran, in a local vector or in
// the fixture's event log. Real clicks go through hit testing and are subject to the hold time,
// while the scripted Invoke calls reach the handlers directly. The object must therefore have a
// hit box and a UI camera that sees it, or the click helper returns false and no handler is
// reached.
TEST_F(EventListenerTest, HandlersRunInOrderAndRemovedOnesDoNot) {
    engine::Node* n = camera->CreateChild("b");
    auto* l = widgets::MakeButton(*n, {100, 100});
    std::vector<int> order;
    // The handlers capture these by reference, so the second one sees the id stored in third after
    // it was itself registered.
    widgets::ListenerId second = 0, third = 0;
    l->AddClick([&](engine::Node*) { order.push_back(1); });
    second = l->AddClick([&](engine::Node*) {
        order.push_back(2);
        l->RemoveClick(third);  // removed while the list runs: it must not run now
    });
    third = l->AddClick([&](engine::Node*) { order.push_back(3); });
    l->AddClick([&](engine::Node*) {
        order.push_back(4);
        l->AddClick([&](engine::Node*) { order.push_back(5); });  // added while running: next time
    });
    ASSERT_TRUE(tz::test::Click(h, "UI Root/Camera/b"));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));

    order.clear();
    EXPECT_TRUE(l->RemoveClick(second));
    EXPECT_FALSE(l->RemoveClick(second)) << "an id removes once";
    ASSERT_TRUE(tz::test::Click(h, "UI Root/Camera/b"));
    // The first click registered one handler that pushes 5. This click runs it and registers
    // another, which would first run on a third click.
    EXPECT_EQ(order, (std::vector<int>{1, 4, 5}));
}

TEST_F(EventListenerTest, ACloneCarriesNoRunTimeHandlers) {
    engine::Node* n = Button(camera, "b", {0, 0, 0}, 100, 100);
    widgets::EventListener::Get(*n)->holdTime = 0.25f;
    engine::Node* copy = world.Clone(*n, camera);
    copy->SetLocalPosition({300, 0, 0});
    auto* cl = copy->GetComponent<widgets::EventListener>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->onClick.Count(), 0u);
    EXPECT_EQ(cl->onPress.Count(), 0u);
    // The plain setting is copied although the handler lists of the same component are not.
    EXPECT_FLOAT_EQ(cl->holdTime, 0.25f);
    ASSERT_TRUE(tz::test::Click(h, *copy));
    EXPECT_TRUE(events.empty()) << "the original's handlers must not run for the copy";
    cl->InvokeClick();
    EXPECT_TRUE(events.empty());
}

TEST_F(EventListenerTest, HoldTimeIgnoresClicksTooCloseToTheLastOne) {
    engine::Node* n = Button(camera, "b", {0, 0, 0}, 100, 100);
    widgets::EventListener::Get(*n)->holdTime = 0.5f;
    auto clicks = [&] { return std::count(events.begin(), events.end(), std::string("click b")); };
    tz::test::Click(h, *n);
    tz::test::Click(h, *n);  // 2 frames later
    EXPECT_EQ(clicks(), 1);
    // Stepping the full 0.5 s hold time makes the next click count again.
    h.StepSeconds(0.5f);
    tz::test::Click(h, *n);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(EventListenerTest, ScriptedInvocationRunsOnlyTheHandlers) {
    engine::Node* n = Button(camera, "b", {0, 0, 0}, 100, 100);
    auto* l = widgets::EventListener::Get(*n);
    widgets::UiInput::Of(world).SetBlockAll(true);  // scripted calls bypass the switches
    l->InvokePress(true);
    l->InvokeClick();
    EXPECT_EQ(events, (std::vector<std::string>{"press b", "click b"}));
    EXPECT_FALSE(l->IsPressed()) << "only a real touch presses the object";
}

TEST_F(EventListenerTest, ClickFailsWithoutHitBoxOrCamera) {
    engine::Node* bare = camera->CreateChild("bare");
    EXPECT_FALSE(tz::test::Click(h, *bare));
    EXPECT_FALSE(tz::test::Click(h, "UI Root/Camera/missing"));
    engine::Node* loose = world.CreateNode("loose");
    widgets::MakeButton(*loose, {10, 10});
    loose->SetLayerByName("Player");  // no UI camera above it, and none that sees its layer
    // The mask keeps one bit, that of the "UI" layer, so this camera cannot see the node on
    // "Player".
    camera->GetComponent<engine::Camera>()->cullingMask = 1u << world.Layers().IndexOf("UI");
    EXPECT_FALSE(tz::test::Click(h, *loose));
}

}  // namespace
