/*
 * Runs the nine-day reward cycle from two saved values: attendance slot 0 holds the time of the
 * last claim and slot 1 the number of claims. Show writes the day and amount labels, and
 * UpdateWindow derives each day's look from those two values. A click is matched to its day and
 * passed to ClaimDay, which advances both values, saves them, pays the reward and redraws. While
 * the panel is enabled, a repeating call keeps the countdown text current.
 */
#include "progression/UIPanelRollbook.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "progression/GrowthUi.h"

namespace {

constexpr int kStoneItem = 1003;
constexpr int kGemItem = 1002;
constexpr int kGoldItem = 1001;

}  // namespace

void UIPanelRollbook::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelRollbook>();
    for (engine::Node* button : m_btnReward)
        GameDefine::Define::AddClickEventListener(button, [self](engine::Node* clicked) {
            if (UIPanelRollbook* book = self.Get()) book->OnClickReward(clicked);
        });
}

void UIPanelRollbook::OnEnable() {
    // The callback holds a raw this, so OnDisable has to cancel it; otherwise it could keep
    // running on a closed panel.
    InvokeRepeating([this] { UpdateRefreshTime(); }, 0, 1);
}

void UIPanelRollbook::OnDisable() {
    CancelAllInvokes();
}

void UIPanelRollbook::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (int i = 0; i < kDays; ++i) {
        const size_t k = static_cast<size_t>(i);
        map.RemapInPlace(m_btnReward[k]);
        map.RemapInPlace(m_obDisable[k]);
        map.RemapInPlace(m_obCheck[k]);
        RemapComponent(map, m_strDays[k]);
        RemapComponent(map, m_strRewardCount[k]);
    }
    RemapComponent(map, m_strRefreshTime);
}

bool UIPanelRollbook::isGetedReward() {
    const int64_t lastClaim = PlayerCounters::attendance.GetAt(0);
    // A stored 0 means that nothing was ever claimed, so it must not be read as a date.
    return lastClaim != 0 && !GameDefine::Define::IsLaterDayOfCurrentTime(lastClaim);
}

int UIPanelRollbook::DayIndex() {
    const int64_t claims = PlayerCounters::attendance.GetAt(1);
    // Adding kDays before the second remainder keeps the index in 0 to 8 even for a negative
    // count: 10 claims give 1, and -1 would give 8.
    return static_cast<int>(((claims % kDays) + kDays) % kDays);
}

int UIPanelRollbook::RewardItemOf(int index) {
    // This test has to come first, because index 8 would otherwise fall into the three-item
    // rotation as 8 % 3 = 2, which is gold.
    if (index == kSummonDay) return 0;
    static constexpr int kItems[3] = {kStoneItem, kGemItem, kGoldItem};
    return kItems[index % 3];
}

void UIPanelRollbook::Show() {
    for (int a = 0; a < kDays; ++a) {
        const size_t k = static_cast<size_t>(a);
        growth::SetText(m_strDays[k], engine::Format("{0}{1}", a + 1, widgets::LocalText::GetText("Day")));
        growth::SetText(m_strRewardCount[k],
                        engine::Format("x {0}", BalanceFormulas::GetAttendanceReward(a)));
    }
    UpdateWindow();
    UIPanelBasic::Show();
}

void UIPanelRollbook::UpdateWindow() {
    const int a = DayIndex();
    const bool taken = isGetedReward();
    for (int i = 0; i < kDays; ++i) {
        const size_t k = static_cast<size_t>(i);
        growth::SetShown(m_obCheck[k], i < a);
        // After a claim the index already points at the next day, which stays covered until the
        // date changes. With three claims, the last one today, days 1 to 3 are checked and day 4
        // is covered. After the ninth claim the index is 0, so no day is checked and all are
        // covered until the next day.
        growth::SetShown(m_obDisable[k], i > a || (i == a && taken));
    }
}

void UIPanelRollbook::OnClickReward(engine::Node* clicked) {
    for (int i = 0; i < kDays; ++i) {
        // The null test matters because an unset button slot is null too and would match a null
        // sender.
        if (!clicked || m_btnReward[static_cast<size_t>(i)] != clicked) continue;
        PlaySound("Button00");
        ClaimDay(i);
        return;
    }
}

void UIPanelRollbook::ClaimDay(int index) {
    // Only the current day can be claimed, and only once per day; clicks on other days end here
    // without a message.
    if (isGetedReward() || index != DayIndex()) return;
    const int amount = BalanceFormulas::GetAttendanceReward(index);
    SaveDataManager& save = SaveDataManager::GetInstance();
    // The claim is stored before the reward, so a stop between the two never pays twice.
    PlayerCounters::attendance.SetAt(0, GameDefine::Define::GetCurrentTime().ToBinary());
    // The count itself keeps growing; only DayIndex wraps it into the cycle.
    PlayerCounters::attendance.SetAt(1, PlayerCounters::attendance.GetAt(1) + 1);
    save.SaveField("F0");
    // The summon day hands its reward over to the summon tables, so it leaves before the currency
    // switch and the received-items list.
    if (index == kSummonDay) {
        WeaponSummonTables::GetInstance().BuildSummonReward(kSummonKind);
        UpdateWindow();
        UpdateRefreshTime();
        return;
    }
    const int item = RewardItemOf(index);
    switch (item) {
        case kStoneItem:
            PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(amount));
            save.SaveField("A2");
            break;
        case kGemItem:
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(amount));
            save.SaveField("A1");
            break;
        default:
            PlayerCounters::SetGold(PlayerValues::AddClamped(PlayerValues::ApplyGoldBonus(amount)));
            save.SaveField("A0");
            break;
    }
    growth::ShowReceivedItems({{item, amount}});
    UpdateWindow();
    UpdateRefreshTime();
}

void UIPanelRollbook::UpdateRefreshTime() {
    // All zeros mean that a reward is waiting now; the countdown runs only after today's claim.
    const std::string left = isGetedReward() ? growth::TimeToDailyReset() : std::string("00:00:00");
    growth::SetText(m_strRefreshTime, widgets::LocalText::Format("Text031", left));
}
