/*
 * Fills one row from either a daily quest or a mission and pays the reward when the get button is
 * pressed. The two Initialize methods store the id in idnr, and a click later picks its claim path
 * from that id alone, so a row has to be initialized before it can be clicked. Both claim paths
 * check the saved counters again instead of relying on the button state, add the reward and save
 * the fields. They end by initializing the row again, which redraws it from the new counters.
 */
#include "progression/UIPanelMissionContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "progression/GrowthUi.h"

namespace {

constexpr int kLoginQuest = 1300;
constexpr int kLoginMission = 1600;

}  // namespace

void UIPanelMissionContent::OnCreate() {
    // The listener keeps a handle instead of a raw this, so a click that arrives after the row is
    // gone gets null and does nothing.
    auto self = HandleAs<UIPanelMissionContent>();
    GameDefine::Define::AddClickEventListener(m_btnGet, [self](engine::Node* sender) {
        if (UIPanelMissionContent* row = self.Get()) row->OnClickGet(sender);
    });
}

void UIPanelMissionContent::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(m_btnGet);
    map.RemapInPlace(m_checked);
    RemapComponent(map, m_portrait);
    RemapComponent(map, m_progress);
    for (widgets::Label** label : {&m_strName, &m_strReward, &m_strProgress}) RemapComponent(map, *label);
}

// The stage formulas give a full amount that is divided by three before rounding. At stage
// progress 1, gold is (14.85 + 0.05 + 285.1) / 3 = 100 and stones are (0.33 + 19.67) / 3 = 6.67,
// rounded to 7.
int64_t UIPanelMissionContent::GetDailyRewardAmount(const IntValueRecord& row) {
    const double s = PlayerCounters::GetStageProgress();
    // The default rounding mode sends halves to the even neighbour.
    switch (row.rtype) {
        case 2:
            return static_cast<int64_t>(std::nearbyint((14.85 * s + 0.05 * s * s + 285.1) / 3));
        case 1:
            return static_cast<int64_t>(std::nearbyint((0.33 * s + 19.67) / 3));
        default:
            return row.GetRewardAmount();
    }
}

// Both tests are needed: a taken quest hides the button without touching its enabled state, so a
// hidden button may still count as enabled.
bool UIPanelMissionContent::isGetEnable() const {
    return growth::IsShown(m_btnGet) && GameDefine::Define::isButtonEnable(m_btnGet);
}

void UIPanelMissionContent::SetProgress(int progress, int target) {
    growth::SetText(m_strProgress, engine::Format("{0}/{1}", progress, target));
    // A target of 0 is met from the start.
    if (m_progress)
        m_progress->SetFillAmount(target > 0 ? static_cast<float>(progress) / static_cast<float>(target)
                                             : 1.0f);
}

void UIPanelMissionContent::InitializeWithDailyQuest(int id) {
    const IntValueRecord& row = DailyQuestTable::GetInstance().GetQuest(id);
    const int slot = DailyQuestTable::SlotOf(id);
    idnr = id;
    if (m_portrait) m_portrait->spriteName = std::to_string(id);
    growth::SetText(m_strName, widgets::LocalText::GetText("DailyQuest" + std::to_string(id)));
    // The clamp comes before the array access, as a negative type cast to size_t would turn into a
    // huge index.
    const size_t type = static_cast<size_t>(std::clamp(row.rtype, 0, 2));
    growth::SetText(m_strReward, engine::Format("{0} x {1}", rewardIcons[type], GetDailyRewardAmount(row)));
    const int count = row.GetCount();
    // The counter may run past the goal, so 7 of 5 is shown as 5/5. The inner max keeps the upper
    // bound at 0 or more, because std::clamp is undefined when its upper bound lies below the
    // lower one.
    const int progress = std::clamp(PlayerCounters::questProgress.GetAt(slot), 0, std::max(count, 0));
    SetProgress(progress, count);
    const bool taken = PlayerCounters::questClaimed.GetAt(slot) > 0;
    growth::SetShown(m_btnGet, !taken);
    growth::SetShown(m_checked, taken);
    if (!taken) GameDefine::Define::SetButtonEnable(m_btnGet, progress >= count, true);
}

