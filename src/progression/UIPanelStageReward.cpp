/*
 * Builds the reward rows on the first Show, refills them on each Show and scrolls to the first
 * claimable one. The rows do the work themselves and report back whether they can be claimed.
 */
#include "progression/UIPanelStageReward.h"

#include "core/tables/StageTable.h"
#include "platform/engine/World.h"
#include "platform/widgets/Grid.h"
#include "frame/ScrollViewPosition.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelStageRewardContent.h"

UIPanelStageReward::UIPanelStageReward(const UIPanelStageReward& o)
    : UIPanelBasic(o), m_scrollView(o.m_scrollView), m_grid(o.m_grid), m_obContent(o.m_obContent) {}

void UIPanelStageReward::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    RemapComponent(map, m_scrollView);
    RemapComponent(map, m_grid);
    RemapComponent(map, m_obContent);
}

void UIPanelStageReward::Show() {
    const int count = StageTable::GetInstance().GetStageRewardCount();
    if (rows.empty() && m_grid)
        growth::BuildRows(rows, m_obContent, m_grid->GetNode(), static_cast<size_t>(count));
    int claimable = -1;
    // Initialize has to stay on the left of the &&. With the order swapped, rows after the first
    // claimable one would be skipped and keep their old content.
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k]->Initialize(static_cast<int>(k)) && claimable < 0) claimable = static_cast<int>(k);
    if (m_scrollView) {
        m_scrollView->Initialize(static_cast<int>(rows.size()));
        if (claimable >= 0) m_scrollView->SetPositionScrollView(claimable);
    }
    if (m_grid) m_grid->Reposition();
    UIPanelBasic::Show();
}
