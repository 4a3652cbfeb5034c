#pragma once
// The attendance book "PanelRollbook": a cycle of nine days with one reward each, of which the player takes
// one per calendar day, in order. A missed day only makes the next reward wait; after day 9 the cycle starts
// again at day 1. The last claim's moment and the number of claims live in PlayerCounters::attendance.
#include <array>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelRollbook : public UIPanelBasic {
    TZ_COMPONENT(UIPanelRollbook)
  public:
    static constexpr int kDays = 9;
    static constexpr int kSummonDay = 8;
    // The weapon box kind the last day opens.
    static constexpr int kSummonKind = 1;

    // ---- screen data (labels may be missing for some days) ----
    std::array<engine::Node*, kDays> m_btnReward{};
    std::array<engine::Node*, kDays> m_obDisable{};
    std::array<widgets::Label*, kDays> m_strDays{};
    std::array<widgets::Label*, kDays> m_strRewardCount{};
    std::array<engine::Node*, kDays> m_obCheck{};
    widgets::Label* m_strRefreshTime = nullptr;

    void Show() override;
    void UpdateWindow() override;
    void RepaintWindow() override {}
    void OnClickReward(engine::Node* clicked);
    void ClaimDay(int index);
    void UpdateRefreshTime();

    // Today's reward was taken: the last claim lies on the current game day.
    static bool isGetedReward();
    // Claims so far mod 9.
    static int DayIndex();
    // The item id the received-items screen lists for a day: 1003 stones, 1002 gems, 1001 gold; 0 for the
    // summon day.
    static int RewardItemOf(int index);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};
