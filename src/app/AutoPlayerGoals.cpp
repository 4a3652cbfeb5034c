// The scripted player's goals chapter: the tutorial's progress, the day's attendance, a stage reward, a
// daily quest or mission, and one potential upgrade, each printed as the player sees it.
#include <fmt/format.h>

#include <string>

#include "app/AutoPlayer.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/PotentialTable.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/Label.h"
#include "scenes/GameBasic.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "ui/frame/ToggleButton.h"
#include "ui/frame/UIPanelMainFore.h"
#include "ui/frame/UIPanelMainLobby.h"
#include "ui/progression/UIPanelMainPotential.h"
#include "ui/progression/UIPanelMission.h"
#include "ui/progression/UIPanelMissionContent.h"
#include "ui/progression/UIPanelRollbook.h"
#include "ui/progression/UIPanelStageReward.h"
#include "ui/progression/UIPanelStageRewardContent.h"
#include "ui/progression/UIPanelTutorial.h"

namespace {

std::string Text(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

bool Visible(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

template <class T>
T* Find() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<T*>(scene->FindPanel(GameBasic::PanelNameOf<T>())) : nullptr;
}

UIPanelMainLobby* LobbyScreen() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")) : nullptr;
}

engine::Node* FrontTab(int index) {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ToggleButton* tab = fore ? fore->GetTabs(index) : nullptr;
    return tab ? tab->GetNode() : nullptr;
}

bool ReceivedReady() {
    auto* received = Find<UIPanelMainShopGetItems>();
    return received && Visible(received->GetNode()) && received->CanClose();
}

std::string ReceivedLine() {
    std::string items;
    if (auto* received = Find<UIPanelMainShopGetItems>())
        for (const auto& [id, count] : received->PageItems())
            items += fmt::format("{}{} x{}", items.empty() ? "" : ", ", id, count);
    return "received: " + (items.empty() ? std::string("nothing") : items);
}

const char* StepName(TutorialStep step) {
    switch (step) {
        case TutorialStep::None:
            return "none";
        case TutorialStep::BattleStart:
            return "battle start";
        case TutorialStep::ReadyStart:
            return "ready screen";
        case TutorialStep::Potential:
            return "potential";
        case TutorialStep::WeaponBox:
            return "weapon box";
        case TutorialStep::Attendance:
            return "attendance";
        case TutorialStep::Mission:
            return "missions";
        case TutorialStep::DailyShop:
            return "daily shop";
        case TutorialStep::QuickBattle:
            return "quick battle";
        case TutorialStep::Artifact:
            return "artifact";
        case TutorialStep::End:
            return "end";
    }
    return "?";
}

}  // namespace

