/*
 * Refills stamina for gems or for a watched video. Two slots of the saved refill counters hold how
 * many refills of either kind were used, and the shown numbers, the price and the button states
 * derive from them. Both click handlers test the limits again before they act; the gem refill is
 * then paid and granted at once, while the video refill is granted when the success callback
 * arrives. A repeating call keeps the reset time current between repaints.
 */
#include "progression/UIPanelStamina.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"
#include "progression/GrowthUi.h"
#include "progression/RewardVideo.h"

namespace {

constexpr int kGemSlot = 0;
constexpr int kVideoSlot = 1;

int Refills(int slot) {
    return PlayerCounters::staminaRefillCounts.GetAt(slot);
}

}  // namespace

// Refills 1 gives 100 * 2 = 200. The 0 outside the range doesn't mean a free refill, so a caller
// has to test the count too.
int UIPanelStamina::GemPrice(int refills) {
    return refills >= 0 && refills < kGemRefills ? 100 * (refills + 1) : 0;
}

void UIPanelStamina::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelStamina>();
    GameDefine::Define::AddClickEventListener(m_btnBuyOfGem, [self](engine::Node* sender) {
        if (UIPanelStamina* popup = self.Get()) popup->onClickBuyOfGem(sender);
    });
    GameDefine::Define::AddClickEventListener(m_btnBuyOfVideo, [self](engine::Node* sender) {
        if (UIPanelStamina* popup = self.Get()) popup->onClickBuyOfVideo(sender);
    });
    if (m_strRefreshTime) m_strRefreshTime->SetText("");
}

void UIPanelStamina::OnEnable() {
    InvokeRepeating([this] { UpdateRefreshTime(); }, 0, 1);
}

void UIPanelStamina::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    map.RemapInPlace(m_btnBuyOfGem);
    map.RemapInPlace(m_btnBuyOfVideo);
    for (widgets::Label** label :
         {&m_strRefreshTime, &m_strRemainCountOfGem, &m_strRemainCountOfVideo, &m_strCostOfGemCount})
        RemapComponent(map, *label);
}

void UIPanelStamina::Show() {
    UIPanelBasic::Show();
    UpdateWindow();
}

void UIPanelStamina::UpdateWindow() {
    const int gemsLeft = kGemRefills - Refills(kGemSlot);
    const int videosLeft = kVideoRefills - Refills(kVideoSlot);
    const int price = GemPrice(Refills(kGemSlot));
    const int stamina = PlayerCounters::GetStamina();
    // The totals 3 and 5 are written into these texts and must change together with kGemRefills
    // and kVideoRefills.
    if (m_strRemainCountOfGem) m_strRemainCountOfGem->SetText(engine::Format("{0}/3", gemsLeft));
    if (m_strRemainCountOfVideo) m_strRemainCountOfVideo->SetText(engine::Format("{0}/5", videosLeft));
    if (m_strCostOfGemCount) m_strCostOfGemCount->SetText(engine::Format("#b {0}", price));
    // After the third refill the price is 0, which the gem test would pass, so gemsLeft has to be
    // tested on its own.
    GameDefine::Define::SetButtonEnable(
        m_btnBuyOfGem, gemsLeft > 0 && PlayerCounters::GetGems() >= price && stamina < kRefusedFrom, true);
    GameDefine::Define::SetButtonEnable(m_btnBuyOfVideo, videosLeft > 0 && stamina < kRefusedFrom, true);
}

void UIPanelStamina::UpdateRefreshTime() {
    if (!m_strRefreshTime) return;
    m_strRefreshTime->SetText(
        engine::Format("{0} {1}", widgets::LocalText::GetText("Text017"), growth::TimeToDailyReset()));
}

void UIPanelStamina::onClickBuyOfGem(engine::Node* sender) {
    const int refills = Refills(kGemSlot);
    const int price = GemPrice(refills);
    // Tested on current values, since gems and stamina may have changed after the buttons were
    // painted.
    if (refills > kGemRefills - 1 || PlayerCounters::GetGems() < price ||
        PlayerCounters::GetStamina() > kRefusedFrom - 1)
        return;
    PlaySound("Button00");
    // The price was worked out before the count goes up, so the first refill costs 100 and not
    // 200.
    PlayerCounters::staminaRefillCounts.SetAt(kGemSlot, refills + 1);
    PlayerCounters::SetGems(PlayerValues::AddGemsClamped(-price));
    SaveDataManager::GetInstance().SaveFields({"E9", "A1"});
    BalanceFormulas::AddStamina(kGemRefillStamina);
    OnOut(false);
}

void UIPanelStamina::onClickBuyOfVideo(engine::Node* sender) {
    if (Refills(kVideoSlot) > kVideoRefills - 1 || PlayerCounters::GetStamina() > kRefusedFrom - 1) return;
    PlaySound("Button00");
    auto self = HandleAs<UIPanelStamina>();
    progression::PlayRewardedVideo(
        "Stamina",
        [self] {
            if (UIPanelStamina* popup = self.Get()) popup->onVideoSuccess();
        },
        [self](const std::string& message) {
            if (UIPanelStamina* popup = self.Get()) popup->onVideoFailure(message);
        });
}

void UIPanelStamina::onVideoSuccess() {
    // The count is read again here because the video runs between the click and this call.
    PlayerCounters::staminaRefillCounts.SetAt(kVideoSlot, Refills(kVideoSlot) + 1);
    SaveDataManager::GetInstance().SaveField("E9");
    BalanceFormulas::AddStamina(kVideoRefillStamina);
    OnOut(false);
}

void UIPanelStamina::onVideoFailure(const std::string& message) {
    // Nothing is counted or closed, so the player can try again from the same popup.
    if (GameBasic* scene = GameBasic::Instance()) scene->ShowNoticeMessagebox(message);
}
