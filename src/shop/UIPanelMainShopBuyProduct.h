#pragma once
// The confirmation pop-up of the shop's in-game purchases: a gold pack for gems, or a daily weapon offer
// for gold or gems. Paying grants the item, takes the price, saves both, counts daily quest 1307 and
// closes; a daily offer's cell is marked bought and its stored offer written with the bought flag.
#include <array>

#include "core/player/ProtectedValues.h"
#include "platform/engine/Handle.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets
class UIPanelMainShopContent;

class UIPanelMainShopBuyProduct : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainShopBuyProduct)
  public:
    // ---- layout ----
    std::array<engine::Node*, 2> m_objType{};  // [0] daily item, [1] gold pack
    engine::Node* m_btnBuyGold = nullptr;
    engine::Node* m_btnBuyGem = nullptr;
    widgets::Label* m_strTitle = nullptr;
    widgets::Label* m_strRare = nullptr;
    widgets::Sprite* m_sprIconOfShopGold = nullptr;
    widgets::Label* m_strCountOfShopGold = nullptr;
    widgets::Sprite* m_sprIconOfItem = nullptr;
    widgets::Label* m_strCountOfItem = nullptr;
    widgets::Label* m_strPriceOfGold = nullptr;
    widgets::Label* m_strPriceOfGem = nullptr;

    UIPanelMainShopBuyProduct() = default;
    UIPanelMainShopBuyProduct(const UIPanelMainShopBuyProduct& o);

    void ShowWithBuyShopGold(int packId, int gemPrice);
    // Currency 1001 is gold, anything else gems.
    void ShowWithBuyDailyWeapon(UIPanelMainShopContent* cell, int itemId, int count, int currency, int price);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void OnClickBuyWithGold(engine::Node* sender);
    void OnClickBuyWithGem(engine::Node* sender);
    void GrantDailyItem();
    void Finish();

    bool isDailyItem = false;
    int productId = 0;
    ProtectedInt price;
    ProtectedInt itemCount;
    engine::Handle<UIPanelMainShopContent> sourceCell;
};
