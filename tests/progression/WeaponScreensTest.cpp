// The weapon tab, its cells, the information popup and the deck slot popup on generated tables, driven by
// taps through the real hit test: the collection in id order, the summary lines, the signature ability,
// the upgrade and its refusals, and equipping with one weapon of a kind per deck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "board/UISlotAbility.h"
#include "core/player/PlayerValues.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelMainWeapon.h"
#include "progression/UIPanelMainWeaponChange.h"
#include "progression/UIPanelMainWeaponInfo.h"
#include "progression/UISlotWeapon.h"

namespace tz::test {
namespace {

class WeaponScreensTest : public ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        EnterLobby();
    }
    // Opens the weapon tab through the front bar.
    UIPanelMainWeapon* OpenWeaponTab() {
        UIPanelMainFore* fore = UIPanelMainFore::get();
        EXPECT_TRUE(Click(fore->GetTabs(0)->GetNode()));
        return Panel<UIPanelMainWeapon>();
    }
    UISlotWeapon* Cell(int weaponId) {
        for (UISlotWeapon* cell : Panel<UIPanelMainWeapon>()->weaponCells)
            if (cell->GetWeaponId() == weaponId) return cell;
        return nullptr;
    }
    // Owns the weapon at `level` with `pieces`.
    static void Own(int weaponId, int level, int pieces) {
        const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
        ASSERT_NE(info, nullptr);
        PlayerCounters::weaponLevels.SetAt(info->index, level);
        PlayerCounters::weaponPieces.SetAt(info->index, pieces);
    }
    // Taps the weapon's collection cell; the information popup when it opened.
    UIPanelMainWeaponInfo* OpenInfo(int weaponId) {
        Panel<UIPanelMainWeapon>()->Show();
        EXPECT_TRUE(Click(Cell(weaponId)->GetNode()));
        return Open<UIPanelMainWeaponInfo>() ? Panel<UIPanelMainWeaponInfo>() : nullptr;
    }
};

