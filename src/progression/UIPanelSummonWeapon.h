#pragma once
// The lobby screen "PanelSummonWeapon" that opens weapon boxes for summon stones: 35 stones a box, 1 to
// 10 boxes at once. A box's gold, gems and weapon copies follow the box level, which rises (by one level
// at most per summon) with the boxes ever opened; each summon also has one chance at a legend weapon.
// The contents go to the box-opening screen, which hands them to the received-items screen; closing
// that shows this screen again, which then plays the level-up display when the level rose.
//
// The chosen number of boxes is kept in the stored setting "SummonCount".
#include <array>
#include <vector>

#include "platform/engine/Routine.h"
#include "shop/ShopItems.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelSummonWeapon : public UIPanelBasic {
    TZ_COMPONENT(UIPanelSummonWeapon)
  public:
    static constexpr int kMaxBoxes = 10;
    static constexpr int kTopBoxLevel = 10;
    static constexpr float kLevelUpSeconds = 3;
    static constexpr const char* kCountSetting = "SummonCount";

    // ---- screen data ----
    engine::Node* m_btnDetail = nullptr;
    engine::Node* m_btnOpenBox = nullptr;
    engine::Node* m_btnSummonCountMinus = nullptr;
    engine::Node* m_btnSummonCountPlus = nullptr;
    engine::Node* m_btnSummonCountMax = nullptr;
    widgets::Label* m_strSummonStone = nullptr;
    widgets::Label* m_strWeaponSummonBoxLv = nullptr;
    widgets::Label* m_strWeaponSummonBoxExp = nullptr;
    widgets::Sprite* m_progressExp = nullptr;
    widgets::Label* m_strSummonCount = nullptr;
    std::vector<engine::Node*> m_summonCountStep;  // pip i shown while i < the count
    engine::Node* m_obSummonBoxLvUp = nullptr;
    std::array<widgets::Label*, 2> m_strSummonBoxLv{};  // old and new level

    // ---- state ----
    // Boxes per summon, 1 to 10, or 0 when not even one box is affordable.
    int m_summonCount = 1;
    bool boxLevelUpPending = false;

    UIPanelSummonWeapon() = default;
    UIPanelSummonWeapon(const UIPanelSummonWeapon& o) = default;

    void Show() override;
    void UpdateWindow() override;
    engine::Node* GetButtonOpenBox() const { return m_btnOpenBox; }

    void OnClickDetail(engine::Node* sender);
    void OnClickCountMinus(engine::Node* sender);
    void OnClickCountPlus(engine::Node* sender);
    void OnClickCountMax(engine::Node* sender);
    void OnClickOpenBox(engine::Node* sender);

    // What n boxes of the current level hold, drawn: 1001 gold and 1002 gems first (even at 0), then
    // the weapon copies in the order they were first drawn. The state it reads is the player's before
    // the summon.
    static ShopItemList DrawBoxes(int boxes);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    // Plays the count buttons' sound, stores the count and repaints.
    void CountChanged();
    void ApplyMaxCount();
    void StartPendingLevelUp();
    engine::Routine LevelUpDisplay(int level);
};
