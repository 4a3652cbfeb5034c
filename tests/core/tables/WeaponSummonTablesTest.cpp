// Level reward tables and the weapon box draw from encrypted fixtures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/player/CollectionDataAccess.h"
#include "core/player/PlayerDataAccess.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/EncryptedTableRoot.h"
#include "core/tables/LevelRewardTable.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Random.h"

namespace {

using tz::test::XmlRow;
using tz::test::XmlTable;

// Feeds small encrypted tables to the level reward tables and the weapon box draw and checks what
// comes out. A draw takes its copy counts from a summon row and its weapons from the weapon
// catalog, so both singletons have to be reset between sets of tables. DrawSummonReward returns a
// list, while BuildSummonReward also credits it to the registered player data and passes it to the
// box handler. The fixture keeps what that handler last received, so tests can compare the shown
// list with the player's new state.
XmlRow Level(int lv, int exp, int coin, int b1, int b2, int b3, int prob) {
    return {{"Lv", std::to_string(lv)},     {"exp", std::to_string(exp)},  {"gem", "2"},
            {"coin", std::to_string(coin)}, {"box01", std::to_string(b1)}, {"box02", std::to_string(b2)},
            {"box03", std::to_string(b3)},  {"prob", std::to_string(prob)}};
}

// Leaves out spd, range, knockback and ability, which the catalog can load without.
XmlRow Weapon(int id, int index) {
    return {{"Id", std::to_string(id)}, {"index", std::to_string(index)}, {"type", "0"}, {"att", "1,1"},
            {"bonusType", "0"},         {"bonusPoint", "0,0,0"}};
}

// Half as much gold again, as a gold bonus of 50 %.
class BonusPlayer : public LocalCollectionData {
  public:
    // Makes the credited gold differ from the coin column, so a test can tell whether the bonus
    // was applied: 1000 becomes 1500 and 500 becomes 750.
    int64_t ApplyGoldBonus(int64_t amount) const override { return amount + amount / 2; }
};

class WeaponSummonTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTables();
        SetCollectionDataAccess(&player);
        SetPlayerDataAccess(&counters);
        player.levels.Clear();
        // The handler is a global that captures this fixture, so TearDown has to remove it before
        // the fixture goes.
        WeaponSummonTables::SetBoxOpenedHandler([this](int box, const RewardList& r) {
            openedBox = box;
            opened = r;
        });
    }
    void TearDown() override {
        ResetTables();
        SetCollectionDataAccess(nullptr);
        SetPlayerDataAccess(nullptr);
        WeaponSummonTables::SetBoxOpenedHandler(nullptr);
    }
    // Both tables go together because a draw reads the catalog too; one left over would mix old
    // weapons with new boxes.
    static void ResetTables() {
        TableInstance<WeaponSummonTables>::Reset();
        TableInstance<WeaponCatalog>::Reset();
    }
    // Grade 0: 2100, 2110, 2120; grade 1: 2300; grade 2: 2500, 2510; grade 3: 2700.
    void WriteCatalog(bool withGrade1 = true) {
        std::vector<XmlRow> rows = {Weapon(2100, 0), Weapon(2110, 1), Weapon(2120, 2),
                                    Weapon(2500, 4), Weapon(2510, 5), Weapon(2700, 6)};
        // Added last although its index is 3: the index column gives the place in the player's
        // arrays, not the order of rows. Without this row grade 1 has no weapons at all.
        if (withGrade1) rows.push_back(Weapon(2300, 3));
        root.Write("Data/WeaponTable", XmlTable(rows));
    }
    // Takes the rows of kind 1 and gives the other tables fixed content. Kinds count from 0 and
    // resource names from 01, so kind 1 is WeaponSummon02.
    void WriteBoxes(const std::vector<XmlRow>& kind1) {
        root.Write("Data/WeaponBoxInfo",
                   XmlTable({Level(1, 10, 50, 3, 0, 0, 0), Level(2, 30, 60, 3, 1, 0, 0)}));
        root.Write("Data/WeaponSummon01", XmlTable({Level(1, 0, 500, 20, 3, 0, 0)}));
        root.Write("Data/WeaponSummon02", XmlTable(kind1));
        root.Write("Data/WeaponSummon03", XmlTable({Level(1, 0, 2000, 30, 10, 3, 100)}));
    }
    // Adds up copies, not entries, since one entry can stand for several copies. Ids below 2100
    // are passed over because the list also carries gold as id 1001.
    int CountGrade(const RewardList& r, int grade) {
        int n = 0;
        for (auto [id, amount] : r)
            if (id >= 2100 && WeaponCatalog::GradeOfId(id) == grade) n += amount;
        return n;
    }

    tz::test::EncryptedTableRoot root;
    BonusPlayer player;
    LocalPlayerData counters;
    // Stays -1 until the handler is called.
    int openedBox = -1;
    RewardList opened;
};

