#pragma once
// The popup "PanelMainWeaponInfo" of an owned weapon: name, description, grade, attack, attack speed,
// level bonus, its signature ability, the gold the next level costs, and two actions: upgrade (copies and
// gold for one level, up to level 20) and use (equip into the selected deck through the deck slot popup,
// which closes this one after equipping). Every show reads the player's current values; the popup keeps none.
#include "frame/UIPanelBasic.h"
#include "platform/engine/Handle.h"

class UISlotAbility;
class UISlotWeapon;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelMainWeaponInfo : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainWeaponInfo)
  public:
    static constexpr int kGradeMission = 1606;  // + grade: bring a weapon of that grade to a level

    // ---- screen data ----
    engine::Node* m_btnUpgrade = nullptr;
    engine::Node* m_btnUse = nullptr;
    engine::Node* m_btnMaxLv = nullptr;
    UISlotWeapon* m_slotWeapon = nullptr;
    widgets::Label* m_strRare = nullptr;
    widgets::Label* m_strName = nullptr;
    widgets::Label* m_strDesc = nullptr;
    widgets::Label* m_strAtt = nullptr;
    widgets::Label* m_strSpd = nullptr;
    widgets::Label* m_strLvBonus = nullptr;
    UISlotAbility* m_slotAbility = nullptr;
    widgets::Label* m_strUpgradeCost = nullptr;
    widgets::Sprite* m_skillBackRare = nullptr;

    // ---- state ----
    int weaponId = 0;
    // The cell that opened the popup; may be empty.
    engine::Handle<UISlotWeapon> sourceSlot;

    UIPanelMainWeaponInfo() = default;
    UIPanelMainWeaponInfo(const UIPanelMainWeaponInfo& o) = default;

    // Callers show only owned weapons.
    using UIPanelBasic::Show;
    void Show(int id, UISlotWeapon* slot);
    void Show(int id);
    engine::Node* GetButtonUpgrade() const { return m_btnUpgrade; }
    // The weapon is owned, below the top level, and the player has the gold and copies for its next one:
    // what enables the upgrade button.
    static bool CanUpgrade(int id);

    void OnClickUpgrade(engine::Node* sender);
    void OnClickUse(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void Fill();
};
