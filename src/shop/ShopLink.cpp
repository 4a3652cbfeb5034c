/*
 * Passes the frame's shop calls on to the purchase manager and the screens. While no manager
 * exists, initialization does nothing and the receipt count is 0.
 */
#include "shop/ShopLink.h"

#include "shop/AdvertManager.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPanelMainShopGetItems.h"

namespace shop {

bool AdvertManagerExists() {
    return AdsManager::instance != nullptr;
}

bool PurchaseManagerExists() {
    return InAppManager::instance != nullptr;
}

void InitializePurchaseManager() {
    if (InAppManager::instance) InAppManager::instance->Initialize();
}

bool CompleteAllPurchaseProcessing() {
    // Having no manager counts as complete, so a caller that waits for true is not held up.
    return !InAppManager::instance || InAppManager::instance->CompleteAllPurchaseProcessing();
}

int GetQueryInventoryReceiptCount() {
    return InAppManager::instance ? InAppManager::instance->GetQueryInventoryReceiptCount() : 0;
}

void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) {
    if (auto* received = dynamic_cast<UIPanelMainShopGetItems*>(&screen))
        received->ShowWithProducts(items);
    else
        screen.Show();
}

}  // namespace shop
