// The weapon box summon from the lobby's summon button, on a generated box table: the number of boxes
// the stones allow, the first summon's starter copies, the order of the contents, the spread of copies
// over a few weapons and the single legend chance, box experience and level, and the box screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProgressionFixture.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelSummonWeapon.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "shop/UIPanelMainShopOpenBox.h"

namespace tz::test {
namespace {

// Tests the weapon summon at two levels: through the screen, where stones, stored count, saves,
// missions and box level are checked, and through the static DrawBoxes, where only the drawn items
// matter. A box costs 35 stones, and the number of boxes is capped by what the player can pay. An
// account without starter pieces gets starter copies only, so tests of the normal draw call
// MakeStarterSeen first. The way the received items close is kept in a static that a summon
// changes, so it is put back around each test.
class SummonWeaponTest : public ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        PlayerCounters::SetStageProgress(3);  // the summon button shows from stage 3
        UIPanelMainShopGetItems::typeOfClose = 0;
    }
    void TearDown() override {
        // A summon leaves this static at 1, and it would otherwise carry over into tests of other
        // screens.
        UIPanelMainShopGetItems::typeOfClose = 0;
        ProgressionFixture::TearDown();
    }
    UIPanelSummonWeapon* OpenSummon() {
        H().StepSeconds(0.2f);
        EXPECT_TRUE(Click(Lobby()->m_btnSummonWeapon));
        return Open<UIPanelSummonWeapon>() ? Panel<UIPanelSummonWeapon>() : nullptr;
    }
    static int Pips(const UIPanelSummonWeapon* screen) {
        int n = 0;
        // Shown yields a bool, so each visible pip adds 1.
        for (engine::Node* pip : screen->m_summonCountStep) n += Shown(pip);
        return n;
    }
    // One starter piece is enough for the next draw to no longer count as the first summon.
    static void MakeStarterSeen() { PlayerCounters::weaponPieces.SetAt(0, 1); }
};

TEST_F(SummonWeaponTest, TheNumberOfBoxesFollowsTheStones) {
    EnterLobby();
    // 34 is one stone short of a box: the screen shows x0 and a cost of 0, while the chosen count
    // itself never goes below 1.
    PlayerCounters::SetSummonStones(34);
    UIPanelSummonWeapon* screen = OpenSummon();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen->m_strSummonCount), "x0");
    EXPECT_EQ(Pips(screen), 0);
    EXPECT_EQ(TextOf(screen->m_strSummonStone), "[FFFFFF]34/[FF0000]0");
    EXPECT_TRUE(Disabled(screen->m_btnOpenBox));
    // The tap is accepted but has no effect, since the count is already at its lowest value.
    ASSERT_TRUE(Click(screen->m_btnSummonCountMinus));
    EXPECT_EQ(screen->m_summonCount, 1);
    H().StepSeconds(0.2f);
    ASSERT_TRUE(Click(screen->m_btnSummonCountPlus));
    EXPECT_EQ(screen->m_summonCount, 1) << "a second box is not affordable";

    struct Case {
        int stones, max;
    };
    // The maximum is the stones divided by 35, rounded down: 360 leaves 10 over and gives 10, 69
    // gives 1, and 105 gives exactly 3.
    for (const Case c : {Case{350, 10}, Case{360, 10}, Case{69, 1}, Case{105, 3}}) {
        SCOPED_TRACE(c.stones);
        PlayerCounters::SetSummonStones(c.stones);
        H().StepSeconds(0.2f);
        ASSERT_TRUE(Click(screen->m_btnSummonCountMax));
        EXPECT_EQ(screen->m_summonCount, c.max);
        EXPECT_EQ(Pips(screen), c.max);
        // The chosen count is written to the settings at once, so it outlives the screen.
        EXPECT_EQ(engine::StoredSettings::Global().GetInt("SummonCount", 0), c.max);
        // The cost follows the count, not the stones held: with 69 stones it reads 69/35. Its
        // colour code also differs from the one used when no box can be paid.
        EXPECT_EQ(TextOf(screen->m_strSummonStone),
                  "[FFFFFF]" + std::to_string(c.stones) + "/[0000FF]" + std::to_string(35 * c.max));
        EXPECT_FALSE(Disabled(screen->m_btnOpenBox));
    }
    // The box levels open over the screen.
    ASSERT_TRUE(Click(screen->m_btnDetail));
    EXPECT_TRUE(GameBasic::Instance()->isPanelEnable("PanelSummonWeaponInfo"));
    ASSERT_TRUE(Click(GameBasic::Instance()->FindPanel("PanelSummonWeaponInfo")->m_btnExit));

    // The stored count comes back on the next show, or what the stones allow.
    ASSERT_TRUE(Click(screen->m_btnExit));
    // The last case stored a count of 3, but 80 stones pay for only 2 boxes (70), so the smaller
    // number wins.
    PlayerCounters::SetSummonStones(80);
    screen = OpenSummon();
    EXPECT_EQ(screen->m_summonCount, 2);
}

