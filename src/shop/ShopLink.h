#pragma once
// What the shop serves of the scene frame's calls (FrameLink): the game's frame link forwards these.
#include <cstdint>
#include <map>

class UIPanelBasic;

namespace shop {

bool AdvertManagerExists();
bool PurchaseManagerExists();
void InitializePurchaseManager();
bool CompleteAllPurchaseProcessing();
int GetQueryInventoryReceiptCount();
// The received-items screen shows the items; any other screen is only shown.
void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items);

}  // namespace shop
