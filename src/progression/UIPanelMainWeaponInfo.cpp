/*
 * Shows one weapon's values at its current level with the gain of the next, and performs the
 * upgrade. Both Show overloads end in Fill, which reads levels, gold and pieces afresh and sets
 * the buttons. CanUpgrade is the single test behind both the button state and the click. An
 * upgrade changes the player's data, saves it, recomputes the bonuses and only then runs Show
 * again, so the popup and the cell it came from display the new level.
 */
#include "progression/UIPanelMainWeaponInfo.h"

#include <string>

#include "board/UISlotAbility.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/MissionBook.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/GameBasic.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelMainWeaponChange.h"
#include "progression/UISlotWeapon.h"

namespace {

using growth::SetShown;

// Types other than 0 and 1 all read as heal.
std::string StatKey(int bonusType) {
    if (bonusType == 0) return "AttPoint";
    return bonusType == 1 ? "HealthPoint" : "HealPoint";
}

}  // namespace

void UIPanelMainWeaponInfo::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMainWeaponInfo>();
    GameDefine::Define::AddClickEventListener(m_btnUpgrade, [self](engine::Node* sender) {
        if (UIPanelMainWeaponInfo* popup = self.Get()) popup->OnClickUpgrade(sender);
    });
    GameDefine::Define::AddClickEventListener(m_btnUse, [self](engine::Node* sender) {
        if (UIPanelMainWeaponInfo* popup = self.Get()) popup->OnClickUse(sender);
    });
}

void UIPanelMainWeaponInfo::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node** node : {&m_btnUpgrade, &m_btnUse, &m_btnMaxLv}) map.RemapInPlace(*node);
    for (widgets::Label** label :
         {&m_strRare, &m_strName, &m_strDesc, &m_strAtt, &m_strSpd, &m_strLvBonus, &m_strUpgradeCost})
        RemapComponent(map, *label);
    RemapComponent(map, m_slotWeapon);
    RemapComponent(map, m_slotAbility);
    RemapComponent(map, m_skillBackRare);
}

void UIPanelMainWeaponInfo::Show(int id, UISlotWeapon* slot) {
    weaponId = id;
    // A handle is kept, not a pointer, because the cell may be destroyed while the popup is open;
    // Get then yields null and the refresh after an upgrade is skipped.
    sourceSlot = slot ? slot->HandleAs<UISlotWeapon>() : engine::Handle<UISlotWeapon>();
    Fill();
    UIPanelBasic::Show();
}

// Keeps the source cell of the previous call, so that cell is still the one refreshed after an
// upgrade.
void UIPanelMainWeaponInfo::Show(int id) {
    Show(id, sourceSlot.Get());
}

void UIPanelMainWeaponInfo::Fill() {
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    const WeaponInfo* info = catalog.GetWeaponInfo(weaponId);
    // An id without a catalogue entry leaves the widgets as they were.
    if (!info) return;
    const int lv = PlayerCounters::weaponLevels.GetAt(info->index);
    const int grade = info->GetGrade();
    // Guards the reads of level lv + 1 below, so nothing past the top level is looked up.
    const bool belowTop = lv < UISlotWeapon::kMaxLevel;
    const int64_t cost = catalog.GetUpgradeGold(grade, lv);
    using widgets::LocalText;

    if (m_slotWeapon) m_slotWeapon->InitializeWithWeapon(weaponId);
    const std::string id = std::to_string(weaponId);
    if (m_strName) m_strName->SetText(LocalText::GetText("WeaponName" + id));
    if (m_strDesc) m_strDesc->SetText(LocalText::GetText("WeaponDesc" + id));
    if (m_strRare) {
        m_strRare->SetText(LocalText::GetText("GRare" + std::to_string(grade)));
        m_strRare->color = BalanceFormulas::GetGradeColor(grade);
    }

    std::string att = std::to_string(info->GetAttack(lv));
    if (m_strSpd) m_strSpd->SetText(engine::Format("{0:F1}S", info->spd));

    const float bonus = info->GetBonus(lv);
    const char* percent = info->bonusType == 0 ? "%" : "";
    std::string bonusText;
    // A negative bonus means there is no bonus line: the text stays empty and the next level's
    // gain is skipped too.
    if (bonus >= 0)
        bonusText = engine::Format(
            "{0}{1}",
            engine::Format(LocalText::GetText("Text036"), LocalText::GetText(StatKey(info->bonusType)),
                           engine::FormatNumber(bonus, "F2")),
            percent);

    // The gain follows the current value in green. With a bonus of 5 now and 5.5 next, "
    // [00FF00]+0.5" is appended, plus the percent sign for type 0; an attack of 120 rising to 132
    // reads "120[00FF00](+12)".
    if (belowTop) {
        if (bonus >= 0)
            bonusText +=
                engine::Format(" [00FF00]+{0}", engine::FormatNumber(info->GetBonus(lv + 1) - bonus, "F1")) +
                percent;
        att += engine::Format("[00FF00](+{0})", info->GetAttack(lv + 1) - info->GetAttack(lv));
        if (m_strUpgradeCost)
            m_strUpgradeCost->SetText(engine::Format(
                "#a {0}{1}", PlayerCounters::GetGold() < cost ? "[FF0000]" : "[FFFFFF]", cost));
    }
    if (m_strAtt) m_strAtt->SetText(att);
    if (m_strLvBonus) m_strLvBonus->SetText(bonusText);

    // Exactly one of the two is shown. This must come before the enable step below, which tests
    // ActiveSelf on the upgrade button.
    SetShown(m_btnUpgrade, belowTop);
    SetShown(m_btnMaxLv, !belowTop);
    // This popup never shows or hides the use button itself; it only disables it for a weapon that
    // is already equipped.
    if (m_btnUse && m_btnUse->ActiveSelf())
        GameDefine::Define::SetButtonEnable(m_btnUse, !catalog.IsEquipped(weaponId), true);
    if (m_btnUpgrade && m_btnUpgrade->ActiveSelf())
        GameDefine::Define::SetButtonEnable(m_btnUpgrade, CanUpgrade(weaponId), true);
    if (m_slotAbility) m_slotAbility->InitializeWithWeapon(weaponId);
    if (m_skillBackRare) m_skillBackRare->spriteName = "Weapon_InfoSkill" + std::to_string(grade);
}

