/*
 * Runs the shop tab: it fills the cells, keeps the daily countdown going and turns clicks into
 * purchases. Show hands most cells their click handler along with their content, while the gem
 * cells and the refresh button are wired once in OnCreate. A click is traced to its cell by node,
 * and the position in the group gives the product. The free item is granted here, gem packs go to
 * the purchase manager, and the other offers open a pop-up that receives the price shown in the
 * cell.
 */
#include "shop/UIPanelMainShop.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/PurchaseTable.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Panel.h"
#include "frame/GameBasic.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPanelMainShopBuyBox.h"
#include "shop/UIPanelMainShopBuyProduct.h"
#include "shop/UIPanelMainShopContent.h"
#include "shop/UIPanelMainShopRefresh.h"

namespace {

constexpr int kShopQuest = 1307;

}  // namespace

// Copies the pointers as they are, still aimed at the template's nodes; OnCloned then redirects
// them to the clone's own.
UIPanelMainShop::UIPanelMainShop(const UIPanelMainShop& o)
    : UIPanelBasic(o),
      m_btnRefreshDailyItem(o.m_btnRefreshDailyItem),
      m_strRefreshDailyItem(o.m_strRefreshDailyItem),
      m_contentDailyFree(o.m_contentDailyFree),
      m_contentDailyItems(o.m_contentDailyItems),
      m_contentWeaponSummon(o.m_contentWeaponSummon),
      m_contentBuyGem(o.m_contentBuyGem),
      m_contentBuyGold(o.m_contentBuyGold),
      m_lockDailyProduct(o.m_lockDailyProduct) {}

void UIPanelMainShop::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    map.RemapInPlace(m_btnRefreshDailyItem);
    map.RemapInPlace(m_lockDailyProduct);
    RemapComponent(map, m_strRefreshDailyItem);
    RemapComponent(map, m_contentDailyFree);
    // Cells are taken by reference, so the remapped pointer is written back into its vector.
    for (auto* group : {&m_contentDailyItems, &m_contentWeaponSummon, &m_contentBuyGem, &m_contentBuyGold})
        for (UIPanelMainShopContent*& cell : *group) RemapComponent(map, cell);
}

void UIPanelMainShop::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMainShop>();
    GameDefine::Define::AddClickEventListener(m_btnRefreshDailyItem, [self](engine::Node* sender) {
        if (UIPanelMainShop* shop = self.Get()) shop->OnClickRefreshDailyItem(sender);
    });
    // InitializeWithBuyGem takes only a product number and no handler, so these cells get their
    // listener here.
    for (UIPanelMainShopContent* cell : m_contentBuyGem)
        if (cell)
            GameDefine::Define::AddClickEventListener(cell->GetNode(), [self](engine::Node* clicked) {
                if (UIPanelMainShop* shop = self.Get()) shop->OnClickBuyGem(clicked);
            });
}

void UIPanelMainShop::OnEnable() {
    // The first call comes without delay, so the countdown is not blank for a second, and then it
    // repeats each second. The callback captures this directly, which relies on OnDisable
    // cancelling the timer.
    m_refreshTimer = InvokeRepeating([this] { UpdateRefreshDailyItem(); }, 0, 1);
}

void UIPanelMainShop::OnDisable() {
    CancelInvoke(m_refreshTimer);
}

// Returns the position of the clicked cell in its group, or -1 when the node belongs to none of
// them. Null cells are skipped but still count, so positions keep matching the product numbers.
int UIPanelMainShop::FindCell(std::span<UIPanelMainShopContent* const> group, const engine::Node* clicked) {
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i] && group[i]->GetNode() == clicked) return static_cast<int>(i);
    return -1;
}

// ---- filling ----

void UIPanelMainShop::Show() {
    InitializeDailyItems();
    auto self = HandleAs<UIPanelMainShop>();
    for (UIPanelMainShopContent* cell : m_contentBuyGold)
        if (cell)
            cell->InitializeWithBuyGold([self](engine::Node* clicked) {
                if (UIPanelMainShop* shop = self.Get()) shop->OnClickBuyGold(clicked);
            });
    // The lock shows only below the unlock stage and is worked out anew on each Show, so progress
    // made since the last visit takes effect.
    if (m_lockDailyProduct)
        m_lockDailyProduct->SetActive(PlayerCounters::GetStageProgress() < kDailyUnlockStage);
    // The base call comes last, when the cells and the lock are already up to date.
    UIPanelBasic::Show();
}

void UIPanelMainShop::InitializeDailyItems() {
    auto self = HandleAs<UIPanelMainShop>();
    if (m_contentDailyFree)
        m_contentDailyFree->InitializeWithDailyFree([self](engine::Node* clicked) {
            if (UIPanelMainShop* shop = self.Get()) shop->OnClickDailyFree(clicked);
        });
    // Stops at whichever limit is smaller, the cells present or the number of daily weapons.
    // OnClickDailyItem uses the same limit, so a cell that is not filled cannot be bought from.
    for (size_t i = 0; i < m_contentDailyItems.size() && i < kDailyWeaponCells; ++i)
        if (UIPanelMainShopContent* cell = m_contentDailyItems[i])
            cell->InitializeWithDailyWeapon([self](engine::Node* clicked) {
                if (UIPanelMainShop* shop = self.Get()) shop->OnClickDailyItem(clicked);
            });
    for (UIPanelMainShopContent* cell : m_contentWeaponSummon)
        if (cell)
            cell->InitializeWithWeaponSummon([self](engine::Node* clicked) {
                if (UIPanelMainShop* shop = self.Get()) shop->OnClickWeaponSummon(clicked);
            });
    for (size_t k = 0; k < m_contentBuyGem.size(); ++k)
        if (m_contentBuyGem[k])
            m_contentBuyGem[k]->InitializeWithBuyGem(kFirstGemProduct + static_cast<int>(k));
}

