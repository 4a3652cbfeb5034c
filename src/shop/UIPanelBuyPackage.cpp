/*
 * Paints and sells two one-time packages. One index ties together button, price label, product key
 * and purchase counter, so index 1 means key 8911. Show fills the prices and has UpdateWindow set
 * the marks from the player's counters. A click without a login starts the sign-in and is repeated
 * once that succeeds.
 */
#include "shop/UIPanelBuyPackage.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/PurchaseTable.h"
#include "platform/engine/Log.h"
#include "platform/widgets/Label.h"
#include "frame/GameBasic.h"
#include "shop/PurchaseManager.h"

// The waiting click is not copied, so a clone starts without one.
UIPanelBuyPackage::UIPanelBuyPackage(const UIPanelBuyPackage& o)
    : UIPanelBasic(o),
      m_btnPackage(o.m_btnPackage),
      m_soldoutPackageEpic(o.m_soldoutPackageEpic),
      m_lockedPackageLegend(o.m_lockedPackageLegend),
      m_strPrice(o.m_strPrice) {}

void UIPanelBuyPackage::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& node : m_btnPackage) map.RemapInPlace(node);
    map.RemapInPlace(m_soldoutPackageEpic);
    map.RemapInPlace(m_lockedPackageLegend);
    for (widgets::Label*& label : m_strPrice) RemapComponent(map, label);
}

void UIPanelBuyPackage::OnCreate() {
    UIPanelBasic::OnCreate();
    // The listeners hold a handle and check it on each click, so they do not rely on the screen
    // still existing.
    auto self = HandleAs<UIPanelBuyPackage>();
    for (engine::Node* button : m_btnPackage)
        GameDefine::Define::AddClickEventListener(button, [self](engine::Node* clicked) {
            if (auto* screen = self.Get()) screen->OnClickPackage(clicked);
        });
}

void UIPanelBuyPackage::Show() {
    const PurchaseTable& table = PurchaseTable::GetInstance();
    for (size_t i = 0; i < m_strPrice.size(); ++i) {
        if (!m_strPrice[i]) continue;
        const int key = kFirstPackage + static_cast<int>(i);
        // A key missing from the table throws. Catching it inside the loop blanks that one price
        // and still lets the other be filled.
        try {
            m_strPrice[i]->SetText(table.GetPurchaseInfo(key).GetPriceText());
        } catch (const std::out_of_range&) {
            m_strPrice[i]->SetText("");
        }
    }
    UpdateWindow();
    UIPanelBasic::Show();
}

void UIPanelBuyPackage::UpdateWindow() {
    if (m_soldoutPackageEpic)
        m_soldoutPackageEpic->SetActive(PlayerCounters::packagePurchases.GetAt(0) == kBought);
    if (m_lockedPackageLegend)
        m_lockedPackageLegend->SetActive(PlayerCounters::packagePurchases.GetAt(1) == 0 &&
                                         PlayerCounters::GetStageProgress() < kLegendOpenStage);
}

void UIPanelBuyPackage::OnClickPackage(engine::Node* clicked) {
    const size_t index = clicked == m_btnPackage[0] ? 0 : 1;
    // Checked before the login, so nobody is asked to sign in for a package already bought.
    if (PlayerCounters::packagePurchases.GetAt(index) == kBought) return;
    if (!SaveDataManager::GetInstance().IsLoggedIn()) {
        pendingPurchaseCell = clicked;
        InAppManager::SignInForPurchase(
            [self = HandleAs<UIPanelBuyPackage>()](bool ok, const std::string& message) {
                if (auto* screen = self.Get()) screen->OnSignInForPurchase(ok, message);
            });
        return;
    }
    PlaySound("Button00");
    InAppManager::BuyCashProduct(kFirstPackage + static_cast<int>(index));
}

void UIPanelBuyPackage::OnSignInForPurchase(bool ok, const std::string& message) {
    if (!InAppManager::SignInForPurchaseEnded(ok, message)) return;
    // Repaints before the click is repeated.
    Show();
    if (pendingPurchaseCell) OnClickPackage(pendingPurchaseCell);
}
