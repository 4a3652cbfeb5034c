/*
 * Shows what a quick battle would give at the current stage progress and pays it out for stamina
 * or for a video. Show stores the stamina price, fills the labels and sets both buttons from the
 * claim counters. The stamina path finishes within the click, while the video path pays only when
 * its success callback arrives. Both raise their own counter, save it, call GrantRewards and close
 * the popup. GrantRewards uses the same three formulas as the labels, so shown and paid amounts
 * agree as long as the stage progress has not changed in between.
 */
#include "progression/UIPanelQuickBattle.h"

#include <cmath>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"
#include "shop/ShopItems.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "frame/UIPanelMainLobby.h"
#include "progression/GrowthUi.h"
#include "progression/RewardVideo.h"

namespace {

using growth::SetText;

// These index quickBattleCounts, so video and stamina claims are counted apart and use up separate
// limits.
constexpr int kVideoSlot = 0;
constexpr int kStaminaSlot = 1;

int Claims(int slot) {
    return PlayerCounters::quickBattleCounts.GetAt(slot);
}

}  // namespace

// Single precision with ties to even, as the reward table was made.
int UIPanelQuickBattle::StonesOf(int stage) {
    // The formulas run on the stage before the highest unlocked one. For stage 21, x is 20 and the
    // result is 6 + 24.7 = 30.7, rounded to 31 stones.
    const float x = static_cast<float>(stage - 1);
    return static_cast<int>(std::nearbyint(x * 0.3f + 24.7f));
}

int UIPanelQuickBattle::GoldOf(int stage) {
    const float x = static_cast<float>(stage - 1);
    // For stage 21 this is 297 + 20 + 285.1 = 602.1, so 602 gold. Regrouping the products can
    // change the single-precision rounding and so shift a result that lies close to a half.
    return static_cast<int>(std::nearbyint(x * 14.85f + x * 0.05f * x + 285.1f));
}

int UIPanelQuickBattle::PiecesOf(int stage) {
    if (stage <= kPiecesAfterStage) return 0;
    const double x = stage - 1;
    // Here adding 0.5 and cutting off the fraction does the rounding, so halves go up, unlike in
    // the two formulas above. For stage 21 the sum is 0.2 - 0.46 + 8.2955 + 12.56535 + 0.5 =
    // 21.10085, which gives 21 pieces.
    return static_cast<int>(0.000025 * x * x * x - 0.00115 * x * x + 0.414775 * x + 12.56535 + 0.5);
}

// The widget pointers are listed by hand. A new one has to be added here and in OnCloned, or a
// copy would start with null for it. The stamina price is left out on purpose of the list and
// keeps its default.
UIPanelQuickBattle::UIPanelQuickBattle(const UIPanelQuickBattle& o)
    : UIPanelBasic(o),
      m_obType(o.m_obType),
      m_btnVideoStart(o.m_btnVideoStart),
      m_btnStaminaStart(o.m_btnStaminaStart),
      m_strBestStage(o.m_strBestStage),
      m_strSummonStone(o.m_strSummonStone),
      m_strSummonStone02(o.m_strSummonStone02),
      m_strCoin(o.m_strCoin),
      m_strCoin02(o.m_strCoin02),
      m_strArtifactPiece(o.m_strArtifactPiece),
      m_strCostOfStamina(o.m_strCostOfStamina),
      m_strRemainCountOfVideo(o.m_strRemainCountOfVideo),
      m_strRemainCountOfStamina(o.m_strRemainCountOfStamina) {}

void UIPanelQuickBattle::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelQuickBattle>();
    GameDefine::Define::AddClickEventListener(m_btnVideoStart, [self](engine::Node* sender) {
        if (UIPanelQuickBattle* popup = self.Get()) popup->onClickVideoStart(sender);
    });
    GameDefine::Define::AddClickEventListener(m_btnStaminaStart, [self](engine::Node* sender) {
        if (UIPanelQuickBattle* popup = self.Get()) popup->onClickStaminaStart(sender);
    });
}

void UIPanelQuickBattle::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& node : m_obType) map.RemapInPlace(node);
    map.RemapInPlace(m_btnVideoStart);
    map.RemapInPlace(m_btnStaminaStart);
    for (widgets::Label** label :
         {&m_strBestStage, &m_strSummonStone, &m_strSummonStone02, &m_strCoin, &m_strCoin02,
          &m_strArtifactPiece, &m_strCostOfStamina, &m_strRemainCountOfVideo, &m_strRemainCountOfStamina})
        RemapComponent(map, *label);
}

