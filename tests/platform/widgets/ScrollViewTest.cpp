// Scroll views: dragging along the axis with the clip region held in place, momentum, spring back, scroll
// bars, centring on a child and the wrapping list.
#include <map>

#include "UiFixture.h"
#include "platform/widgets/CenterOnChild.h"
#include "platform/widgets/DragForwarder.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/WrappingList.h"

using namespace uitest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Drives a scroll view with simulated drags and direct moves, then reads the result mostly from
// the view node's local position. Build lays rows or columns inside a 300 x 300 clipped panel and
// steps once, so a test changes settings and adds parts after calling it. Scrolling moves the node
// that also carries the clip region, so the panel's clip offset has to move the other way, which
// ExpectRegionHeld checks. Momentum and springs need time to play out, so the tests step frames by
// hand and bound the open-ended waits with StepUntil.
struct ScrollViewTest : UiFixture {
    engine::Node* view = nullptr;
    widgets::Panel* panel = nullptr;
    widgets::ScrollView* sv = nullptr;

    // A 300 x 300 view; `items` rows (or columns) of 300 x 100 from its top (or left) edge.
    void Build(widgets::ScrollView::Movement movement, int items) {
        view = camera->CreateChild("View");
        panel = view->AddComponent<widgets::Panel>();
        panel->clipping = widgets::Clipping::Clip;
        panel->baseClipRegion = {{0, 0}, {300, 300}};
        sv = view->AddComponent<widgets::ScrollView>();
        sv->movement = movement;
        // The view node has no widget to measure, so the box gets its size by hand. It covers the
        // clip region, which lets a drag on the view itself land.
        auto* box = view->AddComponent<widgets::HitBox>();
        box->fitWidget = false;
        box->size = {300, 300};
        bool vertical = movement == widgets::ScrollView::Movement::Vertical;
        for (int i = 0; i < items; ++i) {
            engine::Node* it = view->CreateChild(std::to_string(i));
            auto* s = it->AddComponent<widgets::Sprite>();
            s->SetSize(vertical ? 300 : 100, vertical ? 100 : 300);
            // Item 0 touches the starting edge: a row centred at y 100 and 100 tall ends at 150,
            // the region's top. Ten rows have centres from 100 down to -800 and span 150 to -850,
            // which leaves 1000 - 300 = 700 units to scroll.
            it->SetLocalPosition(vertical ? Vec3{0, 100.0f - 100.0f * i, 0}
                                          : Vec3{-100.0f + 100.0f * i, 0, 0});
        }
        h.Step();
    }
    // The clip region stays where it is in world space while the content moves.
    void ExpectRegionHeld() {
        // The region is kept in the view's own space, so the two values must cancel out: with the
        // view scrolled to y 160 the offset has to be -160.
        EXPECT_NEAR(view->LocalPosition().x + panel->clipOffset.x, 0, 1e-3f);
        EXPECT_NEAR(view->LocalPosition().y + panel->clipOffset.y, 0, 1e-3f);
    }
};

TEST_F(ScrollViewTest, DragMovesAlongItsAxisOnly) {
    Build(widgets::ScrollView::Movement::Vertical, 10);
    sv->dragEffect = widgets::ScrollView::DragEffect::Momentum;
    tz::test::Drag(h, *view, {50, 200}, 5);  // 40 px a frame; the first drag only starts it
    EXPECT_FLOAT_EQ(view->LocalPosition().x, 0);
    // Four of the five frames move the content, 4 x 40 = 160. This is a lower bound because
    // momentum may already have added to it when Drag returns.
    EXPECT_GE(view->LocalPosition().y, 160);
    ExpectRegionHeld();
    float released = view->LocalPosition().y;
    h.Step(5);
    EXPECT_GT(view->LocalPosition().y, released) << "momentum carries on after release";
    ExpectRegionHeld();
}

TEST_F(ScrollViewTest, MomentumDiesAndReportsTheStopOnce) {
    Build(widgets::ScrollView::Movement::Vertical, 10);
    int stops = 0;
    sv->onStoppedMoving = [&] { ++stops; };
    tz::test::Drag(h, *view, {0, 120}, 3);
    EXPECT_TRUE(h.StepUntil([&] { return stops == 1; }, 600));
    float y = view->LocalPosition().y;
    // Half a second more would show a second report or a slow drift after the stop.
    h.Step(30);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(view->LocalPosition().y, y);
}

TEST_F(ScrollViewTest, PastTheEdgeItSpringsBackAfterRelease) {
    Build(widgets::ScrollView::Movement::Vertical, 10);
    tz::test::Drag(h, *view, {0, -200}, 5);  // pulls the top of the list down into the view
    // Four moving frames of -40 would reach -160 at full speed, so a value between -160 and 0
    // shows a damped pull.
    float pulled = view->LocalPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -160) << "past the edge the content follows at half speed";
    ExpectRegionHeld();
    // The spring stays on the node when it is done and only switches itself off, so the wait looks
    // at Enabled and not at whether the component exists.
    ASSERT_TRUE(h.StepUntil([&] { return !view->GetComponent<widgets::PanelSpring>()->Enabled(); }, 600));
    EXPECT_FLOAT_EQ(view->LocalPosition().y, 0);
    ExpectRegionHeld();
}