TEST_F(WeaponSummonTablesTest, LevelRewardTableRowsAndMaxExp) {
    XmlRow noProb = Level(2, 90, 60, 3, 1, 0, 0);
    // Drops prob, the last column of Level(). A row without it reads as 0 instead of failing the
    // load.
    noProb.pop_back();
    root.Write("Data/Levels", XmlTable({Level(1, 10, 50, 3, 0, 0, 7), noProb, Level(3, 40, 70, 4, 1, 1, 5)}));
    LevelRewardTable t("Data/Levels");
    const ProtectedStatRecord& r = t.GetRow(1);
    EXPECT_EQ(r.Lv, 1);
    EXPECT_EQ(r.GetExp(), 10);
    EXPECT_EQ(r.GetGem(), 2);
    EXPECT_EQ(r.GetCoin(), 50);
    EXPECT_EQ(r.GetBox01(), 3);
    EXPECT_EQ(r.GetProb(), 7);
    EXPECT_EQ(t.GetRow(2).GetProb(), 0);
    EXPECT_EQ(t.GetRow(3).GetBox03(), 1);
    EXPECT_EQ(t.GetMaxExp(), 90);  // the largest, not the last
    EXPECT_THROW(t.GetRow(4), std::out_of_range);

    // An absent resource gives an empty table with a largest exp of 0, and asking it for a row
    // still throws.
    LevelRewardTable missing("Data/Nothing");
    EXPECT_TRUE(missing.GetRows().empty());
    EXPECT_EQ(missing.GetMaxExp(), 0);
    EXPECT_THROW(missing.GetRow(1), std::out_of_range);

    root.Write("Data/Twice", XmlTable({Level(1, 10, 50, 3, 0, 0, 0), Level(1, 20, 50, 3, 0, 0, 0)}));
    EXPECT_THROW(LevelRewardTable("Data/Twice"), TableError);
    XmlRow bad = Level(1, 10, 50, 3, 0, 0, 0);
    // The coin cell ends in a letter O, not a zero, so it is not a number and the load must fail.
    bad[3].second = "5O";
    root.Write("Data/Bad", XmlTable({bad}));
    EXPECT_THROW(LevelRewardTable("Data/Bad"), TableError);
}

TEST_F(WeaponSummonTablesTest, LoadsFourTablesAndLooksUpRows) {
    WriteBoxes({Level(1, 0, 1000, 25, 6, 1, 30)});
    const WeaponSummonTables& t = WeaponSummonTables::GetInstance();
    EXPECT_EQ(t.GetBoxRow(2).GetBox02(), 1);
    EXPECT_EQ(t.GetBoxTable().GetMaxExp(), 30);
    EXPECT_EQ(t.GetSummonRow(0, 1).GetCoin(), 500);
    EXPECT_EQ(t.GetSummonRow(1, 1).GetCoin(), 1000);
    EXPECT_EQ(t.GetSummonRow(2, 1).GetProb(), 100);
    // Levels without a row and kinds outside 0 to 2 both throw out_of_range, so callers need no
    // null check but must pass valid numbers.
    EXPECT_THROW(t.GetBoxRow(3), std::out_of_range);
    EXPECT_THROW(t.GetSummonRow(0, 2), std::out_of_range);
    EXPECT_THROW(t.GetSummonRow(3, 1), std::out_of_range);
    EXPECT_THROW(t.GetSummonRow(-1, 1), std::out_of_range);
}

