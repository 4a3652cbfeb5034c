#pragma once
// The one FrameLink of the game: the layers above the scene frame (shop, battle, board, progression,
// account screens) answer the start-up and lobby scenes' calls here. Each layer overrides only the
// calls it serves; the rest keep the frame's defaults (opening the tutorial and whether today's
// attendance reward was taken need nothing above the frame, so the defaults are the game's).
#include "frame/FrameLink.h"

class GameFrameLink : public FrameLink {
  public:
    // Installs the link for the life of the process.
    static void InstallGameLink();

    // ---- account screens ----
    void ShowPolicyEurope(UIPanelBasic& screen, const nlohmann::json& reply) override;

    // ---- shop ----
    bool AdvertManagerExists() const override;
    bool PurchaseManagerExists() const override;
    void InitializePurchaseManager() override;
    bool CompleteAllPurchaseProcessing() override;
    int GetQueryInventoryReceiptCount() const override;
    void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) override;

    // ---- progression ----
    void ShowQuickBattle(UIPanelBasic& screen, int count) override;
    void InitializeWeaponSlot(engine::Node& slot, int weaponId) override;
    int GetRunningTutorialStep() const override;
};
