#pragma once
// The package screen: the two one-time real-money packages (8910 small, 8911 large), with a sold-out
// mark for the small one and a lock on the large one until stage 21. The lobby hands a bought package
// out and repaints this screen.
#include <array>
#include <string>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelBuyPackage : public UIPanelBasic {
    TZ_COMPONENT(UIPanelBuyPackage)
  public:
    static constexpr int kFirstPackage = 8910;
    static constexpr int kBought = 100;
    static constexpr int kLegendOpenStage = 21;

    // ---- layout ----
    std::array<engine::Node*, 2> m_btnPackage{};
    engine::Node* m_soldoutPackageEpic = nullptr;
    engine::Node* m_lockedPackageLegend = nullptr;
    std::array<widgets::Label*, 2> m_strPrice{};

    UIPanelBuyPackage() = default;
    UIPanelBuyPackage(const UIPanelBuyPackage& o);

    void Show() override;
    void UpdateWindow() override;
    void OnClickPackage(engine::Node* clicked);
    void OnSignInForPurchase(bool ok, const std::string& message);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Node* pendingPurchaseCell = nullptr;
};
