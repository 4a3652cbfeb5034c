// Wave event rows, the stage bands of their event lists and the rush events they build.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/TableFixture.h"
#include "core/tables/GroupTable.h"
#include "core/tables/TableText.h"

namespace {

// Loads a small wave event table and checks how a stage picks one of a row's event lists and how
// BuildSpawns turns that list's percentages into spawn counts. The shared GroupTable instance is
// dropped around each test, so every test reads the text it wrote itself.
class GroupTableTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<GroupTable>::Reset();
    }
    void TearDown() override {
        TableInstance<GroupTable>::Reset();
        TableFixture::TearDown();
    }
    GroupTable& Load() {
        WriteTable("MobsEvt",
                   "<NewDataSet>"
                   "<Table1><wave>1</wave><group>1</group><mobsEvt>50_7_2</mobsEvt>"
                   "<mobsEvt01>10_1_0, 90_0_1</mobsEvt01><other>1_1_1</other></Table1>"
                   "<Table1><wave>2</wave><group>0</group><mobsEvt>50_7_2</mobsEvt></Table1>"
                   "<Table1><wave>3</wave><group>2</group><mobsEvt>20_3_0,bad,40_1_1</mobsEvt></Table1>"
                   "</NewDataSet>");
        return GroupTable::GetInstance();
    }
};

TEST(GroupTableStatic, EventListIndexBands) {
    // The first two bands are five stages wide, and from stage 11 on the cases fit bands of ten:
    // stage 65 gives (65 - 1) / 10 + 1 = 7. Past 120 the index returns to 0.
    const std::pair<int, int> cases[] = {{1, 0},    {5, 0},    {6, 1},  {10, 1},   {11, 2},
                                         {20, 2},   {21, 3},   {65, 7}, {101, 11}, {110, 11},
                                         {111, 12}, {120, 12}, {121, 0}};
    for (auto [stage, index] : cases) EXPECT_EQ(GroupTable::EventListIndex(stage), index) << stage;
}

TEST_F(GroupTableTest, BuildSpawnsScalesTheKillShareByTheWaveCount) {
    auto& table = Load();
    const GroupTableRow& row = table.GetRow(1);
    ASSERT_EQ(row.events.size(), 2u);  // the unknown element adds no list
    // The leftover {9,9,9} shows that BuildSpawns replaces the caller's list and does not append
    // to it.
    std::vector<IntTriple> list{{9, 9, 9}};
    row.BuildSpawns(3, list, 30);
    EXPECT_EQ(list, (std::vector<IntTriple>{{15, 7, 2}}));
    // Counts round down: 50 percent of 3 is 1.5 and gives 1.
    row.BuildSpawns(5, list, 3);
    EXPECT_EQ(list, (std::vector<IntTriple>{{1, 7, 2}}));
    // Stage 6 selects the second list. 10 and 90 percent of 25 give 2 and 22, so the spawns may
    // add up to less than the wave's count; the remainder is not handed out.
    row.BuildSpawns(6, list, 25);
    EXPECT_EQ(list, (std::vector<IntTriple>{{2, 1, 0}, {22, 0, 1}}));
    // A malformed triple ends its list.
    table.GetRow(3).BuildSpawns(1, list, 10);
    EXPECT_EQ(list, (std::vector<IntTriple>{{2, 3, 0}}));
}

TEST_F(GroupTableTest, NoEventsWithoutAGroupAndFailureWithoutAList) {
    auto& table = Load();
    std::vector<IntTriple> list{{1, 1, 1}};
    // Wave 2 does have a list for stage 1, so it is group 0 alone that leaves the result empty,
    // and this is no error.
    table.GetRow(2).BuildSpawns(1, list, 30);
    EXPECT_TRUE(list.empty());
    // Stage 11 needs list index 2, but wave 3 holds a single list; with a group set, a missing
    // list throws.
    EXPECT_THROW(table.GetRow(3).BuildSpawns(11, list, 30), TableError);
    EXPECT_THROW(table.GetRow(1).BuildSpawns(21, list, 30), TableError);
}

TEST_F(GroupTableTest, UnknownWavesFallBackToWaveOne) {
    auto& table = Load();
    EXPECT_EQ(table.GetRow(3).wave, 3);
    EXPECT_EQ(table.GetRow(40).wave, 1);
    // Without the reset the rows already loaded would still answer. The new table lacks wave 1, so
    // the fallback itself has nothing to return and throws.
    TableInstance<GroupTable>::Reset();
    WriteTable("MobsEvt", "<a><Table1><wave>2</wave></Table1></a>");
    EXPECT_THROW(GroupTable::GetInstance().GetRow(5), std::out_of_range);
    EXPECT_EQ(GroupTable::GetInstance().GetRow(2).wave, 2);
}

}  // namespace
