// The weapon catalog and its rows from encrypted fixtures: grades, base lists, random picks, upgrade
// gold, weapon copies and the collection bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/tables/EncryptedTableRoot.h"
#include "core/player/CollectionDataAccess.h"
#include "core/tables/MissionBook.h"
#include "core/player/PlayerDataAccess.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Random.h"

namespace {

using tz::test::XmlRow;
using tz::test::XmlTable;

// Writes small encrypted weapon and gold tables, lets the catalog singleton load them, and checks
// its lookups, draws and changes to player data. The catalog loads on its first access and is then
// kept, so a test writes its resources first and then calls Instance(). The catalog holds no
// player state of its own: copies, bonuses and mission counts go to the two data objects that the
// fixture registers as globals. The last tests cover loads with absent, unreadable or wrong
// resources.
XmlRow Weapon(int id, int index, int type = 0, const std::string& att = "12.5,30", int bonusType = 0,
              const std::string& bonus = "0,0.01,0.05") {
    return {{"Id", std::to_string(id)},
            {"index", std::to_string(index)},
            {"type", std::to_string(type)},
            {"att", att},
            {"spd", "0.8"},
            {"range", "2.5"},
            {"knockback", "1.5"},
            {"ability", "5300"},
            {"bonusType", std::to_string(bonusType)},
            {"bonusPoint", bonus}};
}

// The two heading lines are skipped, and the first cell of a row is its level. The level 1 row
// ends in \r\n, so its last cost, 800, also shows that a carriage return does not spoil the
// number.
const char* kUpgradeCsv =
    "level,g0,g1,g2,g3\n"
    "-,normal,rare,epic,hero\n"
    "1,100,200,400,800\r\n"
    "2,150,300,600,1200\n"
    "3,999,999,999,999\n";

class WeaponCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops a catalog kept from an earlier test. Without this, Instance() would go on
        // answering from the old tables and the files written here would not be read.
        TableInstance<WeaponCatalog>::Reset();
        SetCollectionDataAccess(&player);
        SetPlayerDataAccess(&counters);
        // Level 0 means not owned, and the copy tests need that as their starting point.
        player.levels.Clear();
    }
    void TearDown() override {
        TableInstance<WeaponCatalog>::Reset();
        // The registered objects are members of the fixture and die with it, so the global
        // pointers are cleared first.
        SetCollectionDataAccess(nullptr);
        SetPlayerDataAccess(nullptr);
    }
    void WriteDefaultTables() {
        // The ids sit on both sides of the grade limits, such as 2299 and 2300. The index, not the
        // id, is the weapon's place in the player's arrays: 2300 is at 4 and 2310 at 5.
        root.Write("Data/WeaponTable",
                   XmlTable({Weapon(2100, 0), Weapon(2110, 1, 3), Weapon(2111, 2), Weapon(2299, 3),
                             Weapon(2300, 4), Weapon(2310, 5), Weapon(2311, 6), Weapon(2320, 7),
                             Weapon(2499, 8), Weapon(2500, 9), Weapon(2699, 10), Weapon(2700, 11)}));
        root.Write("Data/UpgradeGoldCSV", kUpgradeCsv);
    }
    tz::test::EncryptedTableRoot root;
    LocalCollectionData player;
    LocalPlayerData counters;
};

