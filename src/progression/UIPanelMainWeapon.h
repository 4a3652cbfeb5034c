#pragma once
// The lobby's weapon tab "PanelMainWeapon": the three decks (one selected, whose five weapons the hero
// takes into battle), the collection of every base weapon grouped by grade, and three summary lines of
// the hero's attack, health and heal. Cells open the weapon information popup themselves.
//
// The collection cells are made on the first show, one per base weapon (the first is the template cell
// itself), and only refreshed afterwards. While shown, the summary lines refresh once a second.
#include <array>
#include <vector>

#include "frame/UIPanelBasic.h"

class ToggleButton;
class UISlotWeapon;
namespace widgets {
class Label;
class Table;
}  // namespace widgets

class UIPanelMainWeapon : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainWeapon)
  public:
    static constexpr int kDeckCount = 3;
    static constexpr int kDeckSize = 5;
    static constexpr int kHealthPotential = 5501;
    static constexpr int kHealPotential = 5502;

    // ---- screen data ----
    UISlotWeapon* m_tableContent = nullptr;
    widgets::Table* m_table = nullptr;
    std::array<ToggleButton*, kDeckCount> m_btnTabDeck{};
    std::array<UISlotWeapon*, kDeckSize> m_slotWeapon{};
    std::array<widgets::Label*, 3> m_strStat{};

    // ---- state ----
    std::vector<UISlotWeapon*> weaponCells;

    UIPanelMainWeapon() = default;
    // A copy points at its own widgets and has no cells yet.
    UIPanelMainWeapon(const UIPanelMainWeapon& o);

    void Show() override;
    // Every collection cell again.
    void UpdateWindow() override;
    // The five slots of the selected deck.
    void RepaintWindow() override;
    void UpdateLabel();
    // Null outside the collection.
    UISlotWeapon* GetSlotContent(int index) const;
    void OnPressDeck(engine::Node* button, bool pressed);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void BuildCollection();
};