void UIPanelMainShop::UpdateRefreshDailyItem() {
    if (!m_strRefreshDailyItem) return;
    // Counts down from the stored time of the last daily reset.
    const int seconds = GameDefine::Define::GetRemainSecondOfToday(PlayerCounters::lastDailyReset);
    m_strRefreshDailyItem->SetText(engine::Format("{0} {1}", widgets::LocalText::GetText("Text017"),
                                                  GameDefine::Define::GetDeltaTimeToString(seconds, true)));
}

// ---- clicks ----

void UIPanelMainShop::OnClickRefreshDailyItem(engine::Node* sender) {
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* refresh = scene->GetPanel<UIPanelMainShopRefresh>()) refresh->Show();
}

// Grants the free item on the spot, with no pop-up: it raises and saves the balance, advances the
// quest, plays the effect and finally marks the offer as taken.
void UIPanelMainShop::OnClickDailyFree(engine::Node* sender) {
    UIPanelMainShopContent* cell = m_contentDailyFree;
    // A taken item returns before anything is granted, so repeated taps give nothing more.
    if (!cell || cell->GetBuyed() == 1) return;
    PlaySound("Button01");
    const int id = cell->GetItemId();
    const int n = cell->GetItemCount();
    SaveDataManager& save = SaveDataManager::GetInstance();
    if (id == UIPanelMainShopContent::kGold) {
        // The bonus is applied to the amount first, and AddClamped then gives the balance to
        // store. Gems take the same path without a bonus.
        PlayerCounters::SetGold(PlayerValues::AddClamped(PlayerValues::ApplyGoldBonus(n)));
        save.SaveField("A0");
    } else {
        PlayerCounters::SetGems(PlayerValues::AddGemsClamped(n));
        save.SaveField("A1");
    }
    DailyQuestTable::GetInstance().AddQuestProgress(kShopQuest, 1, true);
    if (GameBasic* scene = GameBasic::Instance(); scene && scene->panelFore) {
        engine::Node* root = scene->panelFore->GetNode();
        // The effect becomes a child of the front panel, so the cell's world position is converted
        // to that panel's local space; otherwise the effect would appear away from the cell.
        const engine::Vec3 at = root->InverseTransformPoint(cell->GetNode()->Position());
        scene->CreateGame2DEffectOnceObject(
            id == UIPanelMainShopContent::kGold ? "UIEffTakeGold" : "UIEffTakeGem", root, at, {1, 1, 1});
    }
    // Stores the offer with the id and count just granted, a price of zero and the taken mark.
    PlayerValues::WriteShopOffer("U01", id, n, 0, 0, 1);
    // This value is what the check at the top reads on the next tap, and the repaint then draws
    // the new state.
    cell->SetBuyed(1);
    cell->RepaintWindow();
}

void UIPanelMainShop::OnClickDailyItem(engine::Node* clicked) {
    // Taking the minimum matters because first() must not be asked for more elements than the span
    // has.
    const auto daily =
        std::span(m_contentDailyItems).first(std::min<size_t>(kDailyWeaponCells, m_contentDailyItems.size()));
    const int index = FindCell(daily, clicked);
    if (index < 0) return;
    UIPanelMainShopContent* cell = daily[static_cast<size_t>(index)];
    if (cell->GetBuyed() == 1) return;
    PlaySound("Button00");
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* popup = scene->GetPanel<UIPanelMainShopBuyProduct>())
            popup->ShowWithBuyDailyWeapon(cell, cell->GetItemId(), cell->GetItemCount(),
                                          cell->GetItemPriceType(), cell->GetItemPrice());
}

void UIPanelMainShop::OnClickWeaponSummon(engine::Node* clicked) {
    const int k = FindCell(m_contentWeaponSummon, clicked);
    if (k < 0) return;
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* popup = scene->GetPanel<UIPanelMainShopBuyBox>())
            popup->Show(k, m_contentWeaponSummon[static_cast<size_t>(k)]->GetItemPrice());
}

void UIPanelMainShop::OnClickBuyGold(engine::Node* clicked) {
    const int k = FindCell(m_contentBuyGold, clicked);
    if (k < 0) return;
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* popup = scene->GetPanel<UIPanelMainShopBuyProduct>())
            popup->ShowWithBuyShopGold(kFirstGoldPack + k,
                                       m_contentBuyGold[static_cast<size_t>(k)]->GetItemPrice());
}

void UIPanelMainShop::OnClickBuyGem(engine::Node* clicked) {
    if (!SaveDataManager::GetInstance().IsLoggedIn()) {
        // The sign-in answers later through the callback, so the clicked cell is remembered for
        // repeating the purchase.
        pendingPurchaseCell = clicked;
        InAppManager::SignInForPurchase(
            [self = HandleAs<UIPanelMainShop>()](bool ok, const std::string& message) {
                if (auto* shop = self.Get()) shop->OnSignInForPurchase(ok, message);
            });
        return;
    }
    PlaySound("Button00");
    const int k = FindCell(m_contentBuyGem, clicked);
    if (k < 0) return;
    InAppManager::BuyCashProduct(kFirstGemProduct + k);
}

void UIPanelMainShop::OnSignInForPurchase(bool ok, const std::string& message) {
    // A false result ends the matter here: nothing is repainted and no purchase starts.
    if (!InAppManager::SignInForPurchaseEnded(ok, message)) return;
    Show();
    // Goes through the normal click path again, including the login check, so the player need not
    // tap a second time.
    if (pendingPurchaseCell) OnClickBuyGem(pendingPurchaseCell);
}
