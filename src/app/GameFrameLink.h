#pragma once
// The one FrameLink of the game: the layers above the scene frame (shop, battle, board, progression,
// account screens) answer the start-up and lobby scenes' calls here. Each layer overrides only the
// calls it serves; the rest keep the frame's defaults.
#include "scenes/FrameLink.h"

class GameFrameLink : public FrameLink {
  public:
    // Installs the link for the life of the process.
    static void InstallGameLink();

    // ---- shop ----
    bool AdvertManagerExists() const override;
    bool PurchaseManagerExists() const override;
    void InitializePurchaseManager() override;
    void CompleteAllPurchaseProcessing() override;
    int GetQueryInventoryReceiptCount() const override;
    void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) override;
};