engine::Routine AutoPlayer::PlayGoals() {
    const int progress = engine::StoredSettings::Global().GetInt(UIPanelTutorial::kProgressKey, 0);
    Print(fmt::format("tutorial: progress {}, step {}{}", progress,
                      StepName(UIPanelTutorial::RunningTutorial()),
                      progress == 0 && !GetWorld().HasScene("GamePlay")
                          ? " (its battle start waits for a battle scene in this build)"
                          : ""));

    // A notice of the tutorial is read and passed.
    if (UIPanelTutorial* tutorial = UIPanelTutorial::Instance(); tutorial && Visible(tutorial->m_popup[2])) {
        Print(fmt::format("tutorial notice ({}): {}", StepName(tutorial->isRunningTutorial()),
                          Text(tutorial->m_strPopupNoticeDesc)));
        co_await Tap(tutorial->m_btnPopupNext[2], "tutorial next");
        if (m_failed) co_return;
        Print(fmt::format("tutorial: progress {}",
                          engine::StoredSettings::Global().GetInt(UIPanelTutorial::kProgressKey, 0)));
    }

    // The day's attendance.
    co_await Tap(LobbyScreen() ? LobbyScreen()->m_btnRollbook : nullptr, "attendance");
    if (m_failed) co_return;
    UIPanelRollbook* book = Find<UIPanelRollbook>();
    const int day = UIPanelRollbook::DayIndex();
    Print(fmt::format("attendance: day {} {}, {}", day + 1,
                      UIPanelRollbook::isGetedReward() ? "waits" : "open", Text(book->m_strRefreshTime)));
    if (UIPanelRollbook::isGetedReward()) {
        Print("attendance: today's reward is taken");
    } else {
        co_await Tap(book->m_btnReward[static_cast<size_t>(day)], fmt::format("day {}", day + 1));
        if (m_failed) co_return;
        co_await WaitFor(&ReceivedReady, "the day's reward");
        if (m_failed) co_return;
        Print(ReceivedLine());
        co_await Tap(Find<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
        if (m_failed) co_return;
        Print(fmt::format("attendance: {} rewards taken, {}", PlayerCounters::attendance.GetAt(1),
                          Text(book->m_strRefreshTime)));
    }
    co_await Tap(book->m_btnExit, "close attendance");
    if (m_failed) co_return;

    // The first stage reward that can be claimed.
    co_await Tap(LobbyScreen() ? LobbyScreen()->m_btnStageReward : nullptr, "stage rewards");
    if (m_failed) co_return;
    UIPanelStageReward* rewards = Find<UIPanelStageReward>();
    UIPanelStageRewardContent* claimable = nullptr;
    for (UIPanelStageRewardContent* row : rewards->rows)
        if (!claimable && Visible(row->m_btnGet) && GameDefine::Define::isButtonEnable(row->m_btnGet))
            claimable = row;
    if (claimable) {
        co_await Tap(claimable->m_btnGet, "claim the reward of stage " + Text(claimable->m_strNo));
        if (m_failed) co_return;
        co_await WaitFor(&ReceivedReady, "the stage reward");
        if (m_failed) co_return;
        Print(ReceivedLine());
        co_await Tap(Find<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
        if (m_failed) co_return;
    } else {
        Print("stage rewards: none to claim");
    }
    co_await Tap(rewards->m_btnExit, "close stage rewards");
    if (m_failed) co_return;

    // A daily quest, else a mission, with its reward waiting.
    co_await Tap(LobbyScreen() ? LobbyScreen()->m_btnMission : nullptr, "missions");
    if (m_failed) co_return;
    UIPanelMission* missions = Find<UIPanelMission>();
    for (int tab = 0; tab < 2; ++tab) {
        if (tab != missions->tabIndex) {
            co_await Tap(missions->m_btnTabs[static_cast<size_t>(tab)]->GetNode(),
                         tab == 0 ? "daily quests" : "missions tab");
            if (m_failed) co_return;
        }
        // The list scrolls to its first row with a reward waiting.
        co_await engine::WaitSeconds{UIPanelMission::kScrollDelaySeconds * 2};
        const auto& rows = tab == 0 ? missions->dailyCells : missions->missionCells;
        UIPanelMissionContent* ready = nullptr;
        for (UIPanelMissionContent* row : rows)
            if (!ready && row->isGetEnable()) ready = row;
        if (!ready) continue;
        const int gems = PlayerCounters::GetGems(), stones = PlayerCounters::GetSummonStones();
        const int64_t gold = PlayerCounters::GetGold();
        Print(fmt::format("{}: {} | {} | {}", tab == 0 ? "daily quest" : "mission", Text(ready->m_strName),
                          Text(ready->m_strReward), Text(ready->m_strProgress)));
        co_await Tap(ready->m_btnGet, "get");
        if (m_failed) co_return;
        Print(fmt::format("taken: gems +{}, stones +{}, gold +{} | {}", PlayerCounters::GetGems() - gems,
                          PlayerCounters::GetSummonStones() - stones, PlayerCounters::GetGold() - gold,
                          Visible(ready->m_checked) ? "taken mark" : Text(ready->m_strProgress)));
        break;
    }
    co_await Tap(missions->m_btnExit, "close missions");
    if (m_failed) co_return;

    // One potential upgrade through the roulette.
    co_await Tap(FrontTab(2), "tab Potential");
    if (m_failed) co_return;
    UIPanelMainPotential* potential = Find<UIPanelMainPotential>();
    Print(fmt::format("potential: {} | next upgrade {} | gold {}", Text(potential->m_strTotalLv),
                      Text(potential->m_strCostOfUpgrade), PlayerCounters::GetGold()));
    if (Visible(potential->m_btnUpgrade) && GameDefine::Define::isButtonEnable(potential->m_btnUpgrade)) {
        co_await Tap(potential->m_btnUpgrade, "upgrade potential");
        if (m_failed) co_return;
        co_await WaitFor([potential] { return Visible(potential->m_objectResultCloseTab); }, "the roulette");
        if (m_failed) co_return;
        Print(fmt::format("potential raised: {} to level {} ({} -> {}) | {}",
                          Text(potential->m_strResultName), Text(potential->m_strResultLv),
                          Text(potential->m_strResultPointPrev), Text(potential->m_strResultPointNext),
                          Text(potential->m_strTotalLv)));
        co_await Tap(potential->m_btnExitResult, "close the result");
        if (m_failed) co_return;
    } else {
        Print("potential: too little gold for an upgrade");
    }
    co_await Tap(FrontTab(1), "tab Lobby");
    if (m_failed) co_return;
    PrintFrontBar();
}
