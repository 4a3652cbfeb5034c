#pragma once
// The box opening screen: plays the opening of a box whose content was already drawn and granted; the
// opening animation's event hands the content to the received-items screen and hides this one.
#include <array>
#include <map>

#include "shop/ShopItems.h"
#include "frame/UIPanelBasic.h"

class UIPanelMainShopOpenBox : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainShopOpenBox)
  public:
    // The clip of the opening and the moment it raises its event (seconds into it).
    static constexpr float kOpenSeconds = 1.5f;
    static constexpr float kOpenedAt = 1.2f;

    // Box looks: [0] the weapon summon box, [1] to [3] the shop boxes of kinds 0 to 2.
    std::array<engine::Node*, 4> m_obType{};

    UIPanelMainShopOpenBox() = default;
    UIPanelMainShopOpenBox(const UIPanelMainShopOpenBox& o);

    // Kind 0: weapon summon; 1 to 3: shop box kind + 1.
    void Show(int kind, const ShopItemList& rewards);
    void Show(int kind, const std::map<int, int64_t>& rewards) { Show(kind, ToItemList(rewards)); }
    using UIPanelBasic::Show;
    void onAnimationEvent(int evt) override;

    const ShopItemList& BoxRewards() const { return boxRewards; }

  protected:
    void OnCloned(const engine::CloneMap& map) override;

  private:
    ShopItemList boxRewards;
};