TEST_F(ScrollViewTest, WithoutSpringItIsHeldInsideAtOnce) {
    Build(widgets::ScrollView::Movement::Vertical, 10);
    sv->dragEffect = widgets::ScrollView::DragEffect::Momentum;
    tz::test::Drag(h, *view, {0, -200}, 5);
    EXPECT_FLOAT_EQ(view->LocalPosition().y, 0);
    // A null here tells "no spring was ever made" apart from "a spring ran and finished".
    EXPECT_EQ(view->GetComponent<widgets::PanelSpring>(), nullptr);
}

TEST_F(ScrollViewTest, ItemsForwardTheirDragsToTheView) {
    Build(widgets::ScrollView::Movement::Horizontal, 6);
    sv->dragEffect = widgets::ScrollView::DragEffect::Momentum;
    engine::Node* item = view->Find("1");
    widgets::MakeButton(*item);  // items are buttons: they take the touch
    item->AddComponent<widgets::DragForwarder>();
    tz::test::Drag(h, *item, {-150, 0}, 5);
    // Four moving frames of 30 give about -120, so the bound of -100 leaves some margin.
    EXPECT_LT(view->LocalPosition().x, -100);
    EXPECT_FLOAT_EQ(view->LocalPosition().y, 0);
}

TEST_F(ScrollViewTest, ScrollBarsShowThePositionAndHideWhenNotNeeded) {
    Build(widgets::ScrollView::Movement::Vertical, 10);
    engine::Node* barNode = camera->CreateChild("Bar");
    auto* bar = barNode->AddComponent<widgets::ScrollBar>();
    auto* barSprite = barNode->AddComponent<widgets::Sprite>();
    sv->verticalScrollBar = bar;
    sv->UpdateScrollbars();
    // 300 visible units of 1000 give 0.3. The value is the share of the 700 scrollable units
    // already passed, so moving 700 gives 1 and going back 350 gives 0.5.
    EXPECT_NEAR(bar->barSize, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->Value(), 0);
    EXPECT_FLOAT_EQ(barSprite->Alpha(), 1);
    sv->MoveRelative({0, 700, 0});  // to the bottom of the list
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    sv->MoveRelative({0, -350, 0});
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);

    // Rows 0 to 2 remain, 300 units in a 300 unit region. This is the edge case where the content
    // fits exactly.
    for (int i = 3; i < 10; ++i) view->Find(std::to_string(i))->Destroy();
    h.Step();
    sv->UpdateScrollbars();
    EXPECT_FLOAT_EQ(bar->barSize, 1);
    EXPECT_FLOAT_EQ(barSprite->Alpha(), 0) << "the content fits: the bar hides";
}

TEST_F(ScrollViewTest, CentresTheNearestChildWhenADragEnds) {
    Build(widgets::ScrollView::Movement::Horizontal, 8);
    // Only the region shrinks to one column; the hit box stays 300 wide, so the view still takes
    // the drag.
    panel->baseClipRegion = {{0, 0}, {100, 300}};
    engine::Node* content = view->CreateChild("Content");
    for (int i = 0; i < 8; ++i) view->Find(std::to_string(i))->SetParent(content, false);
    auto* center = content->AddComponent<widgets::CenterOnChild>();
    h.Step();
    ASSERT_NE(center->CenteredObject(), nullptr) << "enabling centres at once";
    EXPECT_EQ(center->CenteredObject()->Name(), "1") << "it sits in the middle already";
    std::vector<std::string> centred;
    // Hooked up after the first centring, so the list holds only what the drag causes.
    center->onCenter = [&](engine::Node* n) { centred.push_back(n->Name()); };
    sv->dragEffect = widgets::ScrollView::DragEffect::MomentumAndSpring;
    sv->momentumAmount = 0;                  // no coasting: the drag's end decides
    // Five moving frames of 40 make 200. Item 3 starts at -100 + 3 x 100 = 200 and so ends up at
    // the middle.
    tz::test::Drag(h, *view, {-240, 0}, 6);  // content moved left by about 200: "3" is nearest
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred.back(), "3");
    h.StepUntil([&] { return !view->GetComponent<widgets::PanelSpring>()->Enabled(); }, 600);
    EXPECT_NEAR(view->LocalPosition().x, -200, 0.11f);
    EXPECT_EQ(center->CenteredObject(), content->Find("3"));
}

TEST_F(ScrollViewTest, WrappingListReusesItemsWithinTheRange) {
    Build(widgets::ScrollView::Movement::Vertical, 0);
    engine::Node* content = view->CreateChild("Content");
    // Raises the list so that index 0 is centred at y 100, with its top on the region's edge.
    content->SetLocalPosition({0, 100, 0});
    for (int i = 0; i < 5; ++i) content->CreateChild(std::to_string(i))->AddComponent<widgets::Sprite>();
    auto* wrap = content->AddComponent<widgets::WrappingList>();
    wrap->minIndex = 0;
    wrap->maxIndex = 9;
    std::map<std::string, int> index;  // item -> the list index it shows
    wrap->onInitializeItem = [&](engine::Node* n, int, int real) { index[n->Name()] = real; };
    h.Step();
    EXPECT_EQ(index, (std::map<std::string, int>{{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}));
    sv->MoveRelative({0, 300, 0});  // three rows down
    h.Step();
    EXPECT_EQ(index["0"], 5) << "the row that left the top comes back at the bottom";
    // Index 5 at 100 units a row lies at -500 in the content's space; the item was moved there,
    // not created anew.
    EXPECT_EQ(content->Find("0")->LocalPosition().y, -500);
    sv->MoveRelative({0, 2000, 0});  // far past the end: nothing moves beyond index 9
    h.Step();
    for (auto& [name, real] : index) EXPECT_LE(real, 9) << name;
}

}  // namespace
