/*
 * Drives two lists, daily quests and missions, of which only the selected tab's is filled on a
 * repaint. RepaintWindow switches the pages and calls BuildList, which refills the rows and notes
 * the first claimable one as a pending scroll. StartScroll uses up that pending index once the
 * panel is active, so Show calls it again after the base class has made the panel visible. The
 * countdown and the tab marks are refreshed by a timer that lives between OnEnable and OnDisable.
 */
#include "progression/UIPanelMission.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/World.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/ScrollViewPosition.h"
#include "frame/ToggleButton.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelMissionContent.h"

// The selected tab is copied, but the row lists and the pending scroll are not: the new screen has
// to build its own rows.
UIPanelMission::UIPanelMission(const UIPanelMission& o)
    : UIPanelBasic(o),
      m_btnTabs(o.m_btnTabs),
      m_obType(o.m_obType),
      m_noticDailyQuest(o.m_noticDailyQuest),
      m_noticMission(o.m_noticMission),
      m_strRefreshDailyQuest(o.m_strRefreshDailyQuest),
      m_obContentDaily(o.m_obContentDaily),
      m_obContentMission(o.m_obContentMission),
      m_scrollViewOfDaily(o.m_scrollViewOfDaily),
      m_scrollViewOfMission(o.m_scrollViewOfMission),
      m_gridDaily(o.m_gridDaily),
      m_gridMission(o.m_gridMission),
      tabIndex(o.tabIndex) {}

void UIPanelMission::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMission>();
    for (ToggleButton* tab : m_btnTabs)
        if (tab)
            GameDefine::Define::AddPressEventListener(tab->GetNode(),
                                                      [self](engine::Node* button, bool pressed) {
                                                          if (UIPanelMission* screen = self.Get())
                                                              screen->OnPressTab(button, pressed);
                                                      });
}

void UIPanelMission::OnEnable() {
    InvokeRepeating([this] { UpdateRefreshDailyQuest(); }, 0, 1);
}

void UIPanelMission::OnDisable() {
    // Each enable starts a new repeating call, so the old one has to end here or they would add
    // up.
    CancelAllInvokes();
}

void UIPanelMission::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (ToggleButton*& tab : m_btnTabs) RemapComponent(map, tab);
    for (engine::Node*& page : m_obType) map.RemapInPlace(page);
    map.RemapInPlace(m_noticDailyQuest);
    map.RemapInPlace(m_noticMission);
    RemapComponent(map, m_strRefreshDailyQuest);
    RemapComponent(map, m_obContentDaily);
    RemapComponent(map, m_obContentMission);
    RemapComponent(map, m_scrollViewOfDaily);
    RemapComponent(map, m_scrollViewOfMission);
    RemapComponent(map, m_gridDaily);
    RemapComponent(map, m_gridMission);
}

void UIPanelMission::Show() {
    ToggleButton::Initialize(m_btnTabs, tabIndex);
    // On a hidden panel the scroll requested in here stays pending. On a visible one it starts at
    // once and clears the index, so the second StartScroll below does nothing.
    RepaintWindow();
    UIPanelBasic::Show();
    // A hidden screen runs no routine: the scroll of a first opening starts once it is shown.
    StartScroll();
}

void UIPanelMission::StartScroll() {
    if (m_scrollIndex < 0 || !m_scrollKeeper || !GetNode()->ActiveInHierarchy()) return;
    StartRoutine(ScrollLater(m_scrollKeeper, m_scrollIndex));
    // Cleared so that one repaint leads to one scroll. The early return above leaves the index in
    // place for a later call.
    m_scrollIndex = -1;
}

void UIPanelMission::RepaintWindow() {
    for (size_t i = 0; i < m_obType.size(); ++i)
        growth::SetShown(m_obType[i], static_cast<int>(i) == tabIndex);
    BuildList(tabIndex == 0);
}

// The row count is fixed when the list is first built; later calls only refill the existing rows.
void UIPanelMission::BuildList(bool daily) {
    std::vector<int> ids;
    if (daily)
        for (const IntValueRecord& row : DailyQuestTable::GetInstance().Rows()) ids.push_back(row.Id);
    else
        ids = MissionBook::GetInstance().missionIds();
    std::vector<UIPanelMissionContent*>& cells = daily ? dailyCells : missionCells;
    UIPanelMissionContent* first = daily ? m_obContentDaily : m_obContentMission;
    widgets::Grid* grid = daily ? m_gridDaily : m_gridMission;
    ScrollViewPosition* keeper = daily ? m_scrollViewOfDaily : m_scrollViewOfMission;
    if (!first || !grid) return;

    // Runs before the fill loop, which works on cells and would have nothing to fill on the first
    // opening.
    if (cells.empty()) growth::BuildRows(cells, first, grid->GetNode(), ids.size());
    int claimable = -1;
    for (size_t i = 0; i < cells.size() && i < ids.size(); ++i) {
        if (daily)
            cells[i]->InitializeWithDailyQuest(ids[i]);
        else
            cells[i]->InitializeWithMission(ids[i]);
        // Asked after the row is initialized, as the answer depends on its content. Only the first
        // hit counts: with rewards waiting in rows 3 and 5, the index stays 3.
        if (claimable < 0 && cells[i]->isGetEnable()) claimable = static_cast<int>(i);
    }
    grid->Reposition();
    if (keeper) keeper->Initialize(static_cast<int>(cells.size()));
    m_scrollKeeper = keeper;
    // Overwrites a scroll still pending from an earlier repaint, even with -1, so a stale row is
    // never scrolled to.
    m_scrollIndex = claimable;
    StartScroll();
}

// The keeper and row are passed in, so a tab change during the wait cannot redirect this scroll to
// the other list. The handle is taken before the wait because the list may be destroyed in the
// meantime.
engine::Routine UIPanelMission::ScrollLater(ScrollViewPosition* keeper, int index) {
    auto handle = keeper->HandleAs<ScrollViewPosition>();
    co_await engine::WaitSeconds{kScrollDelaySeconds};
    if (ScrollViewPosition* k = handle.Get()) k->SetPositionScrollView(index);
}

void UIPanelMission::OnPressTab(engine::Node* button, bool pressed) {
    if (!pressed) return;
    for (size_t i = 0; i < m_btnTabs.size(); ++i) {
        if (!m_btnTabs[i] || m_btnTabs[i]->GetNode() != button) continue;
        // Pressing the open tab again does nothing, so the list is neither refilled nor scrolled.
        if (static_cast<int>(i) == tabIndex) return;
        PlaySound("Button_Menu");
        tabIndex = static_cast<int>(i);
        RepaintWindow();
        return;
    }
}

// Both marks are updated whichever tab is open, since they also have to announce rewards in the
// list that is not shown.
void UIPanelMission::UpdateRefreshDailyQuest() {
    growth::SetText(m_strRefreshDailyQuest, engine::Format("{0} {1}", widgets::LocalText::GetText("Text017"),
                                                           growth::TimeToDailyReset()));
    growth::SetShown(m_noticDailyQuest, DailyQuestTable::GetInstance().HasClaimableQuest());
    growth::SetShown(m_noticMission, MissionBook::GetInstance().HasClaimableMission());
}
