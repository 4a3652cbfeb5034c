// Mission steps from the two-columns-per-mission CSV, progress changes and the claimable test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/MissionBook.h"
#include "core/tables/TableFixture.h"
#include "core/tables/TableText.h"

namespace {

// One CSV line from the cells of missions 0, 1, 2; the other twelve missions get "9,1".
std::string Line(const std::string& m0, const std::string& m1, const std::string& m2) {
    // Each argument holds two cells, so 3 passed missions and 12 padded ones make 30 columns.
    // Line("1,5", "2,5", ",") starts "1,5,2,5,,,9,1": a lone comma leaves both cells of mission 2
    // empty.
    std::string line = m0 + "," + m1 + "," + m2;
    // The padding also makes the line end in text. A comma at the end of a line adds no field, so
    // an empty last cell would cost the line its final column.
    for (int i = 3; i < 15; ++i) line += ",9,1";
    return line + "\n";
}

class MissionBookTest : public tz::test::TableFixture {
  protected:
    // The instance outlives a test, so it is dropped here; otherwise GetInstance would hand out
    // the book of an earlier test instead of reading this test's resource.
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<MissionBook>::Reset();
    }
    // Reverse order of SetUp: the book goes while the player data and the resource root are still
    // in place.
    void TearDown() override {
        TableInstance<MissionBook>::Reset();
        TableFixture::TearDown();
    }
    // The resource must be written before the first GetInstance, which loads once and keeps the
    // result. Two header lines come first, then one line per step.
    MissionBook& Load() {
        WriteTable(
            "MissionTableCSV", "goal,reward\nsteps of missions 1600..1614\n" + Line("1,5", "2,5", ",") +  //
                                   Line("3,10", ",7", ",") +    // mission 1601 ends here
                                   Line("10,20", "4,9", "5,5")  // mission 1602 never started
        );
        return MissionBook::GetInstance();
    }
};

// Mission 1601 reads 2, empty, 4 down its goal column, so it has one step and the 4 is ignored.
// Mission 1602 starts with an empty cell and has none, although its third line holds "5,5".
TEST_F(MissionBookTest, StepsRunDownTheirColumnsToTheFirstEmptyCell) {
    auto& book = Load();
    ASSERT_EQ(book.missionIds().size(), 15u);
    EXPECT_EQ(book.missionIds().front(), 1600);
    EXPECT_EQ(book.missionIds().back(), 1614);
    EXPECT_EQ(book.GetMissionStepCount(1600), 3);
    // Steps count from 0, so index 2 is the third data line, "10,20": the goal is first, the
    // reward second.
    EXPECT_EQ(book.GetMissionStep(1600, 2).first.GetValue(), 10);
    EXPECT_EQ(book.GetMissionStep(1600, 2).second.GetValue(), 20);
    EXPECT_EQ(book.GetMissionStepCount(1601), 1);
    EXPECT_EQ(book.GetMissionStepCount(1602), 0);
    EXPECT_EQ(book.GetMissionStepCount(1614), 3);
    EXPECT_THROW(book.GetMissionStep(1600, 3), std::out_of_range);
    EXPECT_THROW(book.GetMissionStep(1600, -1), std::out_of_range);
    EXPECT_THROW(book.GetMissionStepCount(1615), std::out_of_range);
    EXPECT_THROW(book.GetMissionStep(1599, 0), std::out_of_range);
}

TEST_F(MissionBookTest, AFileWithoutTheLastMissionsRewardColumnIsNoMissionTable) {
    std::string text = "goal,reward\nsteps\n";
    for (int line = 0; line < 3; ++line) {
        std::string cells = Line("1,5", "2,5", "3,5");
        // Cuts from the last comma to the end, line feed included, which is why the next line adds
        // one again. 29 of the 30 columns remain.
        cells.erase(cells.rfind(','));  // mission 1614's reward
        text += cells + "\n";
    }
    WriteTable("MissionTableCSV", text);
    EXPECT_THROW(MissionBook::GetInstance(), TableError);
}

TEST_F(MissionBookTest, AddAndRaiseProgressWithTheirSaves) {
    auto& book = Load();
    // The counter's slot is the id minus 1600, so 1604 uses slot 4, which ends at 2 + 3 = 5. Ids
    // 1599 and 1615 lie outside the range and are ignored without an exception.
    book.AddMissionProgress(1604, 2, true);
    book.AddMissionProgress(1604, 3, false);
    book.AddMissionProgress(1615, 5, true);
    book.AddMissionProgress(1599, 5, true);
    EXPECT_EQ(player_.missions.GetAt(4), 5);
    // Four calls leave one save: the second passed false, and the last two changed no counter.
    EXPECT_EQ(player_.savedKeys, std::vector<std::string>{"F4"});

    player_.missions.SetAt(6, 5);
    book.RaiseMissionProgress(1606, 3, true);  // lower: unchanged, still queued
    book.RaiseMissionProgress(1612, 4, false);
    book.RaiseMissionProgress(1620, 4, true);
    EXPECT_EQ(player_.missions.GetAt(6), 5);
    EXPECT_EQ(player_.missions.GetAt(12), 4);
    // One entry from three calls: 1606 queues although its value stays 5, 1612 passed false, and
    // 1620 is no mission.
    ASSERT_EQ(player_.queuedSaves.size(), 1u);
    EXPECT_EQ(player_.queuedSaves[0].first, "F4");
    EXPECT_FLOAT_EQ(player_.queuedSaves[0].second, 1.0f);
}

TEST_F(MissionBookTest, ClaimableWhenTheNextUnclaimedStepIsReached) {
    auto& book = Load();
    // Every mission below its first goal.
    player_.stageProgress = 10;
    EXPECT_FALSE(book.HasClaimableMission());
    // 3 is past mission 1600's first goal of 1, yet the answer stays false at stage progress 4 and
    // turns true at 5: a reached goal does not count below that stage.
    player_.missions.SetAt(0, 3);
    player_.stageProgress = 4;
    EXPECT_FALSE(book.HasClaimableMission());
    player_.stageProgress = 5;
    EXPECT_TRUE(book.HasClaimableMission());
    // The claimed count is the index of the next step. With 2 claimed, step 2 asks for 10 and the
    // counter holds 3.
    player_.missionSteps.SetAt(0, 2);  // next goal 10
    EXPECT_FALSE(book.HasClaimableMission());
    player_.missions.SetAt(1, 100);  // mission 1601: its one step is claimed
    player_.missionSteps.SetAt(1, 1);
    EXPECT_FALSE(book.HasClaimableMission());
    // A damaged claimed-step count names no step: it is skipped, not read before the list.
    player_.missions.SetAt(3, 100);
    // The counter of 100 is well past mission 1603's goal of 9, so the count of -1 is what keeps
    // it from being claimable.
    player_.missionSteps.SetAt(3, -1);
    EXPECT_FALSE(book.HasClaimableMission());
}

TEST_F(MissionBookTest, WithoutATableNoStepsButProgressStillCounts) {
    auto& book = MissionBook::GetInstance();
    EXPECT_EQ(book.GetMissionStepCount(1600), 0);
    // Counting checks the id range, not the steps, so progress is kept even when no table was
    // loaded.
    book.AddMissionProgress(1611, 10, true);
    EXPECT_EQ(player_.missions.GetAt(11), 10);
    // Stage progress 20 is enough for claiming and the counter holds 10, so the missing steps
    // alone make the answer false.
    player_.stageProgress = 20;
    EXPECT_FALSE(book.HasClaimableMission());
}

}  // namespace