TEST_F(WeaponCatalogTest, RowsGradesAndBaseLists) {
    WriteDefaultTables();
    const WeaponCatalog& c = WeaponCatalog::Instance();
    // The limits are 2300, 2500 and 2700, each being the first id of its grade.
    const std::pair<int, int> grades[] = {{2299, 0}, {2300, 1}, {2499, 1}, {2500, 2}, {2699, 2}, {2700, 3}};
    for (auto [id, grade] : grades) {
        EXPECT_EQ(WeaponCatalog::GradeOfId(id), grade) << id;
        ASSERT_NE(c.GetWeaponInfo(id), nullptr) << id;
        EXPECT_EQ(c.GetWeaponInfo(id)->GetGrade(), grade) << id;
    }
    EXPECT_EQ(c.GetWeaponInfo(2101), nullptr);
    // The base lists hold the ids that end in 0, so 2111 and 2299 have rows but are left out here.
    EXPECT_EQ(*c.GetGradeWeaponIds(0), (std::vector<int32_t>{2100, 2110}));
    EXPECT_EQ(*c.GetGradeWeaponIds(1),
              (std::vector<int32_t>{2300, 2310, 2320}));  // 2311 is not a base weapon
    EXPECT_EQ(*c.GetGradeWeaponIds(2), (std::vector<int32_t>{2500}));
    // A grade outside 0 to 3 gives null, not an empty list, so callers must check the pointer.
    EXPECT_EQ(c.GetGradeWeaponIds(4), nullptr);
    EXPECT_EQ(c.GetGradeWeaponIds(-1), nullptr);
    // A grade that does not exist falls back to 2100. Grade 3 has one base weapon, so its random
    // pick is certain.
    EXPECT_EQ(c.GetRandomBaseWeapon(7), 2100);
    EXPECT_EQ(c.GetRandomBaseWeapon(3), 2700);

    const WeaponInfo& w = *c.GetWeaponInfo(2110);
    EXPECT_EQ(w.index, 1);
    EXPECT_EQ(w.GetWeaponType(), WeaponType::GreatSword);
    EXPECT_EQ(w.ability, 5300);
    EXPECT_FLOAT_EQ(w.spd, 0.8f);
    EXPECT_FLOAT_EQ(w.range, 2.5f);
    EXPECT_FLOAT_EQ(w.knockback, 1.5f);
    // Attack is the second number plus the first times the level: 30 + 12.5 = 42.5, rounded up to
    // 43.
    EXPECT_EQ(w.GetAttack(1), 43);
    EXPECT_EQ(w.GetAttack(2), 55);
    EXPECT_EQ(w.GetAttack(3), 68);  // 67.5 rounds up
    // The bonus numbers are the factors of level squared, level and a constant: 0 * 100 + 0.01 *
    // 10 + 0.05 = 0.15.
    EXPECT_FLOAT_EQ(w.GetBonus(10), 0.15f);
}

TEST_F(WeaponCatalogTest, PicksAreDistinctBaseWeaponsOfTheGrade) {
    WriteDefaultTables();
    const WeaponCatalog& c = WeaponCatalog::Instance();
    // A fixed seed makes the draws the same on every run, so a failure can be repeated.
    engine::Random::Gameplay().Seed(3);
    for (int i = 0; i < 50; ++i) {
        auto picked = c.PickDistinctWeaponIds(1, 2);
        ASSERT_EQ(picked.size(), 2u);
        EXPECT_NE(picked[0], picked[1]);
        for (int id : picked) EXPECT_TRUE(id == 2300 || id == 2310 || id == 2320) << id;
        const int one = c.GetRandomBaseWeapon(1);
        EXPECT_TRUE(one == 2300 || one == 2310 || one == 2320) << one;
    }
    auto all = c.PickDistinctWeaponIds(1, 9);  // more than the grade holds: all of them
    // The order of the picks is random, so they are sorted before the comparison.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{2300, 2310, 2320}));
    // An unknown grade and a count of 0 both give an empty list, not an error.
    EXPECT_TRUE(c.PickDistinctWeaponIds(5, 3).empty());
    EXPECT_TRUE(c.PickDistinctWeaponIds(0, 0).empty());
}

TEST_F(WeaponCatalogTest, UpgradeGoldByGradeAndLevel) {
    WriteDefaultTables();
    const WeaponCatalog& c = WeaponCatalog::Instance();
    // Level 0 has no cost row and gives 0, as does the grade past the last column below.
    EXPECT_EQ(c.GetUpgradeGold(0, 0), 0);
    EXPECT_EQ(c.GetUpgradeGold(0, 1), 100);
    EXPECT_EQ(c.GetUpgradeGold(3, 1), 800);
    EXPECT_EQ(c.GetUpgradeGold(2, 2), 600);
    EXPECT_EQ(c.GetUpgradeGold(1, 3), 0);  // the last of 3 cost rows is never used
    EXPECT_EQ(c.GetUpgradeGold(4, 1), 0);
}

