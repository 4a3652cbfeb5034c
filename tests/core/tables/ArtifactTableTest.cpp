// Artifact rows, their value curves at the player's levels, drops and what the lobby points to.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/TableFixture.h"
#include "core/tables/TableText.h"
#include "platform/engine/Random.h"

namespace {

// The pieces each level needs come with the balance numbers the game sets up at start-up.
void InitializeBalance() {
    BalanceFormulas::Initialize();
    TableInstance<AbilityTable>::Reset();
}

// Every test starts with three artifacts and fresh balance numbers. The inherited player_ supplies
// the levels, copies and pieces that the table reads.
class ArtifactTableTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<ArtifactTable>::Reset();
        InitializeBalance();
        // The probabilities add up to 80, which leaves 20 of 100 for no artifact. 5601 has weight
        // 0, and the second curve of 5600 has one coefficient too few.
        WriteTable("ArtifactTable",
                   "<NewDataSet>"
                   "<Table1><Id>5600</Id><index>0</index><type1>1</type1><rare>1</rare><maxLv>5</maxLv>"
                   "<probability>50</probability><point1>2,3,5</point1><point2>1,1</point2></Table1>"
                   "<Table1><Id>5601</Id><index>1</index><rare>2</rare><maxLv>3</maxLv>"
                   "<probability>0</probability><point1>1,0,0</point1></Table1>"
                   "<Table1><Id>5700</Id><index>2</index><rare>3</rare><maxLv>10</maxLv>"
                   "<probability>30</probability><point1>[0.5, 1, 0]</point1><point2>0,2,1</point2></Table1>"
                   "</NewDataSet>");
    }
    void TearDown() override {
        TableInstance<ArtifactTable>::Reset();
        // Puts the static balance numbers back, since they would otherwise outlive the test.
        BalanceFormulas::ResetStatics();
        TableFixture::TearDown();
    }
};

TEST_F(ArtifactTableTest, RowsAndCurves) {
    auto& table = ArtifactTable::GetInstance();
    ASSERT_EQ(table.Rows().size(), 3u);
    EXPECT_EQ(table.GetRow(5599), nullptr);
    const ArtifactRow* row = table.GetRow(5600);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetRare(), 1);
    EXPECT_EQ(row->type1, 1);
    // The three coefficients form a quadratic in the level: 2 x 1 + 3 x 1 + 5 = 10 at level 1, and
    // 2 x 16 + 3 x 4 + 5 = 49 at level 4.
    EXPECT_DOUBLE_EQ(row->GetValue1(1), 10.0);
    EXPECT_DOUBLE_EQ(row->GetValue1(4), 49.0);
    // Level 0 means not owned and gives 0, not the constant term 5.
    EXPECT_DOUBLE_EQ(row->GetValue1(0), 0.0);
    EXPECT_DOUBLE_EQ(row->GetValue2(4), 0.0);  // two coefficients are no curve
    EXPECT_DOUBLE_EQ(table.GetRow(5700)->GetValue1(2), 4.0);

    // By the player's level at the row's index.
    EXPECT_DOUBLE_EQ(table.GetValue1(5700), 0.0);
    player_.levels.SetAt(2, 3);
    // Slot 2 is the index of 5700, now at level 3: 0.5 x 9 + 1 x 3 + 0 = 7.5, and the second curve
    // gives 2 x 3 + 1 = 7.
    EXPECT_DOUBLE_EQ(table.GetValue1(5700), 7.5);
    EXPECT_DOUBLE_EQ(table.GetValue2(5700), 7.0);
    // An unknown id throws here, whereas GetRow returns null for it.
    EXPECT_THROW(table.GetValue1(5599), std::out_of_range);
    EXPECT_FALSE(table.GetRow(5700)->IsMaxLevel());
    player_.levels.SetAt(2, 10);
    EXPECT_TRUE(table.GetRow(5700)->IsMaxLevel());
}

TEST_F(ArtifactTableTest, DropsFollowTheProbabilitiesAndLeaveTheRestEmpty) {
    auto& table = ArtifactTable::GetInstance();
    engine::Random::Gameplay().Seed(7);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[table.PickArtifactId()];
    EXPECT_EQ(counts.count(5601), 0u);  // weight 0: never drawn
    // The keys are 5600, 5700 and 0 for no drop. This size is checked before the lookups below,
    // because operator[] on a map inserts a missing key.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[5600], 2000, 150);
    EXPECT_NEAR(counts[5700], 1200, 150);
    EXPECT_NEAR(counts[0], 800, 150);
}

TEST_F(ArtifactTableTest, FindUpgradablePointsToTheFirstArtifactToAdvance) {
    auto& table = ArtifactTable::GetInstance();
    // 30 pieces are the threshold: one fewer gives -1, and with no artifact to advance, reaching
    // it gives 100.
    player_.artifactPieces = 29;
    EXPECT_EQ(table.FindUpgradable(), -1);
    player_.artifactPieces = 30;
    EXPECT_EQ(table.FindUpgradable(), 100);

    player_.copies.SetAt(2, 1);  // 5700 can be obtained
    // The result is the artifact's index, not its id, and it takes precedence over the 100 for
    // pieces. One copy is enough because level 0 needs 1.
    EXPECT_EQ(table.FindUpgradable(), 2);
    player_.levels.SetAt(0, 3);  // 5600 at level 3 needs 4 copies
    player_.copies.SetAt(0, 3);
    EXPECT_EQ(table.FindUpgradable(), 2);
    player_.copies.SetAt(0, 4);
    // Now both 5600 and 5700 qualify, and the lower index wins.
    EXPECT_EQ(table.FindUpgradable(), 0);
    player_.levels.SetAt(0, 5);  // at its maximum, copies do not count
    EXPECT_EQ(table.FindUpgradable(), 2);
}

// Runs without the fixture, so it initializes the balance numbers itself and must reset them at
// the end, or the 44 written below would stay for later tests.
TEST(ArtifactPieces, NeededPerLevel) {
    InitializeBalance();
    EXPECT_EQ(ArtifactTable::PiecesNeeded(0), 1);
    EXPECT_EQ(ArtifactTable::PiecesNeeded(3), 4);
    EXPECT_EQ(ArtifactTable::PiecesNeeded(19), 100);
    // The table covers levels 0 to 19; a level outside it on either side needs 0 pieces.
    EXPECT_EQ(ArtifactTable::PiecesNeeded(20), 0);
    EXPECT_EQ(ArtifactTable::PiecesNeeded(-1), 0);
    // One table for the whole game: the artifact screens read the balance numbers.
    BalanceFormulas::artifactPiecesNeeded.SetAt(3, 44);
    EXPECT_EQ(ArtifactTable::PiecesNeeded(3), 44);
    BalanceFormulas::ResetStatics();
}

}  // namespace
