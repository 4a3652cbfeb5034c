#pragma once
// The pause screen of a wave: freezes the battle, lists the abilities taken with their levels, and offers
// resume, give up, the music and effect volumes (applied when the finger lifts) and power saving.
#include <vector>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Slider;
class Table;
}  // namespace widgets
class UISlotAbility;

class UIPanelPause : public UIPanelBasic {
    TZ_COMPONENT(UIPanelPause)
  public:
    engine::Node* m_btnResume = nullptr;
    engine::Node* m_btnHome = nullptr;
    widgets::Slider* m_sliderBGM = nullptr;
    widgets::Slider* m_sliderSFX = nullptr;
    engine::Node* m_btnPowerSave = nullptr;
    engine::Node* m_obPowerSaveChecker = nullptr;
    widgets::Table* m_table = nullptr;
    UISlotAbility* m_obContent = nullptr;
    // A button of the template with no use for the player; hidden whenever the screen shows.
    engine::Node* m_btnUnused = nullptr;

    int pendingVolume = 0;
    bool touchHeld = false;
    std::vector<UISlotAbility*> activeCells;
    std::vector<UISlotAbility*> pooledCells;

    UIPanelPause() = default;
    UIPanelPause(const UIPanelPause& o);

    void Show() override;
    // Every way out resumes the battle (the back key too), so the battle never stays at time scale 0.
    void OnOut(bool remove) override;
    void onClickResume();
    void onClickHome();
    void onClickPowerSave();
    void onProgressBGM();
    void onProgressSound();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;
};