TEST_F(WeaponCatalogTest, CopiesUnlockThenAddPieces) {
    WriteDefaultTables();
    const WeaponCatalog& c = WeaponCatalog::Instance();
    // The catalog itself is const here; the call changes the registered player data. The first of
    // the 3 copies sets the level to 1 and the other 2 become pieces.
    c.AddWeaponCopies(2300, 3);  // not owned: unlock, 2 pieces, marked new
    EXPECT_EQ(player.levels.GetAt(4), 1);
    EXPECT_EQ(player.pieces.GetAt(4), 2);
    EXPECT_EQ(player.marks, (std::map<int32_t, int32_t>{{2300, 1}}));
    // Emptied so that the later check sees marks from the second call alone.
    player.marks.clear();
    c.AddWeaponCopies(2300, 3);  // owned: 3 pieces, no mark
    EXPECT_EQ(player.pieces.GetAt(4), 5);
    EXPECT_TRUE(player.marks.empty());
    c.AddWeaponCopies(2310, 1);  // the single copy only unlocks
    EXPECT_EQ(player.levels.GetAt(5), 1);
    EXPECT_EQ(player.pieces.GetAt(5), 0);

    // Mission 1610 counts calls for grade-3 weapons, not copies; lower grades do not count.
    const int before = counters.missions.GetAt(10);
    // The two calls for 2700 bring 5 copies but raise the counter by 2, and 2500 is grade 2 and
    // adds nothing.
    c.AddWeaponCopies(2700, 4);
    c.AddWeaponCopies(2700, 1);
    c.AddWeaponCopies(2500, 2);
    EXPECT_EQ(counters.missions.GetAt(10), before + 2);
    // Adding copies changes the counter without saving it.
    EXPECT_TRUE(counters.savedKeys.empty());

    // The JSON text covers the whole arrays, so a change at any index would show.
    const std::string levels = player.levels.ToJson(), pieces = player.pieces.ToJson();
    c.AddWeaponCopies(2999, 5);  // unknown: ignored
    EXPECT_EQ(player.levels.ToJson(), levels);
    EXPECT_EQ(player.pieces.ToJson(), pieces);
}

TEST_F(WeaponCatalogTest, EquippedLooksOnlyAtTheCurrentDeck) {
    WriteDefaultTables();
    const WeaponCatalog& c = WeaponCatalog::Instance();
    player.decks.Clear();
    player.decks.SetAt(0, 2300);   // deck 0
    // A deck has five slots, so deck 1 covers 5 to 9. Slot 9 and slot 10 lie on either side of its
    // end and would catch a limit that is off by one.
    player.decks.SetAt(9, 2310);   // deck 1, last slot
    player.decks.SetAt(10, 2320);  // deck 2
    player.deckIndex = 1;
    EXPECT_TRUE(c.IsEquipped(2310));
    EXPECT_FALSE(c.IsEquipped(2300));
    EXPECT_FALSE(c.IsEquipped(2320));
}

TEST_F(WeaponCatalogTest, CollectionBonusSumsOwnedPositiveBonuses) {
    root.Write("Data/WeaponTable",
               XmlTable({Weapon(2100, 0, 0, "1,1", 0, "0,0.5,0.123"),  // attack, level 2: 1.123
                         Weapon(2110, 1, 0, "1,1", 0, "0.1,0,0"),      // attack, level 3: 0.9
                         Weapon(2120, 2, 0, "1,1", 1, "0,10,5"),       // health, not owned
                         Weapon(2130, 3, 0, "1,1", 2, "0,0,-1"),       // healing, negative: ignored
                         Weapon(2140, 4, 0, "1,1", 1, "0,0,2.5")}));   // health, level 1: 2.5
    const WeaponCatalog& c = WeaponCatalog::Instance();
    // Levels go by weapon index: 2100 is at level 2, 2110 at 3, 2120 at 0, 2130 at 4 and 2140 at
    // 1.
    player.levels.SetAll({2, 3, 0, 4, 1});
    // Old totals that the new ones must replace. Slot 2 receives nothing and still has to end at
    // 0, not 7.
    player.bonus.SetAll({7, 7, 7});
    c.RecomputeWeaponBonuses();
    // Totals are kept in hundredths: 1.123 gives 112 and 0.9, from 0.1 * 3 * 3, gives 90.
    EXPECT_EQ(player.bonus.GetAt(0), 112 + 90);
    // 2120 would add 500 through its constant 5 if level 0 were counted.
    EXPECT_EQ(player.bonus.GetAt(1), 250);
    EXPECT_EQ(player.bonus.GetAt(2), 0);
}

