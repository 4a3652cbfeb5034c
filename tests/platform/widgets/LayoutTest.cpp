// Grids and tables: which children they place, in which order, and where.
#include "UiFixture.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Table.h"

using namespace uitest;
using engine::Vec3;

namespace {

// Builds small sets of sized items under one parent, runs a grid or table over them and compares
// the local positions it wrote. A layout runs at once through Reposition, or in a later step at
// start and after a request. Positions grow to the right in x and, unless a table is told to go
// up, downward as negative y. Expected values are worked out from cell sizes for grids and from
// item bounds for tables.
struct LayoutTest : UiFixture {
    // The sprite's size and pivot give the item its bounds, which the table measures. The pivot
    // also decides which point of the item its position refers to.
    engine::Node* Item(engine::Node* parent, const std::string& name, float w, float hgt,
                       widgets::Pivot pivot = widgets::Pivot::TopLeft) {
        engine::Node* n = parent->CreateChild(name);
        auto* s = n->AddComponent<widgets::Sprite>();
        s->SetSize(w, hgt);
        s->pivot = pivot;
        return n;
    }
    static Vec3 At(engine::Node* parent, const char* name) { return parent->Find(name)->LocalPosition(); }
};

struct GridCase {
    const char* name;
    widgets::Grid::Arrangement arrangement;
    // Zero means no wrapping: the "one row" case puts all four items side by side.
    int maxPerLine;
    widgets::Pivot pivot;
    std::vector<Vec3> expected;  // for the items sorted by name: "a", "b", "c", "d"
};

TEST_F(LayoutTest, GridPlacesByNameInCells) {
    // With 100 x 50 cells and two per row, "c" has index 2 and starts the second row at (0, -50).
    // In columns of three, "d" has index 3 and starts the second column at (100, 0). Centring
    // moves the items by half the span between the first and last cell, (-50, 25).
    const GridCase cases[] = {
        {"one row",
         widgets::Grid::Arrangement::Horizontal,
         0,
         widgets::Pivot::TopLeft,
         {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}},
        {"rows of two",
         widgets::Grid::Arrangement::Horizontal,
         2,
         widgets::Pivot::TopLeft,
         {{0, 0, 0}, {100, 0, 0}, {0, -50, 0}, {100, -50, 0}}},
        {"columns of three",
         widgets::Grid::Arrangement::Vertical,
         3,
         widgets::Pivot::TopLeft,
         {{0, 0, 0}, {0, -50, 0}, {0, -100, 0}, {100, 0, 0}}},
        {"rows of two, centred",
         widgets::Grid::Arrangement::Horizontal,
         2,
         widgets::Pivot::Center,
         {{-50, 25, 0}, {50, 25, 0}, {-50, -25, 0}, {50, -25, 0}}},
    };
    for (const auto& c : cases) {
        // A new parent for each case keeps the items of earlier cases out of the layout.
        engine::Node* g = camera->CreateChild(c.name);
        // Created out of order: the grid sorts by object name.
        for (const char* n : {"c", "a", "d", "b"}) Item(g, n, 10, 10);
        auto* grid = g->AddComponent<widgets::Grid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->pivot = c.pivot;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        grid->sorting = widgets::LayoutSorting::Alphabetic;
        grid->Reposition();
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(At(g, names[i]), c.expected[static_cast<size_t>(i)]) << c.name << " " << names[i];
    }
}

TEST_F(LayoutTest, GridSkipsHiddenChildrenAndLaysOutWhenAsked) {
    engine::Node* g = camera->CreateChild("grid");
    for (const char* n : {"00", "01", "02"}) Item(g, n, 10, 10);
    auto* grid = g->AddComponent<widgets::Grid>();
    grid->cellWidth = 100;
    int repositions = 0;
    grid->onReposition = [&] { ++repositions; };
    h.Step();  // lays out at start
    EXPECT_EQ(repositions, 1);
    g->Find("01")->SetActive(false);
    // Only records a request. The positions stay as they were until the step, and the request is
    // used up by one layout.
    grid->SetRepositionNow(true);
    EXPECT_EQ(At(g, "02"), (Vec3{200, 0, 0})) << "not before the late step";
    h.Step();
    EXPECT_EQ(repositions, 2);
    EXPECT_EQ(At(g, "02"), (Vec3{100, 0, 0}));
    h.Step();
    EXPECT_EQ(repositions, 2) << "one layout per request";

    engine::Node* copy = world.Clone(*g, camera);
    EXPECT_FALSE(copy->GetComponent<widgets::Grid>()->onReposition)
        << "run-time callbacks stay with the original";
    h.Step();  // the copy lays itself out at its start
    EXPECT_EQ(repositions, 2);
    // The copy also holds a hidden "01", so its "02" moves up to the second cell.
    EXPECT_EQ(copy->Find("02")->LocalPosition(), (Vec3{100, 0, 0}));
}

TEST_F(LayoutTest, TableRowsAndColumnsFollowTheLargestItems) {
    engine::Node* t = camera->CreateChild("table");
    // Sizes (w x h) in name order; two columns.
    Item(t, "03", 30, 10);
    Item(t, "01", 60, 20);
    Item(t, "00", 40, 40, widgets::Pivot::Center);  // centred pivot: its bounds are -20..20
    Item(t, "02", 20, 30);
    auto* table = t->AddComponent<widgets::Table>();
    table->columns = 2;
    table->sorting = widgets::LayoutSorting::Alphabetic;
    table->padding = {5, 5};
    // The second column starts at 5 + 40 + 5 + 5 = 55 and the second row at -55 by the same sum.
    // Item "00" is placed by its centre, half of 40 in from its corner at (5, -5), which gives
    // (25, -25).
    table->Reposition();
    // Column widths 40 and 60, row heights 40 and 30; each cell padded by 5 on every side.
    EXPECT_EQ(At(t, "00"), (Vec3{25, -25, 0})) << "top-left corner at (5, -5)";
    EXPECT_EQ(At(t, "01"), (Vec3{55, -5, 0}));
    EXPECT_EQ(At(t, "02"), (Vec3{5, -55, 0}));
    EXPECT_EQ(At(t, "03"), (Vec3{55, -55, 0}));

    // Alignment uses the free room in a cell: "02" is 20 wide in 40, so x goes from 5 to 25, and
    // its height fits exactly. "03" moves by 30 and 20, from (55, -55) to (85, -75). The pivot
    // shift is applied after that.
    table->cellAlignment = widgets::Pivot::BottomRight;
    table->pivot = widgets::Pivot::Center;  // block 120 x 90: shift by (60, -45)
    table->padding = {5, 5};
    table->Reposition();
    EXPECT_EQ(At(t, "02"), (Vec3{25 - 60, -55 + 45, 0})) << "a 20 x 30 item right-aligned in a 40 x 30 cell";
    EXPECT_EQ(At(t, "03"), (Vec3{85 - 60, -75 + 45, 0})) << "a 30 x 10 item in the corner of a 60 x 30 cell";
}

TEST_F(LayoutTest, TableRowsUpwardAndHiddenItemsLeftOut) {
    engine::Node* t = camera->CreateChild("table");
    Item(t, "a", 10, 10);
    Item(t, "b", 10, 20)->SetActive(false);
    Item(t, "c", 10, 30);
    auto* table = t->AddComponent<widgets::Table>();
    table->columns = 1;
    // Rows stack upward from 0: "a" fills 0..10 and "c" 10..40, and the expected values are their
    // tops.
    table->direction = widgets::Table::Direction::Up;
    table->Reposition();
    EXPECT_EQ(At(t, "a"), (Vec3{0, 10, 0})) << "TopLeft pivot: the item's top at its position";
    EXPECT_EQ(At(t, "c"), (Vec3{0, 40, 0}));

    // Now "b" takes 10..30, which pushes "c" to 30..60.
    table->hideInactive = false;
    table->Reposition();
    EXPECT_EQ(At(t, "c"), (Vec3{0, 60, 0})) << "the hidden item takes its row when hidden ones count";
}

}  // namespace