void UIPanelQuickBattle::Show(int cost) {
    const int s = PlayerCounters::GetStageProgress();
    // Exactly one of the two layouts is active. Stone and gold labels exist once per layout, which
    // is why the loops below fill both sets without asking which is visible.
    const bool withoutPieces = s <= kPiecesAfterStage;
    if (m_obType[0]) m_obType[0]->SetActive(withoutPieces);
    if (m_obType[1]) m_obType[1]->SetActive(!withoutPieces);
    // The click handler charges this stored price, so the player pays what the popup displayed.
    staminaCost.SetValue(cost);
    using widgets::LocalText;
    // The highest unlocked stage has not been beaten yet, so the best stage shown is one lower:
    // progress 21 shows 20.
    SetText(m_strBestStage, engine::Format(LocalText::GetText("Text043"), s - 1));
    for (widgets::Label* label : {m_strSummonStone, m_strSummonStone02})
        SetText(label, engine::Format("x{0}", StonesOf(s)));
    for (widgets::Label* label : {m_strCoin, m_strCoin02}) SetText(label, engine::Format("x{0}", GoldOf(s)));
    SetText(m_strArtifactPiece, engine::Format("x{0}", PiecesOf(s)));
    SetText(m_strCostOfStamina, engine::Format("#c {0}", cost));
    const std::string remain = LocalText::GetText("RemainCount");
    const int limit = StaticTables::QuickBattleLimit.GetValue();
    SetText(m_strRemainCountOfVideo, engine::Format("{0}: {1}/1", remain, kVideoClaims - Claims(kVideoSlot)));
    SetText(m_strRemainCountOfStamina, engine::Format("{0}: {1}/5", remain, limit - Claims(kStaminaSlot)));
    GameDefine::Define::SetButtonEnable(m_btnVideoStart, Claims(kVideoSlot) <= 0, true);
    GameDefine::Define::SetButtonEnable(
        m_btnStaminaStart, Claims(kStaminaSlot) < limit && PlayerCounters::GetStamina() >= cost, true);
    UIPanelBasic::Show();
}

void UIPanelQuickBattle::onClickStaminaStart(engine::Node* sender) {
    const int cost = staminaCost.GetValue();
    // The conditions are tested again because stamina or the claim count may have changed since
    // Show set the button.
    if (Claims(kStaminaSlot) >= StaticTables::QuickBattleLimit.GetValue() ||
        PlayerCounters::GetStamina() < cost)
        return;
    GameBasic* scene = GameBasic::Instance();
    auto* lobby = scene ? dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")) : nullptr;
    if (!lobby) return;  // the lobby charges the stamina; without it nothing is paid, so nothing is given
    PlaySound("Button00");
    // The claim is counted and saved before stamina is charged and rewards are given, so a stop in
    // between can cost a claim but cannot give an extra one.
    PlayerCounters::quickBattleCounts.SetAt(kStaminaSlot, Claims(kStaminaSlot) + 1);
    SaveDataManager::GetInstance().SaveField("F7");
    lobby->GenerateStaminaUsed(cost);
    GrantRewards();
    OnOut(false);
}

void UIPanelQuickBattle::onClickVideoStart(engine::Node* sender) {
    if (Claims(kVideoSlot) > 0) return;
    PlaySound("Button00");
    // The popup may be gone by the time the video ends. The handle then yields null and neither
    // callback does anything.
    auto self = HandleAs<UIPanelQuickBattle>();
    progression::PlayRewardedVideo(
        "QuickBattle",
        [self] {
            if (UIPanelQuickBattle* popup = self.Get()) popup->onVideoSuccess();
        },
        [self](const std::string& message) {
            if (UIPanelQuickBattle* popup = self.Get()) popup->onVideoFailure(message);
        });
}

void UIPanelQuickBattle::onVideoSuccess() {
    // The claim is counted here and not at the click, so a failed video leaves the daily claim
    // unused.
    PlayerCounters::quickBattleCounts.SetAt(kVideoSlot, Claims(kVideoSlot) + 1);
    SaveDataManager::GetInstance().SaveField("F7");
    GrantRewards();
    OnOut(false);
}

void UIPanelQuickBattle::onVideoFailure(const std::string& message) {
    if (GameBasic* scene = GameBasic::Instance()) scene->ShowNoticeMessagebox(message);
}

void UIPanelQuickBattle::GrantRewards() {
    PlaySound("TakeItem00");
    // The progress is read once, so the listed items and the amounts added come from the same
    // stage.
    const int s = PlayerCounters::GetStageProgress();
    ShopItemList items = {{1003, StonesOf(s)}, {1001, GoldOf(s)}};
    // Quick-battle gold takes no gold bonus.
    PlayerCounters::SetGold(PlayerValues::AddClamped(GoldOf(s)));
    PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(StonesOf(s)));
    SaveDataManager& save = SaveDataManager::GetInstance();
    save.SaveFields({"A0", "A2"});
    // Below the piece threshold the amount is 0, and then the received list gets no empty entry
    // and the piece counter is not written.
    if (const int pieces = PiecesOf(s); pieces > 0) {
        items.emplace_back(1007, pieces);
        PlayerCounters::SetArtifactPieces(PlayerValues::AddArtifactPiecesClamped(pieces));
        save.SaveField("A4");
    }
    // Everything is already paid and saved here, so a missing scene or panel skips only the
    // display.
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* received = scene->GetPanel<UIPanelMainShopGetItems>()) received->ShowWithProducts(items);
}