bool UIPanelMainWeaponInfo::CanUpgrade(int id) {
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    const WeaponInfo* info = catalog.GetWeaponInfo(id);
    if (!info) return false;
    const int lv = PlayerCounters::weaponLevels.GetAt(info->index);
    const int grade = info->GetGrade();
    // Level 0 means the weapon is not owned. Cost and pieces are looked up with the current level,
    // the one being left.
    return lv > 0 && lv < UISlotWeapon::kMaxLevel &&
           PlayerCounters::GetGold() >= catalog.GetUpgradeGold(grade, lv) &&
           PlayerCounters::weaponPieces.GetAt(info->index) >=
               BalanceFormulas::GetWeaponPiecesNeeded(grade, lv);
}

void UIPanelMainWeaponInfo::OnClickUpgrade(engine::Node* sender) {
    // Tested again on the click, since gold or pieces may have changed after the button was
    // painted. It also rules out an unknown id, so info is not null below.
    if (!CanUpgrade(weaponId)) return;
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    const WeaponInfo* info = catalog.GetWeaponInfo(weaponId);
    // Level, cost and pieces are all read before anything is written, because the prices depend on
    // the old level.
    const int lv = PlayerCounters::weaponLevels.GetAt(info->index);
    const int grade = info->GetGrade();
    const int64_t cost = catalog.GetUpgradeGold(grade, lv);
    const int needed = BalanceFormulas::GetWeaponPiecesNeeded(grade, lv);
    const int pieces = PlayerCounters::weaponPieces.GetAt(info->index);

    PlaySound("Upgrade00");
    // With 12 pieces at level 4 and 10 needed, 2 pieces and level 5 remain.
    PlayerCounters::weaponPieces.SetAt(info->index, pieces - needed);
    PlayerCounters::weaponLevels.SetAt(info->index, lv + 1);
    PlayerCounters::SetGold(PlayerValues::AddClamped(-cost));
    SaveDataManager::GetInstance().SaveFields({"A0", "E6", "E7"});
    // Reports the level reached, not the number of upgrades: a grade 2 weapon going from 4 to 5
    // raises mission 1608 with 5.
    MissionBook::GetInstance().RaiseMissionProgress(kGradeMission + grade, lv + 1, true);
    catalog.RecomputeWeaponBonuses();

    // Refills the popup at the new level, which also switches to the top-level mark when that
    // level is reached.
    Show(weaponId, sourceSlot.Get());
    if (UISlotWeapon* slot = sourceSlot.Get()) slot->InitializeWithWeaponAgain();
    if (GameBasic* scene = GameBasic::Instance())
        scene->CreateGame2DEffectOnceObject(
            "UIEffUpgrade", scene->panelFore ? scene->panelFore->GetNode() : nullptr, {0, 0, 0}, {1, 1, 1});
}

void UIPanelMainWeaponInfo::OnClickUse(engine::Node* sender) {
    // weaponId is 0 until the first Show.
    if (weaponId <= 0) return;
    PlaySound("Button00");
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* change = scene->GetPanel<UIPanelMainWeaponChange>()) change->Show(weaponId);
}
