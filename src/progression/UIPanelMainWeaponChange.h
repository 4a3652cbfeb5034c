#pragma once
// The popup "PanelMainWeaponChange" that equips a weapon into the selected deck: the weapon to equip and
// the deck's five slots. A deck holds one weapon of each kind, so when the deck already has a weapon of
// the same kind only that slot is offered (the others carry the not-offered mark, and a tap on them is
// refused). Equipping saves the decks, shows the weapon screen again and closes the information popup.
#include <array>

#include "frame/UIPanelBasic.h"

class UISlotWeapon;

class UIPanelMainWeaponChange : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainWeaponChange)
  public:
    static constexpr int kDeckSize = 5;

    // ---- screen data ----
    std::array<UISlotWeapon*, kDeckSize> m_slotWeapon{};
    UISlotWeapon* m_slotSelected = nullptr;
    std::array<engine::Node*, kDeckSize> m_objDisabled{};
    std::array<engine::Node*, kDeckSize> m_objArrowUp{};

    UIPanelMainWeaponChange() = default;
    UIPanelMainWeaponChange(const UIPanelMainWeaponChange& o) = default;

    using UIPanelBasic::Show;
    void Show(int id);
    void OnClickDeckSlot(engine::Node* clicked);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