TEST_F(WeaponScreensTest, TheTabBuildsOneCellPerBaseWeaponInIdOrderAndShowsTheDeck) {
    UIPanelMainWeapon* screen = OpenWeaponTab();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->GetNode()));
    std::vector<int> ids;
    for (UISlotWeapon* cell : screen->weaponCells) ids.push_back(cell->GetWeaponId());
    EXPECT_EQ(ids, (std::vector<int>{2100, 2110, 2120, 2130, 2140, 2150, 2160, 2170, 2180, 2300, 2310, 2500,
                                     2700}));
    EXPECT_EQ(screen->weaponCells[0], screen->m_tableContent) << "the template is the first cell";
    EXPECT_EQ(screen->weaponCells[9]->GetNode()->Name(), "2300");

    // The starter weapons are owned and equipped; the rest are not owned.
    UISlotWeapon* starter = Cell(2100);
    EXPECT_TRUE(Shown(starter->m_objHas[0]));
    EXPECT_TRUE(Shown(starter->m_objEquiped));
    EXPECT_EQ(TextOf(starter->m_strExp), "0/2");
    UISlotWeapon* missing = Cell(2150);
    EXPECT_TRUE(Shown(missing->m_objHas[1]));
    EXPECT_FALSE(Shown(missing->m_objEquiped));
    EXPECT_EQ(TextOf(missing->m_strLv), "0");
    EXPECT_EQ(TextOf(missing->m_strExp), "") << "no copies count for a weapon not owned";
    EXPECT_FLOAT_EQ(missing->m_progressExp->FillAmount(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(screen->m_slotWeapon[static_cast<size_t>(i)]->GetWeaponId(), 2100 + 10 * i);

    // A second show refreshes the cells instead of adding any.
    Own(2150, 1, 5);
    screen->Show();
    EXPECT_EQ(screen->weaponCells.size(), 13u);
    EXPECT_TRUE(Shown(Cell(2150)->m_objHas[0]));
    EXPECT_EQ(TextOf(Cell(2150)->m_strExp), "5/2");
    EXPECT_TRUE(Shown(Cell(2150)->m_objArrowUp));

    // A cell of a weapon not owned opens nothing, and one given up shows no count any more.
    Own(2150, 0, 0);
    screen->Show();
    EXPECT_EQ(TextOf(Cell(2150)->m_strExp), "");
    EXPECT_FLOAT_EQ(Cell(2150)->m_progressExp->FillAmount(), 0);
    EXPECT_TRUE(Click(Cell(2160)->GetNode()));
    EXPECT_FALSE(Open<UIPanelMainWeaponInfo>());
}

TEST_F(WeaponScreensTest, SummaryLinesShowTheHealthBonusTheFormulaApplies) {
    UIPanelMainWeapon* screen = OpenWeaponTab();
    for (int type = 0; type < 3; ++type) PlayerValues::collectionBonus.SetAt(type, 0);
    H().StepSeconds(1.1f);
    using widgets::LocalText;
    EXPECT_EQ(TextOf(screen->m_strStat[1]), "◆" + LocalText::GetText("HealthPoint") + ": " +
                                                std::to_string(PlayerValues::GetMaxHealth()) + "(+0)");
    EXPECT_EQ(TextOf(screen->m_strStat[2]).substr(TextOf(screen->m_strStat[2]).size() - 6), "(+0.0)");

    // 1.5 health in hundredths: the health formula rounds it up to 2, and so does the line.
    PlayerValues::collectionBonus.SetAt(1, 150);
    PlayerValues::collectionBonus.SetAt(2, 250);
    H().StepSeconds(1.1f);
    EXPECT_EQ(PlayerValues::GetMaxHealth(), 502);
    EXPECT_EQ(TextOf(screen->m_strStat[1]), "◆" + LocalText::GetText("HealthPoint") + ": 502(+2)");
    EXPECT_NE(TextOf(screen->m_strStat[2]).find("(+2.5)"), std::string::npos);
}

TEST_F(WeaponScreensTest, DeckTabsSelectTheDeckEvenWhenAlreadySelected) {
    UIPanelMainWeapon* screen = OpenWeaponTab();
    PlayerCounters::deckSlots.SetAt(5, 2150);
    Own(2150, 1, 0);
    for (int tab : {1, 1, 0}) {
        ForgetSaves();
        H().StepSeconds(0.2f);  // past the sound's repeat guard
        ASSERT_TRUE(Click(screen->m_btnTabDeck[static_cast<size_t>(tab)]->GetNode()));
        EXPECT_EQ(PlayerCounters::deckIndex, tab);
        EXPECT_TRUE(Saved("C8"));
        EXPECT_EQ(screen->m_slotWeapon[0]->GetWeaponId(), tab == 1 ? 2150 : 2100);
        EXPECT_EQ(Shown(Cell(2150)->m_objEquiped), tab == 1);
    }
    EXPECT_EQ(Plays("Button00"), 3);
}

TEST_F(WeaponScreensTest, InformationShowsTheNextLevelInGreenAndAShortCostInRed) {
    OpenWeaponTab();
    Own(2100, 1, 2);
    PlayerCounters::SetGold(99);
    UIPanelMainWeaponInfo* info = OpenInfo(2100);
    ASSERT_NE(info, nullptr);
    using widgets::LocalText;
    EXPECT_EQ(TextOf(info->m_strName), LocalText::GetText("WeaponName2100"));
    EXPECT_EQ(TextOf(info->m_strAtt), "15[00FF00](+10)");  // 10 L + 5 at levels 1 and 2
    EXPECT_EQ(TextOf(info->m_strSpd), "0.9S");
    // Bonus 0.5 L + 1: 1.50 now, 0.5 more at level 2, attack bonuses in percent.
    const std::string stat =
        engine::Format(LocalText::GetText("Text036"), LocalText::GetText("AttPoint"), "1.50");
    EXPECT_EQ(TextOf(info->m_strLvBonus), stat + "% [00FF00]+0.5%");
    EXPECT_EQ(TextOf(info->m_strUpgradeCost), "#a [FF0000]100");
    EXPECT_TRUE(Disabled(info->m_btnUpgrade));
    EXPECT_TRUE(Disabled(info->m_btnUse)) << "2100 is in the deck";
    EXPECT_FALSE(Shown(info->m_btnMaxLv));

    // Short of gold the upgrade does nothing, even when the handler is reached.
    info->OnClickUpgrade(info->m_btnUpgrade);
    EXPECT_EQ(PlayerCounters::weaponLevels.GetAt(0), 1);
    EXPECT_EQ(PlayerCounters::weaponPieces.GetAt(0), 2);
}

TEST_F(WeaponScreensTest, InformationShowsTheSignatureAbilityOfTheWeapon) {
    OpenWeaponTab();
    using widgets::LocalText;
    struct Case {
        int weapon;
        int ability;           // 0: none
        const char* cooltime;  // the ability table's cool time, one decimal
    };
    // A weapon without one after one with it: the reused popup hides the icon and clears the texts.
    for (const Case& c : {Case{2300, 5300, "8.0S"}, Case{2100, 0, ""}, Case{2500, 5320, "12.0S"}}) {
        SCOPED_TRACE(c.weapon);
        Own(c.weapon, 1, 0);
        UIPanelMainWeaponInfo* info = OpenInfo(c.weapon);
        ASSERT_NE(info, nullptr);
        UISlotAbility* slot = info->m_slotAbility;
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(Shown(slot->GetNode()));
        EXPECT_EQ(Shown(slot->m_portrait->GetNode()), c.ability > 0);
        EXPECT_EQ(TextOf(slot->m_strCooltime), c.cooltime);
        if (c.ability > 0) {
            const std::string id = std::to_string(c.ability);
            EXPECT_EQ(slot->m_portrait->spriteName, id);
            ASSERT_FALSE(LocalText::GetText("SkillName" + id).empty());
            EXPECT_EQ(TextOf(slot->m_strName), LocalText::GetText("SkillName" + id));
            EXPECT_EQ(TextOf(slot->m_strDesc), LocalText::GetText("SkillDesc" + id));
        } else {
            EXPECT_EQ(TextOf(slot->m_strName), "");
            EXPECT_EQ(TextOf(slot->m_strDesc), LocalText::GetText("Text011"));
        }
        ASSERT_TRUE(Click(info->m_btnExit));
        H().Step(2);
        ASSERT_FALSE(Open<UIPanelMainWeaponInfo>());
    }
}

TEST_F(WeaponScreensTest, AnExactUpgradeLeavesNothingRaisesTheLevelAndSaves) {
    OpenWeaponTab();
    Own(2100, 1, 2);
    PlayerCounters::SetGold(100);
    UIPanelMainWeaponInfo* info = OpenInfo(2100);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info->m_strUpgradeCost), "#a [FFFFFF]100");
    ForgetSaves();
    ASSERT_TRUE(Click(info->m_btnUpgrade));

    EXPECT_EQ(PlayerCounters::GetGold(), 0);
    EXPECT_EQ(PlayerCounters::weaponPieces.GetAt(0), 0);
    EXPECT_EQ(PlayerCounters::weaponLevels.GetAt(0), 2);
    for (const char* key : {"A0", "E6", "E7"}) EXPECT_TRUE(Saved(key)) << key;
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(6), 2) << "mission 1606: a grade-0 weapon at level 2";
    EXPECT_EQ(Plays("Upgrade00"), 1);
    // The popup and the cell that opened it show level 2; the effect plays over the screen.
    EXPECT_EQ(TextOf(info->m_strAtt), "25[00FF00](+10)");
    EXPECT_EQ(TextOf(Cell(2100)->m_strLv), "2");
    EXPECT_EQ(TextOf(Cell(2100)->m_strExp), "0/4");
    bool effect = false;
    for (const PooledObject& p : GameBasic::Instance()->PooledObjects())
        effect |=
            p.sceneObject.Get() && p.sceneObject.Get()->Name().find("UIEffUpgrade") != std::string::npos;
    EXPECT_TRUE(effect);
    // With nothing left the button is disabled again.
    EXPECT_TRUE(Disabled(info->m_btnUpgrade));
}

