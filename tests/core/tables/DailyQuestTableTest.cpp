// Daily quest rows, progress slots, the all-done quest 1399 and the claimable test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/TableFixture.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/TableText.h"

namespace {

// Feeds progress into a small daily quest table and checks which slot it lands in, when the
// all-done quest 1399 completes and when a reward can be claimed. Load writes the XML before it
// first asks for the table instance, and the instance is reset around each test, so a test that
// skips Load works on a table without rows. Progress, claims and the stage live in the inherited
// player_, which the tests read and change directly to see the effect of each call.
class DailyQuestTableTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<DailyQuestTable>::Reset();
    }
    void TearDown() override {
        TableInstance<DailyQuestTable>::Reset();
        TableFixture::TearDown();
    }
    DailyQuestTable& Load() {
        // 1399 stands before 1302, so file order differs from id order, and 1301 has no reward
        // amount.
        WriteTable("DailyQuestTable",
                   "<Root>"
                   "<Table1><Id>1300</Id><count>1</count><rtype>0</rtype><rcount>50</rcount></Table1>"
                   "<Table1><Id>1301</Id><count>3</count><rtype>2</rtype></Table1>"
                   "<Table1><Id>1399</Id><count>1</count><rtype>0</rtype><rcount>100</rcount></Table1>"
                   "<Table1><Id>1302</Id><count>2</count><rtype>1</rtype><rcount>7</rcount></Table1>"
                   "</Root>");
        return DailyQuestTable::GetInstance();
    }
    int Progress(int slot) const { return player_.quests.GetAt(slot); }
};

TEST_F(DailyQuestTableTest, RowsInFileOrderAndLookUps) {
    auto& table = Load();
    ASSERT_EQ(table.Rows().size(), 4u);
    EXPECT_EQ(table.Rows()[2].Id, 1399);
    const IntValueRecord& q = table.GetQuest(1302);
    EXPECT_EQ(q.GetCount(), 2);
    EXPECT_EQ(q.rtype, 1);
    EXPECT_EQ(q.GetRewardAmount(), 7);
    EXPECT_EQ(table.GetQuest(1301).GetRewardAmount(), 0);  // no rcount element
    EXPECT_THROW(table.GetQuest(1303), std::out_of_range);
}

TEST_F(DailyQuestTableTest, ProgressGoesToItsSlotAndIsSavedEveryCall) {
    auto& table = Load();
    table.AddQuestProgress(1301, 2, false);
    table.AddQuestProgress(1302, 1, true);
    table.AddQuestProgress(1399, 4, false);
    table.AddQuestProgress(1450, 1, false);  // any id from 1399 on shares slot 19
    // The slot is the id minus 1300, so 1301 goes to slot 1. Ids from 1399 on go to slot 19, which
    // adds up 4 + 1 = 5 here.
    EXPECT_EQ(Progress(1), 2);
    EXPECT_EQ(Progress(2), 1);
    EXPECT_EQ(Progress(19), 5);
    // Four calls give four saves under the same key, whatever the last argument is.
    EXPECT_EQ(player_.savedKeys, (std::vector<std::string>{"F2", "F2", "F2", "F2"}));
}

TEST_F(DailyQuestTableTest, FinishingTheLastQuestCompletesTheAllDoneQuest) {
    auto& table = Load();
    table.AddQuestProgress(1300, 1, false);
    table.AddQuestProgress(1301, 5, false);  // past its count: stays complete
    // 1300 and 1301 are done but 1302 stands at 0 of 2, so the all-done quest must not move yet.
    EXPECT_EQ(Progress(19), 0);
    table.AddQuestProgress(1302, 2, false);
    EXPECT_EQ(Progress(19), 1);
    table.AddQuestProgress(1302, 1, false);
    // More progress on a quest already complete must not count the all-done quest a second time.
    EXPECT_EQ(Progress(19), 1);
}

TEST_F(DailyQuestTableTest, ClaimableNeedsStageFiveAndAnUnclaimedCompletedQuest) {
    auto& table = Load();
    // 3 of 3 completes only 1301, so the stage and the claim flag alone decide the results below.
    table.AddQuestProgress(1301, 3, false);
    player_.stageProgress = 4;
    EXPECT_FALSE(table.HasClaimableQuest());
    player_.stageProgress = 5;
    EXPECT_TRUE(table.HasClaimableQuest());
    // The claim flags use the same slots as the progress: slot 1 belongs to 1301.
    player_.questsClaimed.SetAt(1, 1);
    EXPECT_FALSE(table.HasClaimableQuest());
}

TEST_F(DailyQuestTableTest, WithoutATableProgressCountsAndTheAllDoneQuestCompletesAtOnce) {
    auto& table = DailyQuestTable::GetInstance();
    table.AddQuestProgress(1304, 1, false);
    EXPECT_EQ(Progress(4), 1);
    // With no rows there is no open quest left to wait for, so the first progress on any id
    // completes 1399.
    EXPECT_EQ(Progress(19), 1);
    player_.stageProgress = 10;
    // Stage 10 is far enough and slot 19 is at 1, but a claim needs a row in the table.
    EXPECT_FALSE(table.HasClaimableQuest());
}

}  // namespace
