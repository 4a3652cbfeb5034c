// The scroll keeper: how far it scrolls a list to bring an item first (capped at the end of the list, not
// at all when everything fits), back to where the list started, and the scroll bars hidden for 0.5 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WidgetFixture.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/ScrollView.h"
#include "frame/ScrollViewPosition.h"

namespace tz::test {
namespace {

using Movement = widgets::ScrollView::Movement;

// Fixture for the scroll keeper. Build makes a clipped list with its grid and keeper, then
// initializes the keeper with the item count. The tests read the list's position and the panel's
// clip offset, which have to move by equal and opposite amounts.
class ScrollViewPositionTest : public WidgetFixture {
  protected:
    // A 300 x 300 view at (10, 20) with its clip offset at (5, 5); `count` items of `cell` pixels laid out
    // by a grid along the list's axis.
    void Build(Movement movement, bool reversed, int count, float cell) {
        // Built detached, so the keeper finds its fields set when it is created.
        auto list = std::make_unique<engine::Node>("List");
        list->SetLayer(uiCamera->Layer());
        list->SetLocalPosition({10, 20, 0});
        panel = list->AddComponent<widgets::Panel>();
        panel->clipping = widgets::Clipping::Clip;
        panel->baseClipRegion = {{0, 0}, {300, 300}};
        panel->clipOffset = {5, 5};
        scrollView = list->AddComponent<widgets::ScrollView>();
        scrollView->movement = movement;
        engine::Node* gridNode = list->CreateChild("Grid");
        gridNode->SetLayer(list->Layer());
        grid = gridNode->AddComponent<widgets::Grid>();
        const bool vertical = movement == Movement::Vertical;
        grid->arrangement =
            vertical ? widgets::Grid::Arrangement::Vertical : widgets::Grid::Arrangement::Horizontal;
        grid->cellWidth = grid->cellHeight = cell;
        // Each item fills the 300 pixels across the list and takes one cell along it, so the
        // length of the list is count times cell.
        for (int i = 0; i < count; ++i)
            AddSprite(gridNode, std::to_string(i), {}, vertical ? 300 : cell, vertical ? cell : 300);
        keeper = list->AddComponent<ScrollViewPosition>();
        keeper->m_scrollView = scrollView;
        keeper->m_grid = grid;
        keeper->m_isRevers = reversed;
        // The camera's node takes ownership and leaves the unique pointer empty, so the list is
        // reached through view from here on.
        view = uiCamera->AddChild(std::move(list));
        // The new components get a frame, and the grid its chance to place the items, before the
        // keeper is initialized.
        h.Step();
        keeper->Initialize(count);
    }
    // The world position includes the list's scroll, so it shows where an item stands on screen.
    // The item must exist as a child of the grid.
    engine::Vec3 WorldOf(int item) const { return grid->GetNode()->Child(item)->Position(); }

