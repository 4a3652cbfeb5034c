/*
 * Sells a refresh of the daily shop slots through two buttons, each with its own counter in
 * PlayerCounters::shopRefreshCounts. The gem path pays, counts and saves within the click, while
 * the video path pauses the game and waits for one of two callbacks, counting only on success.
 * Both end in Refresh, which makes the offers, reports quest progress and closes the pop-up. The
 * texts are written only in Show, so they are worked out again at the next opening.
 */
#include "shop/UIPanelMainShopRefresh.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/DailyQuestTable.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"
#include "shop/AdvertManager.h"
#include "shop/UIPanelMainShop.h"

namespace {

constexpr int kRefreshQuest = 1308;
constexpr size_t kGemSlot = 0;
constexpr size_t kVideoSlot = 1;

// Remaining is the limit minus the refreshes made: after one refresh the text ends in "2/3". The 3
// after the slash is part of the format string and doesn't follow kDailyLimit.
std::string RemainText(size_t slot) {
    return engine::Format(
        "{0} {1}/3", widgets::LocalText::GetText("RemainCount"),
        UIPanelMainShopRefresh::kDailyLimit - PlayerCounters::shopRefreshCounts.GetAt(slot));
}

}  // namespace

void UIPanelMainShopRefresh::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    RemapComponent(map, m_strTitle);
    for (widgets::Label*& label : m_strRemainCount) RemapComponent(map, label);
    RemapComponent(map, m_strCostOfGem);
    map.RemapInPlace(m_btnRefreshOfGem);
    map.RemapInPlace(m_btnRefreshOfVideo);
}

void UIPanelMainShopRefresh::OnCreate() {
    UIPanelBasic::OnCreate();
    // The click handlers hold a handle instead of this, and do nothing when it no longer yields
    // the pop-up.
    auto self = HandleAs<UIPanelMainShopRefresh>();
    GameDefine::Define::AddClickEventListener(m_btnRefreshOfGem, [self](engine::Node* s) {
        if (auto* popup = self.Get()) popup->OnClickRefreshOfGem(s);
    });
    GameDefine::Define::AddClickEventListener(m_btnRefreshOfVideo, [self](engine::Node* s) {
        if (auto* popup = self.Get()) popup->OnClickRefreshOfVideo(s);
    });
}

int UIPanelMainShopRefresh::GetRefreshGemCost() {
    // The count of refreshes already made picks the price of the next one: 0 gives 50, 1 gives
    // 100, 2 or more gives 200.
    const int made = PlayerCounters::shopRefreshCounts.GetAt(kGemSlot);
    return made <= 0 ? 50 : made == 1 ? 100 : 200;
}

void UIPanelMainShopRefresh::Show() {
    if (m_strTitle)
        m_strTitle->SetText(engine::Format("{0} {1}", widgets::LocalText::GetText("Shop"),
                                           widgets::LocalText::GetText("Text017")));
    if (m_strRemainCount[0]) m_strRemainCount[0]->SetText(RemainText(kGemSlot));
    if (m_strRemainCount[1]) m_strRemainCount[1]->SetText(RemainText(kVideoSlot));
    if (m_strCostOfGem) m_strCostOfGem->SetText(engine::Format("#b {0}", GetRefreshGemCost()));
    UIPanelBasic::Show();
}

void UIPanelMainShopRefresh::OnClickRefreshOfGem(engine::Node* sender) {
    // With a limit of 3, counts 0 to 2 pass and 3 returns before anything is charged.
    if (PlayerCounters::shopRefreshCounts.GetAt(kGemSlot) > kDailyLimit - 1) return;
    // Read before the counter goes up, since a higher count would give the price of the following
    // refresh.
    const int cost = GetRefreshGemCost();
    if (PlayerCounters::GetGems() < cost) return;
    PlaySound("Button00");
    PlayerCounters::SetGems(PlayerValues::AddGemsClamped(-cost));
    PlayerCounters::shopRefreshCounts.SetAt(kGemSlot, PlayerCounters::shopRefreshCounts.GetAt(kGemSlot) + 1);
    SaveDataManager::GetInstance().SaveFields({"E8", "A1"});
    Refresh();
}

void UIPanelMainShopRefresh::OnClickRefreshOfVideo(engine::Node* sender) {
    if (PlayerCounters::shopRefreshCounts.GetAt(kVideoSlot) > kDailyLimit - 1) return;
    PlaySound("Button00");
    if (GameDefine::Define* define = GameDefine::Define::get())
        define->SendGoogleAnalyticsEvent("VizeDorizir", "Video", "ShopRefresh");
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->SetGamePause(true, 1);
        scene->ShowLoadingBar(true, 0);
    }
    // The answer arrives through a callback, so the pop-up is looked up again through the handle
    // at that time.
    auto self = HandleAs<UIPanelMainShopRefresh>();
    AdsManager::ShowAdsVideo(
        [self] {
            if (auto* popup = self.Get()) popup->OnRefreshVideoSuccess();
        },
        [self](const std::string& message) {
            if (auto* popup = self.Get()) popup->OnRefreshVideoFailed(message);
        });
}

void UIPanelMainShopRefresh::OnRefreshVideoSuccess() {
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->SetGamePause(false, 1);
        scene->ShowLoadingBar(false, 0);
    }
    // Counted here and not at the click, so a failed video uses up none of the day's refreshes.
    PlayerCounters::shopRefreshCounts.SetAt(kVideoSlot,
                                            PlayerCounters::shopRefreshCounts.GetAt(kVideoSlot) + 1);
    SaveDataManager::GetInstance().SaveField("E8");
    Refresh();
}

void UIPanelMainShopRefresh::OnRefreshVideoFailed(const std::string& message) {
    if (GameBasic* scene = GameBasic::Instance()) {
        // Undoes the pause and loading bar set at the click; the pop-up stays open with its count
        // unchanged.
        scene->SetGamePause(false, 1);
        scene->ShowLoadingBar(false, 0);
        scene->ShowNoticeMessagebox(message);
    }
}

void UIPanelMainShopRefresh::Refresh() {
    // The offers are generated before the shop panel sets up its daily items, so that it doesn't
    // show the old ones.
    PlayerValues::GenerateDailyOffers();
    DailyQuestTable::GetInstance().AddQuestProgress(kRefreshQuest, 1, true);
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* shop = scene->GetPanel<UIPanelMainShop>()) shop->InitializeDailyItems();
    OnOut(false);
}
