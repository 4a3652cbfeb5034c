// The simple table: columns capped by maxHeight, hints that open columns and rows, spacing and padding,
// alignment inside a column, hidden items, the pivot shift, and when it lays out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/SpringPosition.h"
#include "frame/UISimpleTable.h"

namespace tz::test {
namespace {

// An item to lay out; the defaults give a plain 50 x 40 one with a centre pivot. The cases fill it
// by position, so {50, 40, false, true} asks for a new row, and reordering the fields would change
// their meaning.
struct Item {
    float w = 50, h = 40;
    bool newColumn = false, newRow = false, ignoreWidth = false;
    widgets::Pivot pivot = widgets::Pivot::Center;
};

class UISimpleTableTest : public WidgetFixture {
  protected:
    // Makes the table and its items but runs no frame: the layout happens in the next step, so a
    // test sets the table's fields in between. Children are made in item order, which TopLeft and
    // the Child(i) look-ups rely on.
    UISimpleTable* Build(const std::vector<Item>& items) {
        tableNode = uiCamera->CreateChild("Table");
        tableNode->SetLayer(uiCamera->Layer());
        auto* table = tableNode->AddComponent<UISimpleTable>();
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            // The start at (999, 999) is far from any laid-out place, so an item that the table
            // skips is easy to tell. The z of 7 has to survive the layout.
            widgets::Sprite* s = AddSprite(tableNode, "Item" + std::to_string(i), {999, 999, 7}, it.w, it.h);
            s->pivot = it.pivot;
            // Plain items get no hint component at all, so the table is also tried on children
            // without one.
            if (it.newColumn || it.newRow || it.ignoreWidth) {
                auto* hint = s->GetNode()->AddComponent<UISimpleTableHint>();
                hint->startNewColumn = it.newColumn;
                hint->startNewRow = it.newRow;
                hint->ignoreWidth = it.ignoreWidth;
            }
        }
        return table;
    }
    // The top-left corner of an item's sprite in the table's space.
    engine::Vec2 TopLeft(size_t i) const {
        // Adding the sprite's own rectangle cancels the pivot, so items with different pivots
        // compare alike. A centred 50 x 40 sprite at (25, -20) has its left edge at -25 and its
        // top at +20, which gives (0, 0).
        const engine::Node* n = tableNode->Child(i);
        const engine::Rect r = n->GetComponent<widgets::Sprite>()->LocalRect();
        return {n->LocalPosition().x + r.x, n->LocalPosition().y + r.y + r.height};
    }
    engine::Node* tableNode = nullptr;
};

TEST_F(UISimpleTableTest, PlacesColumnsRowsAndGaps) {
    struct Case {
        const char* name;
        // The height at which a column is full; 0 means no limit, and then a new column hint has
        // no effect either.
        int maxHeight;
        // Padding counts on both sides of each item: with {5, 3} the first 40-high item starts at
        // -3 and the second at -(3 + 40 + 3 + 3) = -49. Spacing of 10 comes in once per column:
        // the second item is at -50, the third at -90 and not at -100.
        engine::Vec2 spacing, padding;
        // Places an item within the width of its column: under TopRight a 50-wide item in a
        // 100-wide column starts at x 50.
        widgets::Pivot cellAlignment;
        std::vector<Item> items;
        // Corners in the table's space with y going up, so rows further down have a more negative
        // y.
        std::vector<engine::Vec2> topLefts;
    };
    using P = widgets::Pivot;
    const Item i40{};
    // With limit 100 and items 40 high the sum runs 40, 80, 120, so the third opens a column. It
    // is not counted there, which lets that column take three items, down to -80, before the sixth
    // opens the next. The sum is not cleared by a new row: after two items it is 80, the row's
    // first item adds nothing, and the one after it reaches 120 and moves to x 50.
    const Case cases[] = {
        {"no limit: one column",
         0,
         {},
         {},
         P::TopLeft,
         {{50, 40}, {50, 60}, {50, 20}},
         {{0, 0}, {0, -40}, {0, -100}}},
        {"limit 100: the item over it opens the next column and is not counted in it",
         100,
         {},
         {},
         P::TopLeft,
         {i40, i40, i40, i40, i40, i40},
         {{0, 0}, {0, -40}, {50, 0}, {50, -40}, {50, -80}, {100, 0}}},
        {"spacing shifts every later item of a column once",
         0,
         {0, 10},
         {},
         P::TopLeft,
         {i40, i40, i40},
         {{0, 0}, {0, -50}, {0, -90}}},
        {"padding on both sides of each item", 0, {}, {5, 3}, P::TopLeft, {i40, i40}, {{5, -3}, {5, -49}}},
        {"a new column hint needs a limit",
         0,
         {},
         {},
         P::TopLeft,
         {i40, {50, 40, true}, i40},
         {{0, 0}, {0, -40}, {0, -80}}},
        {"a new column hint with a limit",
         1000,
         {20, 0},
         {},
         P::TopLeft,
         {i40, {50, 40, true}, i40},
         {{0, 0}, {70, 0}, {70, -40}}},
        {"a new row starts at the left below the lowest column",
         100,
         {},
         {},
         P::TopLeft,
         {i40, i40, i40, {50, 40, false, true}, i40, i40},
         {{0, 0}, {0, -40}, {50, 0}, {0, -80}, {0, -120}, {0, -160}}},
        {"the height sum carries into a new row",
         100,
         {},
         {},
         P::TopLeft,
         {i40, i40, {50, 40, false, true}, i40},
         {{0, 0}, {0, -40}, {0, -80}, {50, -80}}},
        {"an item that ignores its width does not widen its column",
         80,
         {},
         {},
         P::TopLeft,
         {{50, 40, false, false, false, P::TopLeft},
          {200, 40, false, false, true, P::TopLeft},
          {50, 40, false, false, false, P::TopLeft}},
         {{0, 0}, {0, -40}, {50, 0}}},
        {"centre and top-left pivots line up the same",
         0,
         {},
         {},
         P::TopLeft,
         {{50, 40}, {50, 40, false, false, false, P::TopLeft}, {50, 40, false, false, false, P::BottomRight}},
         {{0, 0}, {0, -40}, {0, -80}}},
        {"right alignment inside the column",
         0,
         {},
         {},
         P::TopRight,
         {{50, 40}, {100, 40}},
         {{50, 0}, {0, -40}}},
        {"a first item taller than the limit leaves no empty column",
         100,
         {},
         {},
         P::TopLeft,
         {{50, 150}, {50, 40}},
         {{0, 0}, {0, -150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UISimpleTable* table = Build(c.items);
        // The fields have to be set before the first step, since the table lays out there and then
        // switches itself off.
        table->maxHeight = c.maxHeight;
        table->spacing = c.spacing;
        table->padding = c.padding;
        table->cellAlignment = c.cellAlignment;
        h.Step();
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(TopLeft(i), c.topLefts[i]) << "item " << i;
            EXPECT_FLOAT_EQ(tableNode->Child(i)->LocalPosition().z, 7) << "z stays";
        }
        // The cases share one world, so each table is taken down before the next is built.
        tableNode->Destroy();
        h.Step();
    }
}

TEST_F(UISimpleTableTest, HiddenItemsAreLeftOutUnlessAskedFor) {
    for (bool hideInactive : {true, false}) {
        SCOPED_TRACE(hideInactive);
        UISimpleTable* table = Build({{}, {}});
        table->hideInactive = hideInactive;
        tableNode->Child(0)->SetActive(false);
        h.Step();
        // Left out, the hidden item keeps its start position: 999 - 25 = 974 and 999 + 20 = 1019
        // for the corner of a centred 50 x 40 sprite. Counted in, it takes the first cell and
        // pushes the other item down to -40.
        EXPECT_EQ(TopLeft(0), hideInactive ? (engine::Vec2{974, 1019}) : (engine::Vec2{0, 0}));
        EXPECT_EQ(TopLeft(1), hideInactive ? (engine::Vec2{0, 0}) : (engine::Vec2{0, -40}));
        tableNode->Destroy();
        h.Step();
    }
}

TEST_F(UISimpleTableTest, APivotShiftsEveryChildOrTheTargetOfItsSpring) {
    // Two 100 x 100 columns: a table 200 wide and 100 high.
    UISimpleTable* table = Build({{100, 100}, {100, 100, true}});
    // The new column hint works only with a limit. 1000 is far above the 100 in use, so the hint
    // alone opens the second column; without it the table would be 100 wide and 200 high.
    table->maxHeight = 1000;
    table->pivot = widgets::Pivot::Center;
    auto* spring = tableNode->Child(1)->AddComponent<widgets::SpringPosition>();
    spring->target = {1, 2, 0};
    // Switched off beforehand, so that finding it enabled at the end shows that the layout started
    // it.
    spring->SetEnabled(false);
    h.Step();
    // Centring 200 x 100 shifts by (-100, +50): the first corner goes from (0, 0) to (-100, 50),
    // and the spring's target from (1, 2) to (-99, 52).
    EXPECT_EQ(TopLeft(0), (engine::Vec2{-100, 50}));
    // A child with a spring keeps its laid-out place; the spring's target moves by the shift instead and
    // the spring runs again.
    EXPECT_EQ(spring->target, (engine::Vec3{-99, 52, 0}));
    EXPECT_TRUE(spring->Enabled());
}

TEST_F(UISimpleTableTest, LaysOutOnStartAndOnRequestAndSleepsBetween) {
    UISimpleTable* table = Build({{}, {}});
    int layouts = 0;
    table->onReposition = [&] { ++layouts; };
    h.Step();
    EXPECT_EQ(layouts, 1);
    // After a layout the table disables itself, so a later change of an item's size goes unnoticed
    // until someone asks for a layout.
    EXPECT_FALSE(table->Enabled());
    EXPECT_TRUE(table->m_initDone);

    tableNode->Child(0)->GetComponent<widgets::Sprite>()->SetHeight(100);
    h.Step(3);
    EXPECT_EQ(layouts, 1);
    // The first item is 100 high by now, but the second still stands at -40 from the old layout.
    EXPECT_EQ(TopLeft(1), (engine::Vec2{0, -40}));

    // Passing false is no request: the table stays asleep and the count does not move.
    table->repositionNow(false);
    h.Step();
    EXPECT_EQ(layouts, 1);
    // A request wakes the table, the following step does the layout, and the table goes back to
    // sleep.
    table->repositionNow(true);
    EXPECT_TRUE(table->Enabled());
    h.Step();
    EXPECT_EQ(layouts, 2);
    EXPECT_EQ(TopLeft(1), (engine::Vec2{0, -100}));
    EXPECT_FALSE(table->Enabled());

    // Unlike repositionNow, this lays out within the call: the count rises without a step and
    // although the table is disabled.
    table->Reposition(true);
    EXPECT_EQ(layouts, 3);
}

}  // namespace
}  // namespace tz::test