    engine::Node* view = nullptr;
    widgets::Panel* panel = nullptr;
    widgets::ScrollView* scrollView = nullptr;
    widgets::Grid* grid = nullptr;
    ScrollViewPosition* keeper = nullptr;
};

TEST_F(ScrollViewPositionTest, ScrollsByWholeCellsUpToTheEndOfTheList) {
    struct Case {
        const char* name;
        Movement movement;
        bool reversed;
        int index;
        engine::Vec3 position;
        engine::Vec2 clipOffset;
    };
    // Item 3 scrolls 3 x 100 = 300: y goes from 20 to 320 and the clip offset from 5 to -295. Item
    // 9 would need 900 but stops at 700, giving 720 and -695. A reversed list moves the other way,
    // 20 - 300 = -280, and a horizontal one moves left, 10 - 300 = -290.
    const Case cases[] = {
        {"vertical item 3", Movement::Vertical, false, 3, {10, 320, 0}, {5, -295}},
        {"vertical item 9 stops at the end", Movement::Vertical, false, 9, {10, 720, 0}, {5, -695}},
        {"vertical reversed", Movement::Vertical, true, 3, {10, -280, 0}, {5, 305}},
        {"horizontal item 3", Movement::Horizontal, false, 3, {-290, 20, 0}, {305, 5}},
        {"horizontal reversed", Movement::Horizontal, true, 3, {310, 20, 0}, {-295, 5}},
        {"a negative index stays at the start", Movement::Vertical, false, -2, {10, 20, 0}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.movement, c.reversed, 10, 100);
        // Ten items of 100 make 1000, less the 300 that the view shows.
        EXPECT_FLOAT_EQ(keeper->m_maxOffset, 700);
        const engine::Vec3 firstBefore = WorldOf(0);
        keeper->SetPositionScrollView(c.index);
        EXPECT_EQ(view->LocalPosition(), c.position);
        EXPECT_EQ(panel->clipOffset, c.clipOffset);
        // The clip region itself stays where it is on screen.
        EXPECT_EQ(view->LocalPosition().xy() + panel->clipOffset, (engine::Vec2{15, 25}));
        // Only an uncapped forward scroll brings the item to the first place; item 9 cannot get
        // there because the list ends first.
        if (!c.reversed && c.index == 3) {
            const engine::Vec3 third = WorldOf(3);
            EXPECT_NEAR(third.x, firstBefore.x, 1e-3f);
            EXPECT_NEAR(third.y, firstBefore.y, 1e-3f) << "item 3 now stands where the first one stood";
        }
        keeper->ResetPosition();
        EXPECT_EQ(view->LocalPosition(), (engine::Vec3{10, 20, 0}));
        EXPECT_EQ(panel->clipOffset, (engine::Vec2{5, 5}));
        // The next case builds its own list under the same camera, so this one is removed and a
        // frame passes first.
        view->Destroy();
        h.Step();
    }
}

TEST_F(ScrollViewPositionTest, AListThatFitsIsLeftAlone) {
    Build(Movement::Vertical, false, 4, 50);
    // 4 x 50 - 300 = -100; a negative value means the items do not fill the view.
    EXPECT_FLOAT_EQ(keeper->m_maxOffset, -100);
    // 99 differs from the starting 20, so the check also catches a keeper that puts the list back
    // to its start instead of leaving it.
    view->SetLocalPosition({10, 99, 0});
    keeper->SetPositionScrollView(2);
    EXPECT_EQ(view->LocalPosition(), (engine::Vec3{10, 99, 0}));
}

TEST_F(ScrollViewPositionTest, WithoutAGridTheCustomSizeCountsAndNoSizeMeasuresNothing) {
    Build(Movement::Horizontal, false, 10, 100);
    keeper->m_grid.Reset();
    // 20 items x 40 - 300 gives the 500 expected below.
    keeper->m_cellSizeOfCustom = 40;
    keeper->Initialize(20);
    EXPECT_FLOAT_EQ(keeper->m_cellSize, 40);
    EXPECT_FLOAT_EQ(keeper->m_maxOffset, 500);
    EXPECT_EQ(keeper->GetItemCount(), 20);

    // With no size the new count of 30 is still stored, but the offset of 500 from the call before
    // remains.
    keeper->m_cellSizeOfCustom = 0;
    keeper->Initialize(30);
    EXPECT_EQ(keeper->GetItemCount(), 30);
    EXPECT_FLOAT_EQ(keeper->m_maxOffset, 500) << "a list without an item size is not measured";
}

TEST_F(ScrollViewPositionTest, TheScrollBarsComeBackHalfASecondAfterARefillEvenWhilePaused) {
    Build(Movement::Vertical, false, 10, 100);
    auto* bar =
        AddSprite(uiCamera, "Bar", {200, 0, 0}, 10, 300)->GetNode()->AddComponent<widgets::ScrollBar>();
    // The bar is attached after Build has already initialized the keeper, so the second Initialize
    // is the one that hides it.
    scrollView->verticalScrollBar = bar;
    // Game time stands still, so the wait can only run on real time: still hidden after 0.45 s,
    // back after 0.55 s.
    world.SetTimeScale(0);
    keeper->Initialize(10);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
    h.StepSeconds(0.45f);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(bar->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace tz::test
