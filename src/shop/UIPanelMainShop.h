#pragma once
// The shop tab of the lobby: the free daily item, five daily weapon offers, three weapon boxes, five gem
// packs for real money and three gold packs, with the countdown to the next daily reset and its refresh
// button. Summons, gold packs and daily weapons open their confirmation pop-ups; a gem pack starts a store
// purchase (signing in first when needed, then repeating the same click).
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}
class UIPanelMainShopContent;

class UIPanelMainShop : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainShop)
  public:
    static constexpr int kDailyWeaponCells = 5;
    static constexpr int kFirstGemProduct = 8900;
    static constexpr int kFirstGoldPack = 31;
    static constexpr int kDailyUnlockStage = 6;

    // ---- layout ----
    engine::Node* m_btnRefreshDailyItem = nullptr;
    widgets::Label* m_strRefreshDailyItem = nullptr;
    UIPanelMainShopContent* m_contentDailyFree = nullptr;
    std::vector<UIPanelMainShopContent*> m_contentDailyItems;
    std::vector<UIPanelMainShopContent*> m_contentWeaponSummon;
    std::vector<UIPanelMainShopContent*> m_contentBuyGem;
    std::vector<UIPanelMainShopContent*> m_contentBuyGold;
    engine::Node* m_lockDailyProduct = nullptr;

    UIPanelMainShop() = default;
    UIPanelMainShop(const UIPanelMainShop& o);

    void Show() override;
    void InitializeDailyItems();
    void UpdateRefreshDailyItem();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void OnClickRefreshDailyItem(engine::Node* sender);
    void OnClickDailyFree(engine::Node* sender);
    void OnClickDailyItem(engine::Node* clicked);
    void OnClickWeaponSummon(engine::Node* clicked);
    void OnClickBuyGold(engine::Node* clicked);
    void OnClickBuyGem(engine::Node* clicked);
    void OnSignInForPurchase(bool ok, const std::string& message);
    // Index of the cell of that object in the group; -1 when none.
    static int FindCell(std::span<UIPanelMainShopContent* const> group, const engine::Node* clicked);

    engine::Node* pendingPurchaseCell = nullptr;
    engine::TimerId m_refreshTimer = 0;
};
