#pragma once
// One cell of the shop: name, icon, price, count and a sold-out mark. One class serves the five kinds of
// offer; the shop picks the kind by the InitializeWith call, and the cell's fixed number m_idnr (1 the
// free daily item, 2 to 6 the daily weapons, 11 to 13 the summons, 31 to 33 the gold packs) tells the
// daily slots, summons and gold packs apart. A daily cell's state is its stored offer "U0<m_idnr>".
#include <functional>

#include "core/player/ProtectedValues.h"
#include "platform/engine/Component.h"

namespace engine {
class Node;
}
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

using ShopCellCallback = std::function<void(engine::Node* clicked)>;

class UIPanelMainShopContent : public engine::Component {
    TZ_COMPONENT(UIPanelMainShopContent)
  public:
    static constexpr int kGold = 1001;
    static constexpr int kGems = 1002;

    // ---- layout ----
    int m_idnr = 0;
    widgets::Label* m_strName = nullptr;
    widgets::Sprite* m_sprIcon = nullptr;
    widgets::Label* m_strPrice = nullptr;
    widgets::Label* m_strCount = nullptr;
    engine::Node* m_soldout = nullptr;

    UIPanelMainShopContent() = default;
    UIPanelMainShopContent(const UIPanelMainShopContent& o);

    void InitializeWithDailyFree(ShopCellCallback callback);
    void InitializeWithDailyWeapon(ShopCellCallback callback);
    void InitializeWithWeaponSummon(ShopCellCallback callback);
    void InitializeWithBuyGold(ShopCellCallback callback);
    // Only the price of the purchase-table row; the click goes to the shop's own listener.
    void InitializeWithBuyGem(int productId);
    // Refills a daily cell from its stored offer; other cells stay as they are.
    void RepaintWindow();

    int GetIdnr() const { return m_idnr; }
    int GetItemId() const { return itemId; }
    int GetItemCount() const { return itemCount.GetValue(); }
    int GetItemPrice() const { return itemPrice.GetValue(); }
    int GetItemPriceType() const { return itemPriceType; }
    int GetBuyed() const { return buyed; }
    void SetBuyed(int value) { buyed = value; }

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void LoadDailySlot(std::string_view key);
    void OnClickCell(engine::Node* clicked);
    void ShowSoldOut();

    ShopCellCallback clickCallback;
    int itemId = 0;
    ProtectedInt itemCount;
    ProtectedInt itemPrice;
    int itemPriceType = 0;
    int buyed = 0;
};
