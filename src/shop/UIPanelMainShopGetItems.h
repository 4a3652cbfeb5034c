#pragma once
// The received-items screen: shows what the player was just given (the giver has already added and
// saved it), one item large or up to 20 a page in a table, turning weapons over one after another with
// a banner by grade, and closes (or turns the page) once the reveal has ended.
#include <map>
#include <vector>

#include "shop/RevealScreen.h"
#include "shop/ShopItems.h"

class UIPanelMainShopGetItems : public RevealScreen<UISlotGachaItem> {
    TZ_COMPONENT(UIPanelMainShopGetItems)
  public:
    // 1: the last close shows the weapon summon screen and the lobby tab again.
    static inline int typeOfClose = 0;

    UIPanelMainShopGetItems() = default;
    // Only the layout is copied: the pool and pages belong to one screen.
    UIPanelMainShopGetItems(const UIPanelMainShopGetItems& o) : RevealScreen(o) {}

    // Shows the items in list order.
    void ShowWithProducts(const ShopItemList& items);
    void ShowWithProducts(const std::map<int, int64_t>& items) { ShowWithProducts(ToItemList(items)); }
    void onClickExit(engine::Node* sender) override;

    // ---- for tests and the scripted player ----
    const ShopItemList& PendingItems() const { return pendingItems; }
    const std::vector<UISlotGachaItem*>& ShownCells() const { return shownCells; }
    // The items of the page on show, in order.
    const ShopItemList& PageItems() const { return pageItems; }

  private:
    void ResetCells();
    engine::Routine PagingRoutine();

    ShopItemList pendingItems;
    ShopItemList pageItems;
    std::vector<UISlotGachaItem*> cellPool;
    std::vector<UISlotGachaItem*> shownCells;
};