TEST_F(WeaponCatalogTest, MissingResourcesLeaveTheCatalogEmpty) {
    const WeaponCatalog& c = WeaponCatalog::Instance();
    EXPECT_EQ(c.GetWeaponInfo(2100), nullptr);
    // With no table the list of a valid grade is there but empty, unlike the null for a grade out
    // of range.
    EXPECT_TRUE(c.GetGradeWeaponIds(0)->empty());
    EXPECT_TRUE(c.PickDistinctWeaponIds(0, 3).empty());
    // The fallback id comes back even though the catalog has no row for it, so a lookup of the
    // result can still give null.
    EXPECT_EQ(c.GetRandomBaseWeapon(0), 2100);
    EXPECT_EQ(c.GetUpgradeGold(0, 1), 0);
}

TEST_F(WeaponCatalogTest, UnreadableResourceFailsAndTheNextAccessRetries) {
    root.WriteStored("Data/WeaponTable", "%%% not base64 %%%");
    EXPECT_THROW(WeaponCatalog::Instance(), TableError);
    // A load that throws leaves no instance behind. That is why the next access reads the files
    // again and finds the good tables.
    EXPECT_FALSE(TableInstance<WeaponCatalog>::Loaded());
    WriteDefaultTables();
    EXPECT_NE(WeaponCatalog::Instance().GetWeaponInfo(2700), nullptr);
}

TEST_F(WeaponCatalogTest, BadTablesFailTheLoad) {
    XmlRow badIndex = Weapon(2100, 0);
    // Entry 1 is the index column, so this relies on the column order in Weapon().
    badIndex[1].second = "one";
    // Each case spoils one table and keeps the other good, and names a piece of text the error
    // must contain. Gold columns count from 0 with the level first, so a row of four cells has no
    // column 4.
    const struct {
        std::string weapons;
        std::string gold;
        const char* message;
    } cases[] = {
        {XmlTable({badIndex}), kUpgradeCsv, "index"},
        {XmlTable({Weapon(2100, 0), Weapon(2100, 1)}), kUpgradeCsv, "2100 is listed twice"},
        {XmlTable({Weapon(2100, 0, 0, "5")}), kUpgradeCsv, "att"},
        {XmlTable({Weapon(2100, 0, 0, "5,1", 0, "1,2")}), kUpgradeCsv, "bonusPoint"},
        {"<NewDataSet><Table1><Id>1</Id></NewDataSet>", kUpgradeCsv, "malformed"},
        {XmlTable({Weapon(2100, 0)}), "h\nh\n1,100,200,300\n", "column 4"},  // a line with too few columns
        {XmlTable({Weapon(2100, 0)}), "h\nh\n1,100,-200,300,400\n", "not an unsigned integer"},
        {XmlTable({Weapon(2100, 0)}), "h\nh\n1,100,2e2,300,400\n", "not an unsigned integer"},
    };
    for (const auto& c : cases) {
        // If a case loaded by mistake, its catalog would stay and the next case would not read its
        // own files.
        TableInstance<WeaponCatalog>::Reset();
        root.Write("Data/WeaponTable", c.weapons);
        root.Write("Data/UpgradeGoldCSV", c.gold);
        try {
            WeaponCatalog::Instance();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
