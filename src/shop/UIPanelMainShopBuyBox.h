#pragma once
// The confirmation pop-up of the shop's three weapon boxes: the box, its gem price and what one box
// gives at the player's box level; buying takes the gems and runs the box draw, which opens the box.
#include <array>

#include "core/player/ProtectedValues.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelMainShopBuyBox : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainShopBuyBox)
  public:
    static constexpr int kKinds = 3;

    // ---- layout, one entry per box kind ----
    std::array<engine::Node*, kKinds> m_objType{};
    std::array<engine::Node*, kKinds> m_btnBuyBoxes{};
    std::array<engine::Node*, kKinds> m_btnCloseWindows{};
    std::array<widgets::Label*, kKinds> m_strPrice{};
    std::array<widgets::Label*, kKinds> m_strTitle{};
    // Content of kinds 0, 1, 2: [0] gold, [1] to [3] weapons of grades 0 to 2.
    std::array<widgets::Label*, 4> m_strCount01{};
    std::array<widgets::Label*, 4> m_strCount02{};
    std::array<widgets::Label*, 4> m_strCount03{};

    UIPanelMainShopBuyBox() = default;
    UIPanelMainShopBuyBox(const UIPanelMainShopBuyBox& o)
        : UIPanelBasic(o),
          m_objType(o.m_objType),
          m_btnBuyBoxes(o.m_btnBuyBoxes),
          m_btnCloseWindows(o.m_btnCloseWindows),
          m_strPrice(o.m_strPrice),
          m_strTitle(o.m_strTitle),
          m_strCount01(o.m_strCount01),
          m_strCount02(o.m_strCount02),
          m_strCount03(o.m_strCount03) {}

    void Show(int kind, int price);
    using UIPanelBasic::Show;
    int BoxKind() const { return boxKind; }

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void OnClickBuyBox(engine::Node* sender);
    void OnClickClose(engine::Node* sender);

    int boxKind = 0;
    ProtectedInt boxPrice;
};