TEST_F(WeaponScreensTest, TheLastUpgradeReachesTheTopLevel) {
    OpenWeaponTab();
    // A grade-0 weapon needs 30000 copies for its last level: the piece store holds them.
    Own(2110, 19, 0);
    PlayerCounters::weaponPieces.SetAt(1, 30000);
    EXPECT_EQ(PlayerCounters::weaponPieces.GetAt(1), 30000);
    PlayerCounters::SetGold(1900);
    UIPanelMainWeaponInfo* info = OpenInfo(2110);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Click(info->m_btnUpgrade));
    EXPECT_EQ(PlayerCounters::weaponLevels.GetAt(1), 20);
    EXPECT_FALSE(Shown(info->m_btnUpgrade));
    EXPECT_TRUE(Shown(info->m_btnMaxLv));
    EXPECT_EQ(TextOf(info->m_strAtt), "140");
    EXPECT_EQ(TextOf(info->m_strLvBonus).find("[00FF00]"), std::string::npos);
    EXPECT_EQ(TextOf(Cell(2110)->m_strExp), "MAX");
    EXPECT_EQ(Cell(2110)->m_progressExp->spriteName, "Weapon_Gauge0");
    EXPECT_FALSE(Shown(Cell(2110)->m_objArrowUp));
}

TEST_F(WeaponScreensTest, UseOffersOnlyTheSlotOfTheSameKindEquipsAndClosesBothPopups) {
    OpenWeaponTab();
    Own(2300, 1, 0);  // kind 0, as 2100 in slot 0
    UIPanelMainWeaponInfo* info = OpenInfo(2300);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Click(info->m_btnUse));
    ASSERT_TRUE(Open<UIPanelMainWeaponChange>());
    auto* change = Panel<UIPanelMainWeaponChange>();
    EXPECT_EQ(change->m_slotSelected->GetWeaponId(), 2300);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Shown(change->m_objArrowUp[i]), i == 0) << i;
        EXPECT_EQ(Shown(change->m_objDisabled[i]), i != 0) << i;
    }

    // A slot not offered is refused; the slot of the same kind takes it.
    ForgetSaves();
    ASSERT_TRUE(Click(change->m_slotWeapon[2]->GetNode()));
    EXPECT_EQ(PlayerCounters::deckSlots.GetAt(2), 2120);
    EXPECT_TRUE(Open<UIPanelMainWeaponChange>());
    ASSERT_TRUE(Click(change->m_slotWeapon[0]->GetNode()));
    EXPECT_EQ(PlayerCounters::deckSlots.GetAt(0), 2300);
    EXPECT_EQ(PlayerCounters::deckSlots.GetAt(5), 2100) << "only the selected deck changes";
    EXPECT_TRUE(Saved("E5"));
    EXPECT_EQ(Plays("Equip00"), 1);
    EXPECT_FALSE(Open<UIPanelMainWeaponChange>());
    EXPECT_FALSE(Open<UIPanelMainWeaponInfo>());
    EXPECT_TRUE(Shown(Cell(2300)->m_objEquiped));
    EXPECT_FALSE(Shown(Cell(2100)->m_objEquiped));
    EXPECT_EQ(Panel<UIPanelMainWeapon>()->m_slotWeapon[0]->GetWeaponId(), 2300);
}