TEST_F(SummonWeaponTest, TheFirstSummonGivesOnlyStarterCopiesAndRaisesTheBoxLevel) {
    EnterLobby();
    PlayerCounters::SetSummonStones(350);
    UIPanelSummonWeapon* screen = OpenSummon();
    ASSERT_TRUE(Click(screen->m_btnSummonCountMax));
    EXPECT_EQ(TextOf(screen->m_strWeaponSummonBoxLv), "Lv1");
    EXPECT_EQ(TextOf(screen->m_strWeaponSummonBoxExp), "0/10");
    ForgetSaves();
    ASSERT_TRUE(Click(screen->m_btnOpenBox));

    // Level 1 boxes: 60 gold, no gems, 3 grade-0 copies each; all 30 copies are the starter's.
    auto* box = Panel<UIPanelMainShopOpenBox>();
    ASSERT_TRUE(Open<UIPanelMainShopOpenBox>());
    // Rewards are summed over the ten boxes, and the gem entry stays in the list even with a count
    // of 0.
    EXPECT_EQ(box->BoxRewards(), (ShopItemList{{1001, 600}, {1002, 0}, {2100, 30}}));
    EXPECT_TRUE(Shown(box->m_obType[0]));
    EXPECT_EQ(UIPanelMainShopGetItems::typeOfClose, 1);
    EXPECT_FALSE(Open<UIPanelSummonWeapon>());
    // Ten boxes at 35 stones use up all 350.
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 0);
    EXPECT_EQ(PlayerCounters::GetGold(), 600);
    EXPECT_EQ(PlayerCounters::weaponPieces.GetAt(0), 30);
    EXPECT_EQ(PlayerCounters::GetSummonExp(), 10);
    // Each box gives one experience; 0 + 10 meets the 10 that level 1 asks for, so the level rises
    // within the same summon.
    EXPECT_EQ(PlayerCounters::GetSummonLevel(), 2);
    for (const char* key : {"A0", "A1", "A2", "E6", "E7", "D0", "C9"}) EXPECT_TRUE(Saved(key)) << key;
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(11), 10) << "mission 1611: boxes opened";
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(12), 2) << "mission 1612: box level";
    EXPECT_EQ(PlayerCounters::questProgress.GetAt(6), 10) << "daily quest 1306";

    // Shown again (as the received items do when they close): the level-up display for 3 seconds.
    screen->Show();
    EXPECT_TRUE(Shown(screen->m_obSummonBoxLvUp));
    EXPECT_EQ(TextOf(screen->m_strSummonBoxLv[0]), "1");
    EXPECT_EQ(TextOf(screen->m_strSummonBoxLv[1]), "2");
    // Experience is not set back on a level-up: the 10 already earned count towards the 30 shown
    // for level 2.
    EXPECT_EQ(TextOf(screen->m_strWeaponSummonBoxExp), "10/30");
    EXPECT_EQ(Plays("SummonLevelUp"), 1);
    // Just past the 3 seconds, after which the display hides and the pending flag is cleared.
    H().StepSeconds(3.1f);
    EXPECT_FALSE(Shown(screen->m_obSummonBoxLvUp));
    EXPECT_FALSE(screen->boxLevelUpPending);
}

// The gold bonus raises the gold a summon adds; the box screen lists the boxes' own gold.
TEST_F(SummonWeaponTest, TheGoldBonusRaisesTheGoldAddedWhileTheBoxListsTheBase) {
    PlayerCounters::potentialLevels.SetAt(3, 20);  // potential 5503 at level 20: 20 % more gold
    EnterLobby();
    PlayerCounters::SetSummonStones(35);
    UIPanelSummonWeapon* screen = OpenSummon();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(Click(screen->m_btnOpenBox));
    auto* box = Panel<UIPanelMainShopOpenBox>();
    ASSERT_TRUE(Open<UIPanelMainShopOpenBox>());
    ASSERT_FALSE(box->BoxRewards().empty());
    EXPECT_EQ(box->BoxRewards()[0], (std::pair<int, int64_t>{1001, 60})) << "one level-1 box: 60 gold";
    // 60 gold with 20 % more is 72; only the counter gets the bonus, not the list checked above.
    EXPECT_EQ(PlayerCounters::GetGold(), 72);
}

