// The scripted player's goals chapter: the tutorial's progress, the day's attendance, a stage reward, the
// daily quests and missions, one potential upgrade and one artifact summon, each printed as the player
// sees it. A lobby button the run's stages have not opened yet is left alone.
#include <fmt/format.h>

#include <string>

#include "app/AutoPlayer.h"
#include "app/AutoPlayerLook.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/PotentialTable.h"
#include "frame/UIPanelMainFore.h"
#include "platform/engine/Settings.h"
#include "progression/UIPanelMainPotential.h"
#include "progression/UIPanelMainPotentialSummon.h"
#include "progression/UIPanelMission.h"
#include "progression/UIPanelMissionContent.h"
#include "progression/UIPanelRollbook.h"
#include "progression/UIPanelStageReward.h"
#include "progression/UIPanelStageRewardContent.h"
#include "progression/UIPanelTutorial.h"
#include "progression/UISlotWeapon.h"

namespace {

using namespace autoplay;

// Turns a tutorial step into the words printed in the log. The switch has no default, so a
// compiler that warns about unhandled enumerators can point out a newly added step that has no
// name here.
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
    // Reached only by a value that matches no case above, so the log line still gets a valid
    // string.
    return "?";
}

}  // namespace

// Runs as a coroutine that starts from the lobby. Tap and WaitFor report trouble through m_failed,
// so the flag is checked after them: going on would read screens that may not have come up. Each
// section closes what it opened, because the next one taps a lobby or front bar button.
engine::Routine AutoPlayer::PlayGoals() {
    // A player with no stored progress reads as 0, the same value the battle-start remark below
    // tests for.
    const int progress = engine::StoredSettings::Global().GetInt(UIPanelTutorial::kProgressKey, 0);
    Print(fmt::format("tutorial: progress {}, step {}{}", progress,
                      StepName(UIPanelTutorial::RunningTutorial()),
                      progress == 0 && !GetWorld().HasScene("GamePlay")
                          ? " (its battle start waits for a battle scene in this build)"
                          : ""));

    // A notice of the tutorial is read and passed.
    if (UIPanelTutorial* tutorial = UIPanelTutorial::Instance(); tutorial && Shown(tutorial->m_popup[2])) {
        Print(fmt::format("tutorial notice ({}): {}", StepName(tutorial->isRunningTutorial()),
                          Text(tutorial->m_strPopupNoticeDesc)));
        co_await Tap(tutorial->m_btnPopupNext[2], "tutorial next");
        if (m_failed) co_return;
        // The setting is read again instead of reusing `progress`, which still holds the value
        // from before the notice was passed.
        Print(fmt::format("tutorial: progress {}",
                          engine::StoredSettings::Global().GetInt(UIPanelTutorial::kProgressKey, 0)));
    }

    // The day's attendance.
    if (Shown(Lobby()->m_btnRollbook)) {
        co_await Tap(Lobby()->m_btnRollbook, "attendance");
        if (m_failed) co_return;
        UIPanelRollbook* book = Screen<UIPanelRollbook>();
        // The index counts from zero and the log from one: index 3 is printed as "day 4" but
        // presses m_btnReward[3].
        const int day = UIPanelRollbook::DayIndex();
        Print(fmt::format("attendance: day {} {}, {}", day + 1,
                          UIPanelRollbook::isGetedReward() ? "waits" : "open", Text(book->m_strRefreshTime)));
        // True means today's reward has already been taken, so there is nothing to press and the
        // book is only closed.
        if (UIPanelRollbook::isGetedReward()) {
            Print("attendance: today's reward is taken");
        } else {
            co_await Tap(book->m_btnReward[static_cast<size_t>(day)], fmt::format("day {}", day + 1));
            if (m_failed) co_return;
            // ReceivedReady also asks CanClose, so the wait ends only once the received-items
            // screen accepts the close tap that follows.
            co_await WaitFor(&ReceivedReady, "the day's reward");
            if (m_failed) co_return;
            Print(ReceivedLine());
            co_await Tap(Screen<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
            if (m_failed) co_return;
            Print(fmt::format("attendance: {} rewards taken, {}", PlayerCounters::attendance.GetAt(1),
                              Text(book->m_strRefreshTime)));
        }
        co_await Tap(book->m_btnExit, "close attendance");
        if (m_failed) co_return;
    } else {
        Print("lobby: no attendance book yet");
    }

    // A potential upgrade, then one artifact summon. The artifact tab opens past stage 20 and its pieces come
    // from the battles there, further than one run's stamina carries the player: it is lent the stage while
    // on the potential tab, and given one summon's pieces.
    {
        // The enclosing braces set how long the lend lasts. A player at stage 5 is raised to 21
        // and put back to 5 at the closing brace, or at any co_return inside, since leaving a
        // coroutine destroys its locals. A player already at 25 is left alone and Lent() is false.
        // The destructor writes the earned stage back regardless, so progress made inside this
        // block would be lost.
        const LentStage lend(UIPanelMainPotential::kLastLockedStage + 1);
        if (lend.Lent()) Print("artifacts: the player is lent stage 21 and one summon's pieces");
        // Tops the pieces up to one summon's price instead of adding to them: a player with fewer
        // ends at exactly the price, one with more keeps the count. LentStage restores only the
        // stage, so these pieces are not taken back.
        if (PlayerCounters::GetArtifactPieces() < UIPanelMainPotential::kSinglePrice)
            PlayerCounters::SetArtifactPieces(UIPanelMainPotential::kSinglePrice);

        // One potential upgrade through the roulette.
        co_await Tap(FrontTab(2), "tab Potential");
        if (m_failed) co_return;
        UIPanelMainPotential* potential = Screen<UIPanelMainPotential>();
        // A tap that went through does not prove that the panel came up, and everything below
        // reads its labels, so the chapter fails here with the screen on top printed.
        if (!potential || !Shown(potential->GetNode())) {
            PrintScreenOnTop();
            Fail("the potential tab did not open");
            co_return;
        }
        Print(fmt::format("potential: {} | next upgrade {} | gold {}", Text(potential->m_strTotalLv),
                          Text(potential->m_strCostOfUpgrade), PlayerCounters::GetGold()));
        if (Shown(potential->m_btnUpgrade) && GameDefine::Define::isButtonEnable(potential->m_btnUpgrade)) {
            co_await Tap(potential->m_btnUpgrade, "upgrade potential");
            if (m_failed) co_return;
            // The result labels are read only once the result's close control is shown.
            co_await WaitFor([potential] { return Shown(potential->m_objectResultCloseTab); },
                             "the roulette");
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
        co_await Tap(potential->GetTabButtonOfArtifact(), "artifacts tab");
        if (m_failed) co_return;
        Print(fmt::format("artifacts: pieces {} | essence {} | {} artifacts",
                          Text(potential->m_strArtifactPiece), Text(potential->m_strArtifactEssence),
                          potential->artifactCells.size()));
        // Relies on the top-up above, which guarantees the price of one summon.
        co_await Tap(potential->GetButtonOfSummonArtifactx01(), "summon an artifact");
        if (m_failed) co_return;
        // The panel is looked up once, before the wait. The condition tests the pointer too, so a
        // panel that was not found leaves the wait unmet instead of being dereferenced, and past
        // the m_failed check `reveal` is not null.
        auto* reveal = Screen<UIPanelMainPotentialSummon>();
        co_await WaitFor([reveal] { return reveal && Shown(reveal->m_objCloseTab); }, "the artifact reveal");
        if (m_failed) co_return;
        const UISlotWeapon* slot = reveal->m_slotSingle;
        // A reveal without a slot prints artifact 0 and "-". The pieces come from the potential
        // screen's own label, so the line shows what that screen displays after the summon.
        Print(fmt::format("artifact obtained: {} {} | pieces left {}", slot ? slot->GetWeaponId() : 0,
                          slot ? Text(slot->m_strLv) : "-", Text(potential->m_strArtifactPiece)));
        co_await Tap(reveal->m_objCloseTab, "close the reveal");
        if (m_failed) co_return;
        // The artifact tab is left while the lend still holds, as the earned stage may be too low
        // for it.
        co_await Tap(potential->GetTabButtonOfPotential(), "potentials tab");
        if (m_failed) co_return;
    }
    // The lend has ended by now, so the lobby is entered with the earned stage.
    co_await Tap(FrontTab(1), "tab Lobby");
    if (m_failed) co_return;

    // The first stage reward that can be claimed.
    if (!Shown(Lobby()->m_btnStageReward)) {
        // This one button stands for the missions as well, so without it the chapter ends here and
        // skips the closing front bar line.
        Print("lobby: no stage rewards or missions yet");
        co_return;
    }
    co_await Tap(Lobby()->m_btnStageReward, "stage rewards");
    if (m_failed) co_return;
    UIPanelStageReward* rewards = Screen<UIPanelStageReward>();
    UIPanelStageRewardContent* claimable = nullptr;
    // The loop visits every row, but the `!claimable` test keeps the first match.
    for (UIPanelStageRewardContent* row : rewards->rows)
        if (!claimable && Shown(row->m_btnGet) && GameDefine::Define::isButtonEnable(row->m_btnGet))
            claimable = row;
    if (claimable) {
        co_await Tap(claimable->m_btnGet, "claim the reward of stage " + Text(claimable->m_strNo));
        if (m_failed) co_return;
        co_await WaitFor(&ReceivedReady, "the stage reward");
        if (m_failed) co_return;
        Print(ReceivedLine());
        co_await Tap(Screen<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
        if (m_failed) co_return;
    } else {
        Print("stage rewards: none to claim");
    }
    co_await Tap(rewards->m_btnExit, "close stage rewards");
    if (m_failed) co_return;

    // Both tabs of the missions screen, each with its first reward waiting taken.
    co_await Tap(Lobby()->m_btnMission, "missions");
    if (m_failed) co_return;
    UIPanelMission* missions = Screen<UIPanelMission>();
    // Both values are fixed before the first pass, so switching tabs inside the loop cannot change
    // them. A screen that opens on tab 1 is visited as 1, then 0. The subtraction works only for
    // two tabs numbered 0 and 1.
    for (int tab : {missions->tabIndex, 1 - missions->tabIndex}) {
        const char* name = tab == 0 ? "daily quests" : "missions";
        // The first pass is already on its tab and taps nothing.
        if (tab != missions->tabIndex) {
            co_await Tap(missions->m_btnTabs[static_cast<size_t>(tab)]->GetNode(),
                         std::string(name) + " tab");
            if (m_failed) co_return;
        }
        // The list scrolls to its first row with a reward waiting.
        co_await engine::WaitSeconds{UIPanelMission::kScrollDelaySeconds * 2};
        const auto& rows = tab == 0 ? missions->dailyCells : missions->missionCells;
        int shown = 0;
        UIPanelMissionContent* ready = nullptr;
        for (UIPanelMissionContent* row : rows) {
            shown += Shown(row->GetNode());
            if (!ready && row->isGetEnable()) ready = row;
        }
        // The refresh countdown is printed for the daily quests alone, and the first row only when
        // the list has one.
        Print(fmt::format("{} tab: {} rows shown{}{}", name, shown,
                          tab == 0 ? " | " + Text(missions->m_strRefreshDailyQuest) : std::string(),
                          !rows.empty()
                              ? " | first: " + Text(rows[0]->m_strName) + " " + Text(rows[0]->m_strProgress)
                              : std::string()));
        // With nothing to take, the loop moves on to the other tab, or ends after the second.
        if (!ready) continue;
        // Taken before the tap so the line after it can print differences: 40 gems before and 65
        // after give "gems +25". No received-items screen is awaited here; the counters are read
        // as soon as the tap returns.
        const int gems = PlayerCounters::GetGems(), stones = PlayerCounters::GetSummonStones();
        const int64_t gold = PlayerCounters::GetGold();
        Print(fmt::format("{}: {} | {} | {}", tab == 0 ? "daily quest" : "mission", Text(ready->m_strName),
                          Text(ready->m_strReward), Text(ready->m_strProgress)));
        co_await Tap(ready->m_btnGet, "get");
        if (m_failed) co_return;
        // A row without the taken mark prints its progress label instead.
        Print(fmt::format("taken: gems +{}, stones +{}, gold +{} | {}", PlayerCounters::GetGems() - gems,
                          PlayerCounters::GetSummonStones() - stones, PlayerCounters::GetGold() - gold,
                          Shown(ready->m_checked) ? "taken mark" : Text(ready->m_strProgress)));
    }
    co_await Tap(missions->m_btnExit, "close missions");
    if (m_failed) co_return;
    // Printed last, so the bar is read after all the rewards and spending of this chapter.
    PrintFrontBar();
}
