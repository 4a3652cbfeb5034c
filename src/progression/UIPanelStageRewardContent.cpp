/*
 * Draws one stage reward row and pays it on a click. Initialize stores the row's position in idnr,
 * reads the reward from StageTable and the claim flag from PlayerCounters, and tells the caller
 * whether the row can be claimed now. onClickGet works from idnr, repeats those checks, stores the
 * claim, pays by reward type, shows the received items and calls Initialize again to redraw the
 * row.
 */
#include "progression/UIPanelStageRewardContent.h"

#include <map>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/StageTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "progression/GrowthUi.h"

namespace {

// Reward types up to this one are weapons, and the types above it are currencies. Both the display
// and the payout depend on this order.
constexpr int kLastWeaponType = 3;
constexpr int kStaminaType = 4;
constexpr int kGemType = 5;
constexpr int kStoneType = 6;

// The returned item id serves as the sprite name of the currency icon.
std::string CurrencyItem(int rtype) {
    switch (rtype) {
        case kStaminaType:
            return "1000";
        case kGemType:
            return "1002";
        case kStoneType:
            return "1003";
        default:
            return "";
    }
}

}  // namespace

void UIPanelStageRewardContent::OnCreate() {
    auto self = HandleAs<UIPanelStageRewardContent>();
    GameDefine::Define::AddClickEventListener(m_btnGet, [self](engine::Node* sender) {
        if (UIPanelStageRewardContent* row = self.Get()) row->onClickGet(sender);
    });
}

void UIPanelStageRewardContent::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(m_btnGet);
    map.RemapInPlace(m_checked);
    for (widgets::Label** label : {&m_strNo, &m_strCountOfCurrency, &m_strCountOfWeapon})
        RemapComponent(map, *label);
    for (widgets::Sprite** sprite : {&m_indexOfCurrency, &m_indexOfWeapon, &m_sprLine, &m_sprNoBack})
        RemapComponent(map, *sprite);
}

bool UIPanelStageRewardContent::Initialize(int position) {
    // The position is stored even when it is out of range. The row then stays as it was and
    // returns false, and onClickGet refuses the same index.
    idnr = position;
    const StageTable& table = StageTable::GetInstance();
    if (position < 0 || position >= table.GetStageRewardCount()) return false;
    const StageRewardRow& row = table.GetStageReward(position);
    const int rtype = row.GetRewardType();
    const bool currency = rtype > kLastWeaponType;
    // A row carries both icon sets and shows only one, so each call sets both; a refilled row
    // could otherwise keep the icon of its former type.
    if (m_indexOfCurrency) growth::SetShown(m_indexOfCurrency->GetNode(), currency);
    if (m_indexOfWeapon) growth::SetShown(m_indexOfWeapon->GetNode(), !currency);
    const std::string amount = engine::Format("x {0}", row.GetRewardCount());
    if (currency) {
        if (m_indexOfCurrency) m_indexOfCurrency->spriteName = CurrencyItem(rtype);
        growth::SetText(m_strCountOfCurrency, amount);
    } else {
        if (m_indexOfWeapon) m_indexOfWeapon->spriteName = "SummonBox_InfoWeapon" + std::to_string(rtype);
        growth::SetText(m_strCountOfWeapon, amount);
    }
    growth::SetText(m_strNo, std::to_string(row.GetStage()));
    // The comparison is strict because the progress names the highest unlocked stage, not a beaten
    // one. A reward for stage 10 opens when the progress reaches 11.
    const bool cleared = row.GetStage() < PlayerCounters::GetStageProgress();
    const std::string state = cleared ? "1" : "0";
    if (m_sprLine) m_sprLine->spriteName = "Reward_Line" + state;
    if (m_sprNoBack) m_sprNoBack->spriteName = "Reward_LvBack" + state;
    const bool claimed = PlayerCounters::stageRewardClaimed.GetAt(position) != 0;
    growth::SetShown(m_btnGet, !claimed);
    growth::SetShown(m_checked, claimed);
    if (!claimed) GameDefine::Define::SetButtonEnable(m_btnGet, cleared, true);
    // The popup uses this result to find the row it scrolls to.
    return cleared && !claimed;
}

void UIPanelStageRewardContent::onClickGet(engine::Node* sender) {
    const StageTable& table = StageTable::GetInstance();
    if (idnr < 0 || idnr >= table.GetStageRewardCount()) return;
    if (PlayerCounters::stageRewardClaimed.GetAt(idnr) > 0) return;
    const StageRewardRow& row = table.GetStageReward(idnr);
    // The button is disabled until the stage is cleared, and a tutorial copy may still reach it.
    if (row.GetStage() >= PlayerCounters::GetStageProgress()) return;
    const int rtype = row.GetRewardType();
    const int n = row.GetRewardCount();
    // The type is checked before the claim is stored, so a table row with an unknown type is
    // logged and stays unclaimed instead of being used up for nothing.
    if (rtype < 1 || rtype > kStoneType) {
        engine::LogError("stage reward {}: unknown reward type {}, not claimed", idnr, rtype);
        return;
    }
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Button00", false);
    SaveDataManager& save = SaveDataManager::GetInstance();
    // The claim is stored before the reward, so a stop between the two never pays twice.
    PlayerCounters::stageRewardClaimed.SetAt(idnr, 1);
    save.SaveField("F1");
    // The keys are item ids: fixed numbers for the currencies and the drawn weapon's own id for a
    // weapon reward.
    std::map<int, int64_t> received;
    switch (rtype) {
        case kStaminaType:
            BalanceFormulas::AddStamina(n);
            received[1000] = n;
            break;
        case kGemType:
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(n));
            save.SaveField("A1");
            received[1002] = n;
            break;
        case kStoneType:
            PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(n));
            save.SaveField("A2");
            received[1003] = n;
            break;
        // After the range check above, only the weapon types 1 to 3 get here.
        default: {
            const WeaponCatalog& catalog = WeaponCatalog::Instance();
            // The draw happens once, so all n copies are of the same weapon. A reward of 5 gives
            // five copies of one weapon, not five separate draws.
            const int weapon = catalog.GetRandomBaseWeapon(rtype);
            catalog.AddWeaponCopies(weapon, n);
            save.SaveFields({"E6", "E7"});
            received[weapon] = n;
            break;
        }
    }
    growth::ShowReceivedItems(received);
    // With the claim flag now set, this hides the get button and shows the check mark.
    Initialize(idnr);
}
