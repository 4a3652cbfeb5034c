#include "app/GameFrameLink.h"

#include "shop/ShopLink.h"

void GameFrameLink::InstallGameLink() {
    static GameFrameLink link;
    FrameLink::Install(&link);
}

// ---- shop ----

bool GameFrameLink::AdvertManagerExists() const {
    return shop::AdvertManagerExists();
}

bool GameFrameLink::PurchaseManagerExists() const {
    return shop::PurchaseManagerExists();
}

void GameFrameLink::InitializePurchaseManager() {
    shop::InitializePurchaseManager();
}

void GameFrameLink::CompleteAllPurchaseProcessing() {
    shop::CompleteAllPurchaseProcessing();
}

int GameFrameLink::GetQueryInventoryReceiptCount() const {
    return shop::GetQueryInventoryReceiptCount();
}

void GameFrameLink::ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) {
    shop::ShowWithProducts(screen, items);
}