void UIPanelMissionContent::InitializeWithMission(int id) {
    const MissionBook& book = MissionBook::GetInstance();
    const int i = id - MissionBook::kFirstMission;
    // The number of steps already claimed is also the zero-based index of the step to show next.
    const int step = PlayerCounters::missionClaimedSteps.GetAt(i);
    idnr = id;
    if (m_portrait) m_portrait->spriteName = std::to_string(id);
    growth::SetText(m_strName, widgets::LocalText::GetText("MissionName" + std::to_string(id)));
    growth::SetShown(m_checked, false);
    // With every step claimed there is no step left to look up, so this branch has to return
    // before GetMissionStep is called with an index past the end.
    if (step >= book.GetMissionStepCount(id)) {
        growth::SetShown(m_btnGet, false);
        if (m_progress) m_progress->SetFillAmount(1);
        growth::SetText(m_strProgress, "MAX");
        return;
    }
    const ValuePair& goal = book.GetMissionStep(id, step);
    const int target = goal.first.GetValue();
    growth::SetShown(m_btnGet, true);
    growth::SetText(m_strReward, engine::Format("#b x {0}", goal.second.GetValue()));
    // Claiming a step does not reset the counter. A mission with goals 10 and 30 and a counter of
    // 12 shows 10/10, and after the claim 12/30.
    const int progress = std::clamp(PlayerCounters::missionProgress.GetAt(i), 0, std::max(target, 0));
    SetProgress(progress, target);
    GameDefine::Define::SetButtonEnable(m_btnGet, progress >= target, true);
}

void UIPanelMissionContent::OnClickGet(engine::Node* sender) {
    // A missing GameDefine instance costs only the sound; the claim below still runs.
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Button01", false);
    if (MissionBook::IsMissionId(idnr))
        ClaimMission();
    else
        ClaimDailyQuest();
}

void UIPanelMissionContent::ClaimDailyQuest() {
    const IntValueRecord& row = DailyQuestTable::GetInstance().GetQuest(idnr);
    const int slot = DailyQuestTable::SlotOf(idnr);
    const int count = row.GetCount();
    if (PlayerCounters::questClaimed.GetAt(slot) > 0) return;
    // The same clamp as in the row's display, so a claim passes exactly when the button would have
    // been enabled. A count of 0 passes at once.
    if (std::clamp(PlayerCounters::questProgress.GetAt(slot), 0, std::max(count, 0)) < count) return;

    SaveDataManager& save = SaveDataManager::GetInstance();
    // The taken flag is stored first: a stop between the two writes may lose the reward, never pay it twice.
    PlayerCounters::questClaimed.SetAt(slot, 1);
    save.SaveField("F3");
    // The amount is worked out again at the moment of the claim, so it follows the current stage
    // progress even if the label was drawn at an earlier one.
    const int64_t amount = GetDailyRewardAmount(row);
    switch (row.rtype) {
        case 2:
            PlayerCounters::SetGold(PlayerValues::AddClamped(PlayerValues::ApplyGoldBonus(amount)));
            save.SaveField("A0");
            break;
        case 1:
            PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(static_cast<int>(amount)));
            save.SaveField("A2");
            break;
        default:
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(static_cast<int>(amount)));
            save.SaveField("A1");
            break;
    }
    PlayTakeEffect(std::clamp(row.rtype, 0, 2));
    // Taking the login quest is what moves the login mission forward, by one for each claim.
    if (idnr == kLoginQuest) MissionBook::GetInstance().AddMissionProgress(kLoginMission, 1, true);
    InitializeWithDailyQuest(idnr);
}

void UIPanelMissionContent::ClaimMission() {
    const MissionBook& book = MissionBook::GetInstance();
    const int i = idnr - MissionBook::kFirstMission;
    const int step = PlayerCounters::missionClaimedSteps.GetAt(i);
    if (step >= book.GetMissionStepCount(idnr)) return;
    const ValuePair& goal = book.GetMissionStep(idnr, step);
    // One click pays one step only. With goals 10 and 20 and a counter of 25, the first click pays
    // the first step, and the refreshed row keeps its button enabled for the second.
    if (PlayerCounters::missionProgress.GetAt(i) < goal.first.GetValue()) return;
    PlayerCounters::SetGems(PlayerValues::AddGemsClamped(goal.second.GetValue()));
    PlayTakeEffect(0);
    PlayerCounters::missionClaimedSteps.SetAt(i, step + 1);
    // The gems and the step count go into the same save call, after both have been changed in
    // memory.
    SaveDataManager::GetInstance().SaveFields({"A1", "F5"});
    InitializeWithMission(idnr);
}

void UIPanelMissionContent::PlayTakeEffect(int type) {
    growth::PlayFrontEffect(takeEffects[static_cast<size_t>(std::clamp(type, 0, 2))], m_btnGet);
}
