#pragma once
// The lobby's potential tab "PanelMainPotential". Tab 0: twelve permanent stat bonuses; one upgrade costs
// gold by the total potential level and raises one potential below its maximum, picked at random. The pick
// and the gold are saved at the press; the roulette that follows only shows it, with clicks blocked, and a
// popup shows the old and new bonus. Tab 1 (from stage 21): one cell per artifact, the piece and essence
// counters and the summons of 1 (30 pieces) and 10 (300 pieces).
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/UIPanelBasic.h"

class ScrollViewPosition;
class ToggleButton;
class UIPanelMainPotentialContent;
namespace widgets {
class Grid;
class Label;
class Sprite;
}  // namespace widgets

class UIPanelMainPotential : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainPotential)
  public:
    static constexpr int kPotentials = 12;
    static constexpr int kFlashes = 10;
    static constexpr float kFlashSeconds = 0.06f;
    static constexpr float kBlinkSeconds = 0.3f;
    static constexpr int kLastLockedStage = 20;
    static constexpr int kSinglePrice = 30;
    static constexpr int kTenPrice = 300;
    static constexpr int kFirstArtifact = 5600;
    // Decimals of each potential's bonus text; 1 decimal reads as a percentage.
    static constexpr std::array<int, kPotentials> potentialFormats = {1, 2, 2, 1, 0, 0, 1, 1, 1, 1, 1, 1};

    // ---- screen data ----
    std::array<ToggleButton*, 2> m_btnTabs01{};
    std::array<engine::Node*, 2> m_viewType{};
    std::array<engine::Node*, 2> m_tabType{};
    engine::Node* m_btnUpgrade = nullptr;
    engine::Node* m_btnMaxLv = nullptr;
    std::array<engine::Node*, kPotentials> m_btnPotential{};
    widgets::Label* m_strTotalLv = nullptr;
    widgets::Label* m_strCostOfUpgrade = nullptr;
    std::array<widgets::Label*, kPotentials> m_strPotentialLv{};
    std::array<widgets::Label*, kPotentials> m_strPotentialPoint{};
    engine::Node* m_randomFocus = nullptr;
    engine::Node* m_panelOfResult = nullptr;
    engine::Node* m_objectResultCloseTab = nullptr;
    engine::Node* m_btnExitResult = nullptr;
    widgets::Label* m_strResultLv = nullptr;
    widgets::Label* m_strResultName = nullptr;
    widgets::Label* m_strResultPointPrev = nullptr;
    widgets::Label* m_strResultPointNext = nullptr;
    widgets::Sprite* m_indexOfResult = nullptr;
    engine::Node* m_btnArtifactSummonx01 = nullptr;
    engine::Node* m_btnArtifactSummonx10 = nullptr;
    UIPanelMainPotentialContent* m_obContentOfArtifact = nullptr;
    widgets::Grid* m_gridOfArtifact = nullptr;
    widgets::Label* m_strArtifactPiece = nullptr;
    widgets::Label* m_strArtifactEssence = nullptr;
    engine::Node* m_noticArtifact = nullptr;
    ScrollViewPosition* m_scrollViewPosition = nullptr;

    // ---- state ----
    // Shared by every instance and kept while the game runs.
    static inline int tabIndex = 0;
    int lastUpgradedIndex = 0;
    std::vector<UIPanelMainPotentialContent*> artifactCells;
    std::vector<UIPanelMainPotentialContent*> artifactCellPool;

    UIPanelMainPotential() = default;
    // A copy points at its own widgets and starts without cells.
    UIPanelMainPotential(const UIPanelMainPotential& o);

    bool isRunningUpgrade() const { return m_isRunningUpgrade; }

    void Show() override;
    void UpdateWindow() override;
    void RepaintWindow() override;
    void UpdateLabel();
    void OnPressTab(engine::Node* button, bool pressed);
    void OnClickUpgrade(engine::Node* sender);
    void OnClickExitResult(engine::Node* sender);
    void OnClickSummonArtifact1(engine::Node* sender) { SummonArtifacts(kSinglePrice, 1); }
    void OnClickSummonArtifact10(engine::Node* sender) { SummonArtifacts(kTenPrice, 10); }

    // ---- read by the tutorial ----
    engine::Node* GetTabButtonOfPotential() const;
    engine::Node* GetTabButtonOfArtifact() const;
    UIPanelMainPotentialContent* GetArtifactContent(int position) const;
    engine::Node* GetButtonOfSummonArtifactx01() const { return m_btnArtifactSummonx01; }
    engine::Node* GetButtonUpgrade() const { return m_btnUpgrade; }

    // "+1.5%" for one decimal, "+12" or "+0.25" otherwise.
    static std::string FormatPotentialValue(int index, double value);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void UpdatePotentialView();
    void UpdateArtifactView();
    void SummonArtifacts(int price, int count);
    void BlockClicks(bool block);
    engine::Routine UpgradeRoulette(int result);
    engine::Routine ShowUpgradeResult();
    engine::Routine ScrollToActionableArtifact();

    bool m_isRunningUpgrade = false;
};