TEST_F(WeaponSummonTablesTest, MissingAndUnreadableResources) {
    const WeaponSummonTables& empty = WeaponSummonTables::GetInstance();
    EXPECT_TRUE(empty.GetBoxTable().GetRows().empty());
    EXPECT_TRUE(empty.GetSummonTable(2).GetRows().empty());

    ResetTables();
    WriteBoxes({Level(1, 0, 1000, 25, 6, 1, 30)});
    // One unreadable table out of four fails the whole load and leaves nothing kept, so the access
    // after the repair starts afresh.
    root.WriteStored("Data/WeaponSummon02", "@@not base64@@");
    EXPECT_THROW(WeaponSummonTables::GetInstance(), TableError);
    EXPECT_FALSE(TableInstance<WeaponSummonTables>::Loaded());
    WriteBoxes({Level(1, 0, 1000, 25, 6, 1, 30)});
    EXPECT_EQ(WeaponSummonTables::GetInstance().GetSummonRow(1, 1).GetCoin(), 1000);
}

TEST_F(WeaponSummonTablesTest, PoolSizeByGradeAndCount) {
    // The divisors are balance numbers the game sets up at start-up.
    BalanceFormulas::Initialize();
    TableInstance<AbilityTable>::Reset();
    // The size is trunc(count / divisor + 0.5), held between 1 and 9. With divisor 30 for grade 0,
    // 29 copies give 1.47 and so 1, 45 give exactly 2, 0 is raised to 1, and 400 would be 13 but
    // stops at 9.
    const struct {
        int grade, count, size;
    } cases[] = {{0, 0, 1},  {0, 29, 1}, {0, 45, 2}, {0, 400, 9}, {1, 22, 1},
                 {1, 23, 2}, {2, 12, 2}, {2, 13, 3}, {3, 1, 1},   {3, 20, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(WeaponSummonTables::GetBoxSummonPoolSize(c.grade, c.count), c.size)
            << c.grade << " " << c.count;
    // One set of divisors for the whole game: the box pools follow the balance table.
    BalanceFormulas::boxSummonPoolDivisors.SetAt(0, 10);
    // With divisor 10 the same 45 copies give 4.5 + 0.5 = 5.
    EXPECT_EQ(WeaponSummonTables::GetBoxSummonPoolSize(0, 45), 5);
    // The divisors are static, so the changed one would otherwise reach later tests.
    BalanceFormulas::ResetStatics();
}

TEST_F(WeaponSummonTablesTest, BuildGivesGoldAndCopiesSavesAndShows) {
    WriteCatalog();
    // Kind 1 pays 1000 coin with 25, 6 and 2 copies of grades 0, 1 and 2; prob 1000 makes the
    // grade-3 copy certain, so the totals below do not depend on the seed.
    WriteBoxes({Level(1, 0, 1000, 25, 6, 2, 1000)});
    player.gold = 100;
    engine::Random::Gameplay().Seed(5);
    WeaponSummonTables::GetInstance().BuildSummonReward(1);

    ASSERT_FALSE(opened.empty());
    // Kind 1 reaches the handler as box 2.
    EXPECT_EQ(openedBox, 2);
    EXPECT_EQ(opened[0], (std::pair<int32_t, int32_t>{1001, 1500}));  // the coin with the gold bonus
    // The 100 held before plus 1500, the amount with the bonus, which is also the amount shown.
    EXPECT_EQ(player.gold, 1600);
    EXPECT_EQ(CountGrade(opened, 0), 25);
    EXPECT_EQ(CountGrade(opened, 1), 6);
    EXPECT_EQ(CountGrade(opened, 2), 2);
    EXPECT_EQ(CountGrade(opened, 3), 1);  // prob 1000: exactly one
    // 25 grade-0 copies spread over trunc(25 / 30 + 0.5) = 1 weapon.
    int grade0Ids = 0;
    for (auto [id, amount] : opened) grade0Ids += id >= 2100 && id < 2300;
    EXPECT_EQ(grade0Ids, 1);
    // Every weapon of the box is owned, its extra copies are pieces.
    for (auto [id, amount] : opened) {
        // Skips the gold entry, which has no weapon row to look up.
        if (id < 2100) continue;
        const WeaponInfo& w = *WeaponCatalog::Instance().GetWeaponInfo(id);
        EXPECT_EQ(player.levels.GetAt(w.index), 1) << id;
        // The first copy unlocks, so the single grade-0 weapon with 25 copies ends at level 1 with
        // 24 pieces.
        EXPECT_EQ(player.pieces.GetAt(w.index), amount - 1) << id;
    }
    // The comparison covers the order of the saves and that no key is saved twice.
    EXPECT_EQ(player.savedKeys, (std::vector<std::string>{"A0", "E6", "E7"}));
    EXPECT_EQ(counters.missions.GetAt(10), 1);  // one grade-3 weapon given

    // Gold stops at the cap.
    player.gold = 9999999999999500;  // + 750 passes the cap
    // Kind 0 pays 500, which is 750 with the bonus. The plain sum would be 10000000000000250.
    WeaponSummonTables::GetInstance().BuildSummonReward(0);
    EXPECT_EQ(player.gold, 9999999999999999);
}

TEST_F(WeaponSummonTablesTest, DrawRules) {
    WriteCatalog();
    // Level 1: no grade-0 copies and no grade-3 chance; level 2: every action one grade-3 copy.
    WriteBoxes({Level(1, 0, 10, 0, 2, 1, 0), Level(2, 0, 10, 1, 0, 0, 1000)});
    const WeaponSummonTables& t = WeaponSummonTables::GetInstance();
    engine::Random::Gameplay().Seed(9);
    // Many rounds, because a grade-3 copy that slipped through at prob 0 might not show in a
    // single draw.
    for (int i = 0; i < 200; ++i) {
        const RewardList r = t.DrawSummonReward(1, 1);
        EXPECT_EQ(CountGrade(r, 0), 0);
        EXPECT_EQ(CountGrade(r, 3), 0);
        EXPECT_EQ(CountGrade(r, 1), 2);  // both on 2300, the only grade-1 weapon
        const RewardList top = t.DrawSummonReward(1, 2);
        EXPECT_EQ(CountGrade(top, 3), 1);
    }
    const RewardList same = t.DrawSummonReward(1, 1);
    // Entry 0 is the gold, so weapons start at 1. Two copies of the same weapon share one entry
    // with amount 2.
    EXPECT_EQ(same[1], (std::pair<int32_t, int32_t>{2300, 2}));
    EXPECT_THROW(t.DrawSummonReward(1, 3), std::out_of_range);

    // A grade without weapons ends the draw: no grade-2 or grade-3 copies follow.
    ResetTables();
    // Leaves grade 1 empty while the row below asks for two copies of it, which puts the gap in
    // the middle of the draw.
    WriteCatalog(false);
    WriteBoxes({Level(1, 0, 10, 1, 2, 3, 1000)});
    const RewardList cut = WeaponSummonTables::GetInstance().DrawSummonReward(1, 1);
    EXPECT_EQ(CountGrade(cut, 0), 1);
    // Had the draw gone on, this sum would be 4: three grade-2 copies and the certain grade-3 one.
    EXPECT_EQ(CountGrade(cut, 2) + CountGrade(cut, 3), 0);
}

TEST_F(WeaponSummonTablesTest, SameWeaponTwiceUnlocksThenAddsAPiece) {
    WriteCatalog();
    WriteBoxes({Level(1, 0, 10, 0, 2, 0, 0)});
    WeaponSummonTables::GetInstance().BuildSummonReward(1);
    // Index 3 is 2300, the one weapon both copies can land on.
    EXPECT_EQ(player.levels.GetAt(3), 1);
    EXPECT_EQ(player.pieces.GetAt(3), 1);
    EXPECT_EQ(player.marks.count(2300), 1u);
    EXPECT_EQ(player.marks.count(1001), 0u);  // gold is never given as a weapon

    // A bad kind changes nothing and shows nothing.
    opened.clear();
    // Kind 3 makes GetSummonRow throw, but here the call returns quietly. The list was emptied
    // just before because the earlier box had filled it.
    WeaponSummonTables::GetInstance().BuildSummonReward(3);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
