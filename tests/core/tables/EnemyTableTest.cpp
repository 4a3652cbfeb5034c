// Enemy rows: every field, the defaults of a sparse row and the missing-kind failure.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/TableFixture.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/TableText.h"

namespace {

// Writes a two-row enemy table, loads it through the shared EnemyTable instance and checks parsed
// fields, defaults and look-ups by id. That instance outlives a single test, so it is dropped
// before and after each one, and the table text has to be written before the instance is first
// used again.
class EnemyTableTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<EnemyTable>::Reset();
    }
    void TearDown() override {
        TableInstance<EnemyTable>::Reset();
        TableFixture::TearDown();
    }
};

TEST_F(EnemyTableTest, RowsDefaultsAndLookUps) {
    // The second row leaves out type, knockres and Die and gives move a non-number, so one row
    // covers both absent and malformed fields.
    WriteTable(
        "EnemyTable",
        "<NewDataSet>"
        "<Table1><Id>3010</Id><type>1</type><bullet>3</bullet><move>0.8</move><knockres>0.25</knockres>"
        "<Die>MobDie01</Die><DropArtifact00>1.5</DropArtifact00><DropArtifact01>0.2</DropArtifact01>"
        "<att>12</att><hpp>90</hpp></Table1>"
        "<Table1><Id>3500</Id><att>40</att><hpp>2000</hpp><move>x</move></Table1>"
        "</NewDataSet>");
    auto& table = EnemyTable::GetInstance();
    EnemyInfo& ranged = table.GetEnemyInfo(3010);
    EXPECT_EQ(ranged.type, 1);
    EXPECT_EQ(ranged.bullet, 3);
    EXPECT_FLOAT_EQ(ranged.move, 0.8f);
    EXPECT_FLOAT_EQ(ranged.knockres, 0.25f);
    EXPECT_EQ(ranged.Die, "MobDie01");
    EXPECT_FLOAT_EQ(ranged.DropArtifact00, 1.5f);
    EXPECT_FLOAT_EQ(ranged.DropArtifact01, 0.2f);
    EXPECT_EQ(ranged.GetAtt(), 12);
    EXPECT_EQ(ranged.GetHpp(), 90);

    const EnemyInfo& boss = table.GetEnemyInfo(3500);
    EXPECT_FLOAT_EQ(boss.knockres, 0.5f);  // no knockres
    EXPECT_FLOAT_EQ(boss.move, 0.0f);      // a malformed float reads 0: it stands still
    EXPECT_TRUE(boss.Die.empty());
    EXPECT_EQ(boss.type, 0);

    // GetEnemyInfo hands out the stored row itself, so a change made through it shows up in the
    // next look-up.
    table.GetEnemyInfo(3500).SetHpp(2500);
    EXPECT_EQ(table.GetEnemyInfo(3500).GetHpp(), 2500);
    // 3011 sits right beside an existing id: a missing kind throws instead of yielding a neighbour
    // or a default row.
    EXPECT_THROW(table.GetEnemyInfo(3011), std::out_of_range);
}

}  // namespace
