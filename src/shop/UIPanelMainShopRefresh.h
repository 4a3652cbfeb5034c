#pragma once
// The refresh pop-up of the shop: new contents for the six daily slots before the daily reset, three
// times a day for 50, 100 and 200 gems and three times a day for a rewarded video.
#include <array>
#include <string>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelMainShopRefresh : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainShopRefresh)
  public:
    static constexpr int kDailyLimit = 3;

    // ---- layout ----
    widgets::Label* m_strTitle = nullptr;
    std::array<widgets::Label*, 2> m_strRemainCount{};  // [0] for gems, [1] for videos
    widgets::Label* m_strCostOfGem = nullptr;
    engine::Node* m_btnRefreshOfGem = nullptr;
    engine::Node* m_btnRefreshOfVideo = nullptr;

    UIPanelMainShopRefresh() = default;
    UIPanelMainShopRefresh(const UIPanelMainShopRefresh& o) = default;

    void Show() override;
    // 50, 100, then 200 gems by the gem refreshes made today.
    static int GetRefreshGemCost();
    void OnRefreshVideoSuccess();
    void OnRefreshVideoFailed(const std::string& message);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void OnClickRefreshOfGem(engine::Node* sender);
    void OnClickRefreshOfVideo(engine::Node* sender);
    void Refresh();
};
