#pragma once
// The popup "PanelStamina" that refills stamina: up to three refills a day for gems (100, 200, then 300
// gems, 25 stamina each) and up to five for rewarded videos (5 stamina each), none once stamina is 99
// or more, and the time left until the daily counters reset. Labels and buttons are set when it is
// shown; every refill closes it.
#include <string>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelStamina : public UIPanelBasic {
    TZ_COMPONENT(UIPanelStamina)
  public:
    static constexpr int kGemRefills = 3;
    static constexpr int kVideoRefills = 5;
    static constexpr int kGemRefillStamina = 25;
    static constexpr int kVideoRefillStamina = 5;
    // Refills are refused from this much stamina on.
    static constexpr int kRefusedFrom = 99;

    // ---- screen data ----
    engine::Node* m_btnBuyOfGem = nullptr;
    engine::Node* m_btnBuyOfVideo = nullptr;
    widgets::Label* m_strRefreshTime = nullptr;
    widgets::Label* m_strRemainCountOfGem = nullptr;
    widgets::Label* m_strRemainCountOfVideo = nullptr;
    widgets::Label* m_strCostOfGemCount = nullptr;

    UIPanelStamina() = default;
    UIPanelStamina(const UIPanelStamina& o) = default;

    // The gem price of the next refill after `refills` today; 0 when none is left.
    static int GemPrice(int refills);

    void Show() override;
    void UpdateWindow() override;
    void UpdateRefreshTime();
    void onClickBuyOfGem(engine::Node* sender);
    void onClickBuyOfVideo(engine::Node* sender);
    void onVideoSuccess();
    void onVideoFailure(const std::string& message);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
};
