#pragma once
// The received-items screen: shows what the player was just given (the giver has already added and
// saved it), one item large or up to 20 a page in a table, turning weapons over one after another with
// a banner by grade, and closes (or turns the page) once the reveal has ended.
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "shop/ShopItems.h"
#include "ui/frame/UIPanelBasic.h"

namespace widgets {
class Table;
}

class UIPanelMainShopGetItems : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainShopGetItems)
  public:
    static constexpr size_t kPageSize = 20;
    static constexpr std::array<std::string_view, 4> summonEffectNames = {"UISummonNormal", "UISummonRare",
                                                                          "UISummonHero", "UISummonLegend"};
    // 1: the last close shows the weapon summon screen and the lobby tab again.
    static inline int typeOfClose = 0;

    // ---- screen data ----
    std::array<engine::Node*, 2> m_objType{};  // single, multi layout
    UISlotGachaItem* m_slotSingle = nullptr;
    UISlotGachaItem* m_slotMulti = nullptr;  // template of the multi cells
    engine::Node* m_objCloseTab = nullptr;
    widgets::Table* m_table = nullptr;

    UIPanelMainShopGetItems() = default;
    UIPanelMainShopGetItems(const UIPanelMainShopGetItems& o);

    // Shows the items in list order.
    void ShowWithProducts(const ShopItemList& items);
    void ShowWithProducts(const std::map<int, int64_t>& items) { ShowWithProducts(ToItemList(items)); }
    void onClickExit(engine::Node* sender) override;

    // ---- for tests and the scripted player ----
    const ShopItemList& PendingItems() const { return pendingItems; }
    const std::vector<UISlotGachaItem*>& ShownCells() const { return shownCells; }
    bool IsMultiLayout() const { return m_objType[1] && m_objType[1]->ActiveSelf(); }
    // The items of the page on show, in order.
    const ShopItemList& PageItems() const { return pageItems; }
    bool CanClose() const;

  protected:
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void ResetCells();
    void HideEffects();
    engine::Routine PagingRoutine();
    engine::Node* AddBanner(int grade, engine::Node* parent, engine::Vec3 localPosition, engine::Vec3 scale);

    ShopItemList pendingItems;
    ShopItemList pageItems;
    std::vector<UISlotGachaItem*> cellPool;
    std::vector<UISlotGachaItem*> shownCells;
    std::vector<engine::Handle<engine::Node>> effects;
};