TEST_F(SummonWeaponTest, CopiesSpreadOverAFewWeaponsAndOneLegendChanceASummon) {
    EnterLobby();
    MakeStarterSeen();
    PlayerCounters::SetSummonLevel(3);  // 3, 1 and 0 copies of grades 0 to 2 a box; 50 in 1000 for a legend
    int legends = 0;
    for (int summon = 0; summon < 200; ++summon) {
        // DrawBoxes is static and is called here with no screen open and no stones set, so many
        // summons can be drawn in a loop.
        const ShopItemList items = UIPanelSummonWeapon::DrawBoxes(10);
        ASSERT_GE(items.size(), 2u);
        // Gold and gems come first, ahead of the weapons, which is why the loop below starts at
        // index 2. For ten level-3 boxes that is 80 gold and 1 gem each.
        EXPECT_EQ(items[0], (std::pair<int, int64_t>{1001, 800}));
        EXPECT_EQ(items[1], (std::pair<int, int64_t>{1002, 10}));
        std::set<int> grade0, grade1;
        int64_t copies0 = 0, copies1 = 0, copies3 = 0;
        for (size_t i = 2; i < items.size(); ++i) {
            const int grade = WeaponCatalog::GradeOfId(items[i].first);
            if (grade == 0) grade0.insert(items[i].first), copies0 += items[i].second;
            if (grade == 1) grade1.insert(items[i].first), copies1 += items[i].second;
            if (grade == 3) copies3 += items[i].second;
        }
        // 30 copies over 30 / 15 + 0.5 = 2 weapons, 10 rare copies over 10 / 7 + 0.5 = 1.
        EXPECT_EQ(copies0, 30);
        // An upper bound, because both picks may fall on the same weapon and merge into one entry.
        EXPECT_LE(grade0.size(), 2u);
        EXPECT_EQ(copies1, 10);
        EXPECT_EQ(grade1.size(), 1u);
        // The legend is drawn once for the whole summon, not once per box, so a summon holds one
        // copy at the most.
        EXPECT_LE(copies3, 1);
        legends += static_cast<int>(copies3);
    }
    // At 50 in 1000, 200 summons bring about 10 legends. The wide bounds allow for chance, yet a
    // draw per box would give about 100 and fail the upper one.
    EXPECT_GT(legends, 0);
    EXPECT_LT(legends, 40);
}

TEST_F(SummonWeaponTest, TheFirstRareOfBoxLevelTwoIs2300) {
    EnterLobby();
    MakeStarterSeen();
    PlayerCounters::SetSummonLevel(2);
    // Seven boxes at level 2 are expected to hold seven grade-1 copies, one a box.
    const ShopItemList items = UIPanelSummonWeapon::DrawBoxes(7);
    int64_t rare = 0;
    for (const auto& [id, count] : items)
        if (WeaponCatalog::GradeOfId(id) == 1) {
            // The weapon is fixed here, not random: every grade-1 copy must carry this id.
            EXPECT_EQ(id, 2300);
            rare += count;
        }
    EXPECT_EQ(rare, 7);
}

TEST_F(SummonWeaponTest, AtTheTopTheBoxExperienceStaysAndTheGaugeIsFull) {
    EnterLobby();
    MakeStarterSeen();
    // The cap is read from the table rather than written as a number, so the test follows the
    // generated data.
    const int top = WeaponSummonTables::GetInstance().GetBoxTable().GetMaxExp();
    PlayerCounters::SetSummonLevel(10);
    PlayerCounters::SetSummonExp(top);
    PlayerCounters::SetSummonStones(35);
    UIPanelSummonWeapon* screen = OpenSummon();
    EXPECT_EQ(TextOf(screen->m_strWeaponSummonBoxExp), "MAX");
    EXPECT_EQ(screen->m_progressExp->FillAmount(), 1.0f);
    ForgetSaves();
    ASSERT_TRUE(Click(screen->m_btnOpenBox));
    // The box still opens at the cap, but its experience is dropped instead of being added beyond
    // the maximum.
    EXPECT_EQ(PlayerCounters::GetSummonExp(), top);
    EXPECT_EQ(PlayerCounters::GetSummonLevel(), 10);
    // The first summon from level 1 writes this key; at the top it must stay unwritten.
    EXPECT_FALSE(Saved("D0"));
    EXPECT_FALSE(screen->boxLevelUpPending);
}

TEST_F(SummonWeaponTest, ALevelThatEndsAtZeroBoxesShowsAnEmptyGauge) {
    // This one-row table replaces the generated one and is written before the lobby is entered.
    // Its level 1 needs 0 experience.
    WriteTable("Data/WeaponBoxInfo", XmlTable({{{"Lv", "1"},
                                                {"exp", "0"},
                                                {"coin", "10"},
                                                {"gem", "0"},
                                                {"box01", "1"},
                                                {"box02", "0"},
                                                {"box03", "0"},
                                                {"prob", "0"}}}));
    EnterLobby();
    UIPanelSummonWeapon* screen = OpenSummon();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen->m_strWeaponSummonBoxExp), "0/0");
    // Experience over need would be 0 / 0 here, which is not a number in floating point; the gauge
    // must show a plain 0.
    EXPECT_EQ(screen->m_progressExp->FillAmount(), 0.0f);
}

}  // namespace
}  // namespace tz::test
