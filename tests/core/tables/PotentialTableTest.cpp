// The potential table and its price list from encrypted fixtures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/EncryptedTableRoot.h"
#include "core/player/CollectionDataAccess.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/TableText.h"

namespace {

using tz::test::XmlRow;
using tz::test::XmlTable;

// Checks how potential rows and their price list load from two resources, and what is computed
// from them. A test writes the resources, and the first GetInstance parses both and keeps the
// result until Reset, so a new text needs a Reset unless the load before it failed. The levels
// come from the installed player data: their sum is the index of the next price. The row builder's
// field order matters, since one test changes a field by its position.
XmlRow Potential(int id, int maxLv, const std::string& point = "0,0,1,0") {
    return {{"Id", std::to_string(id)}, {"maxLv", std::to_string(maxLv)}, {"rare", "2"}, {"type", "4"},
            {"point", point},           {"probability", "12.5"}};
}

class PotentialTableTest : public ::testing::Test {
  protected:
    // Installs the fixture's own player as the source of levels. TearDown clears that pointer
    // again because the player dies with the fixture.
    void SetUp() override {
        TableInstance<PotentialTable>::Reset();
        SetCollectionDataAccess(&player);
    }
    void TearDown() override {
        TableInstance<PotentialTable>::Reset();
        SetCollectionDataAccess(nullptr);
    }
    tz::test::EncryptedTableRoot root;
    LocalCollectionData player;
};

TEST_F(PotentialTableTest, RowsCurveMaxLevelsAndPrices) {
    // Out of id order on purpose: the sum does not depend on it.
    root.Write("Data/PotentialTable",
               XmlTable({Potential(5502, 3, "[0.5, -1, 2, 0.25]"), Potential(5500, 2), Potential(5501, 4)}));
    // The first two lines are headers and the second column is the price. One line ends in a
    // carriage return and line feed to show that this does not disturb the number.
    root.Write("Data/PotentialGoldCSV", "n,gold\nn,gold\n0,100\r\n1,150\n2,210\n");
    const PotentialTable& t = PotentialTable::GetInstance();
    // Sum of the three rows' maximum levels: 3 + 2 + 4.
    EXPECT_EQ(t.GetTotalMaxLevel(), 9);
    const FormulaHolder& f = t.GetPotentialInfo(5502);
    EXPECT_EQ(f.GetMaxLevel(), 3);
    EXPECT_EQ(f.rare.GetValue(), 2);
    EXPECT_EQ(f.type, 4);
    EXPECT_FLOAT_EQ(f.probability, 12.5f);
    // The four point numbers are the factors of a cubic, highest power first: at level 2 this is
    // 0.5*8 - 1*4 + 2*2 + 0.25 = 4.25. Brackets and blanks in the text are accepted.
    EXPECT_DOUBLE_EQ(f.GetValue(2), 0.5 * 8 - 4 + 4 + 0.25);
    // The cubic would give its constant 0.25 at level 0, so levels below 1 are a case of their own
    // with value 0.
    EXPECT_DOUBLE_EQ(f.GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(f.GetValue(-1), 0.0);
    EXPECT_THROW(t.GetPotentialInfo(5503), std::out_of_range);

    EXPECT_EQ(t.GetPrices(), (std::vector<int64_t>{100, 150, 210}));
    EXPECT_EQ(t.GetTotalLevel(), 0);
    EXPECT_EQ(t.GetNextPotentialCost(), 100);
    // Levels 1 + 0 + 1 give total 2, and the price at index 2 is 210.
    player.potentials.SetAll({1, 0, 1});
    EXPECT_EQ(t.GetTotalLevel(), 2);
    EXPECT_EQ(t.GetNextPotentialCost(), 210);
    // Slot 11 belongs to none of the three loaded rows but still counts towards the total.
    player.potentials.SetAt(11, 1);
    EXPECT_EQ(t.GetNextPotentialCost(), 0);  // total 3 = number of prices
}

TEST_F(PotentialTableTest, MissingOrShortPriceTablesCostNothing) {
    root.Write("Data/PotentialTable", XmlTable({Potential(5500, 2)}));
    // A missing price resource is no error: the list stays empty and the cost is 0.
    EXPECT_EQ(PotentialTable::GetInstance().GetNextPotentialCost(), 0);
    // Three split lines (two headers and the piece after the final line feed): not read.
    TableInstance<PotentialTable>::Reset();
    root.Write("Data/PotentialGoldCSV", "h\nh\n");
    EXPECT_TRUE(PotentialTable::GetInstance().GetPrices().empty());

    TableInstance<PotentialTable>::Reset();
    root.Remove("Data/PotentialTable");
    EXPECT_TRUE(PotentialTable::GetInstance().GetPotentials().empty());
    EXPECT_EQ(PotentialTable::GetInstance().GetTotalMaxLevel(), 0);
}

TEST_F(PotentialTableTest, UnreadableResourceFailsAndTheNextAccessRetries) {
    // Stored as it is, without encryption, so decoding fails before any parsing starts.
    root.WriteStored("Data/PotentialGoldCSV", "!!");
    EXPECT_THROW(PotentialTable::GetInstance(), TableError);
    EXPECT_FALSE(TableInstance<PotentialTable>::Loaded());
    // No Reset is needed here: the failed load left no instance behind, so the next access reads
    // the resource again.
    root.Write("Data/PotentialGoldCSV", "h\nh\n0,300\n");
    EXPECT_EQ(PotentialTable::GetInstance().GetNextPotentialCost(), 300);
}

TEST_F(PotentialTableTest, BadTablesFailTheLoad) {
    XmlRow badMax = Potential(5500, 1);
    // Entry 1 is maxLv in the order Potential lists the fields; reordering them there would break
    // a different field here.
    badMax[1].second = "ten";
    // Each case has one fault, and the error text must name it. "1,2,3" lacks the fourth factor,
    // and the line "7" has no price column.
    const struct {
        std::string potentials;
        std::string prices;
        const char* message;
    } cases[] = {
        {XmlTable({badMax}), "h\nh\n0,1\n", "maxLv"},
        {XmlTable({Potential(5500, 1), Potential(5500, 2)}), "h\nh\n0,1\n", "5500 is listed twice"},
        {XmlTable({Potential(5500, 1, "1,2,3")}), "h\nh\n0,1\n", "point"},
        {XmlTable({Potential(5500, 1)}), "h\nh\n0,1\n1,x\n", "not an unsigned integer"},
        {XmlTable({Potential(5500, 1)}), "h\nh\n0,1\n7\n", "no column 1"},
    };
    for (const auto& c : cases) {
        TableInstance<PotentialTable>::Reset();
        root.Write("Data/PotentialTable", c.potentials);
        root.Write("Data/PotentialGoldCSV", c.prices);
        try {
            PotentialTable::GetInstance();
            // ADD_FAILURE does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
