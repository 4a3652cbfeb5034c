// Ability rows, their values per level and the abilities a deck may be offered at a level-up.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/TableFixture.h"
#include "core/tables/AbilityTable.h"
#include "core/player/CollectionDataAccess.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"

namespace {

// Loads a five-row ability table written by SetUp and checks row lookups, per-level values and the
// list of abilities a deck can be offered. The table is a shared instance, so it is reset before
// the XML is written and again in TearDown, which keeps rows from passing between tests. Decks
// reach the table either as a list of weapon kinds or through the collection registered as data
// access, which the last test has to set up and remove itself.
class AbilityTableTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<AbilityTable>::Reset();
        WriteTable("AbilityTable",
                   "<NewDataSet>"
                   "<Table1><Id>5001</Id><weapon>99</weapon><point>10</point><point2>2.5</point2>"
                   "<maxLv>5</maxLv></Table1>"
                   "<Table1><Id>5300</Id><weapon>0</weapon><point>150</point><cooltime>8</cooltime>"
                   "<keeptime>3.5</keeptime><maxLv>1</maxLv></Table1>"
                   "<Table1><Id>5100</Id><weapon>0</weapon><point>20</point><point2>1,5</point2></Table1>"
                   "<Table1><Id>5104</Id><weapon>1</weapon><point>20</point><maxLv>3</maxLv></Table1>"
                   "<Table1><Id>5015</Id><weapon>100</weapon><point>4</point><maxLv>5</maxLv></Table1>"
                   "</NewDataSet>");
    }
    void TearDown() override {
        TableInstance<AbilityTable>::Reset();
        TableFixture::TearDown();
    }
};

TEST_F(AbilityTableTest, RowsAndValues) {
    auto& table = AbilityTable::GetInstance();
    ASSERT_EQ(table.Rows().size(), 5u);
    EXPECT_EQ(table.Rows()[1].Id, 5300);  // file order
    const StatTableRow& skill = table.GetRow(5300);
    EXPECT_EQ(skill.weapon, 0);
    EXPECT_FLOAT_EQ(skill.cooltime, 8.0f);
    EXPECT_FLOAT_EQ(skill.keeptime, 3.5f);
    EXPECT_EQ(skill.GetPoint(), 150);
    EXPECT_FLOAT_EQ(table.GetFloatValue(5001), 2.5f);
    EXPECT_FLOAT_EQ(table.GetFloatValue(5100), 0.0f);  // a decimal comma is no number
    EXPECT_EQ(table.GetRow(5100).GetMaxLevel(), 0);    // no maxLv: never raised
    // Point times level: 10 x 3 = 30, and level 0 therefore gives 0.
    EXPECT_EQ(table.GetValue(5001, 3), 30);
    EXPECT_EQ(table.GetValue(5001, 0), 0);
    EXPECT_THROW(table.GetRow(5002), std::out_of_range);
    EXPECT_THROW(table.GetValue(5002, 1), std::out_of_range);
    EXPECT_THROW(table.GetFloatValue(5002), std::out_of_range);
}

TEST_F(AbilityTableTest, DrawableAbilitiesFollowTheDeck) {
    auto& table = AbilityTable::GetInstance();
    const int daggerOnly[] = {1, 1};
    const int daggerAndStaff[] = {2, 1};
    // Deck kinds are one above the weapon column, so kind 1 matches weapon 0. The repeated kind
    // adds nothing twice. 5300 also has weapon 0 yet is not offered, while 5100 is offered despite
    // its maximum level of 0.
    EXPECT_EQ(table.GetDrawableAbilities(daggerOnly), (std::vector<int>{5001, 5100}));
    // The result keeps file order, not deck order: kind 2 comes first in the deck but its 5104
    // comes last.
    EXPECT_EQ(table.GetDrawableAbilities(daggerAndStaff), (std::vector<int>{5001, 5100, 5104}));
    // With no deck only weapon 99 rows remain; 5015 with weapon 100 is not offered to any of these
    // decks.
    EXPECT_EQ(table.GetDrawableAbilities({}), std::vector<int>{5001});
}

TEST_F(AbilityTableTest, DrawableAbilitiesOfTheCurrentDeck) {
    // Deck 1 holds a staff and weapons the catalog does not know.
    TableInstance<WeaponCatalog>::Reset();
    WriteTable(
        "WeaponTable",
        "<a><Table1><Id>2100</Id><type>0</type><att>1,1</att><bonusPoint>0,0,0</bonusPoint></Table1>"
        "<Table1><Id>2110</Id><type>1</type><att>1,1</att><bonusPoint>0,0,0</bonusPoint></Table1></a>");
    LocalCollectionData collection;
    // The ten slots hold two decks of five, so index 1 reads 2110, 2999, 0, 0, 0. Only 2110 is in
    // the catalog, and its type 1 brings in 5104. Reading the first deck instead would give 5100.
    collection.deckIndex = 1;
    collection.decks.SetAll({2100, 2100, 2100, 2100, 2100, 2110, 2999, 0, 0, 0});
    SetCollectionDataAccess(&collection);
    EXPECT_EQ(AbilityTable::GetInstance().GetDrawableAbilities(), (std::vector<int>{5001, 5104}));
    // The registered pointer refers to a local object, so it must be cleared before the test
    // returns. The check above is an EXPECT, so this cleanup runs even when it fails.
    SetCollectionDataAccess(nullptr);
    TableInstance<WeaponCatalog>::Reset();
}

}  // namespace