TEST_F(WeaponScreensTest, AWeaponOfANewKindMayReplaceAnySlot) {
    OpenWeaponTab();
    Own(2150, 1, 0);
    UIPanelMainWeaponInfo* info = OpenInfo(2150);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Click(info->m_btnUse));
    auto* change = Panel<UIPanelMainWeaponChange>();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(Shown(change->m_objArrowUp[i])) << i;
        EXPECT_FALSE(Shown(change->m_objDisabled[i])) << i;
    }
    ASSERT_TRUE(Click(change->m_slotWeapon[3]->GetNode()));
    EXPECT_EQ(PlayerCounters::deckSlots.GetAt(3), 2150);
}

TEST_F(WeaponScreensTest, TheLobbysDeckShowsWeaponCellsAndResultsRevealWeaponsOnly) {
    // The lobby tab's five slots take the weapon cell's light look.
    UIPanelMainLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    Own(2130, 4, 0);
    lobby->RepaintWindow();
    auto* slot = lobby->m_slotWeapon[3]->GetComponent<UISlotWeapon>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_portrait->spriteName, "2130");
    EXPECT_EQ(TextOf(slot->m_strLv), "4");

    // A reward result: gold shows at once, a weapon stays face down until revealed.
    UISlotWeapon* cell = OpenWeaponTab()->GetSlotContent(0);
    cell->InitializeWithGachaOfWeapon(1001, 500);
    EXPECT_EQ(cell->m_portrait->spriteName, "1001");
    EXPECT_EQ(TextOf(cell->m_strLv), "x500");
    cell->InitializeWithGachaOfWeapon(2310, 3);
    EXPECT_EQ(cell->m_portrait->spriteName, "0000");
    EXPECT_EQ(TextOf(cell->m_strLv), "");
    cell->EnableGachaWindow();
    EXPECT_EQ(cell->m_portrait->spriteName, "2310");
    EXPECT_EQ(TextOf(cell->m_strLv), "x3");
    EXPECT_EQ(cell->itemCount(), 3);
}

}  // namespace
}  // namespace tz::test
