#pragma once
// The loading screen "PanelLoading": blocks touches while a request or a save runs. After an optional delay
// of real time (during which it is invisible but already blocks) it shows its indicator on a 70 % black
// background; the saving-data line blinks, 0.5 s drawn and 0.5 s not. It counts real time, so a paused
// game does not stop it.
#include <vector>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelLoading : public UIPanelBasic {
    TZ_COMPONENT(UIPanelLoading)
  public:
    static constexpr float kBackgroundAlpha = 0.7f;
    static constexpr float kBlinkSeconds = 0.5f;

    // ---- screen data ----
    std::vector<engine::Node*> m_obLoadingBar;
    widgets::Sprite* m_background = nullptr;
    widgets::Label* m_strSavingData = nullptr;

    UIPanelLoading() = default;
    UIPanelLoading(const UIPanelLoading& o) = default;

    using UIPanelBasic::Show;
    void Show(float delay);
    void EnableSavingDataWindow();
    float RemainingDelay() const { return m_delay; }
    bool IndicatorShown() const;

  protected:
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void ShowIndicator(bool shown);
    float m_delay = 0;
    float m_blinkTimer = 0;
};
