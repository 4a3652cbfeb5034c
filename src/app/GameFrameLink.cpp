/*
 * Connects the scene frame and the tutorial overlay to the shop, progression and account code
 * above them. InstallGameLink publishes two static objects, after which calls made through the
 * base interfaces arrive here and are forwarded. The tutorial side reads whatever ready panel
 * exists at the moment of the call, so its answers can change between frames and should not be
 * cached.
 */
#include "app/GameFrameLink.h"

#include "account/UIPanelPolicy.h"
#include "board/UIPanelReady.h"
#include "platform/engine/Node.h"
#include "progression/ProgressionLink.h"
#include "progression/TutorialScreenLink.h"
#include "progression/UIPanelTutorial.h"
#include "shop/ShopLink.h"

namespace {

// The battle's ready screen, for the tutorial overlay's ready step.
class GameTutorialScreens final : public TutorialScreenLink {
  public:
    // A panel that exists but is inactive counts as closed, so both button getters return null for
    // it.
    bool IsReadyOpen() const override {
        const UIPanelReady* ready = UIPanelReady::get();
        return ready && ready->GetNode()->ActiveInHierarchy();
    }
    engine::Node* GetReadyCreateBlockButton() const override {
        return IsReadyOpen() ? UIPanelReady::get()->GetButtonCreateBlock() : nullptr;
    }
    engine::Node* GetReadyStartButton() const override {
        return IsReadyOpen() ? UIPanelReady::get()->GetButtonStartBattle() : nullptr;
    }
    // Unlike the buttons, the count needs the panel to exist but not to be active.
    int GetBattleBlocksCount() const override {
        return UIPanelReady::get() ? UIPanelReady::get()->GetBattleBlocksCount() : 0;
    }
};

}  // namespace

// Install takes bare pointers, so both objects are function statics that stay valid after this
// returns.
void GameFrameLink::InstallGameLink() {
    static GameFrameLink link;
    FrameLink::Install(&link);
    static GameTutorialScreens screens;
    TutorialScreenLink::Install(&screens);
}

// A false result from ShowConsentScreen hands the same reply to the frame's default.
void GameFrameLink::ShowPolicyEurope(UIPanelBasic& screen, const nlohmann::json& reply) {
    if (!ShowConsentScreen(screen, reply)) FrameLink::ShowPolicyEurope(screen, reply);
}

// ---- shop ----

bool GameFrameLink::AdvertManagerExists() const {
    // The shop:: prefix matters: unqualified, the name would find this member and recurse.
    return shop::AdvertManagerExists();
}

bool GameFrameLink::PurchaseManagerExists() const {
    return shop::PurchaseManagerExists();
}

void GameFrameLink::InitializePurchaseManager() {
    shop::InitializePurchaseManager();
}

bool GameFrameLink::CompleteAllPurchaseProcessing() {
    return shop::CompleteAllPurchaseProcessing();
}

int GameFrameLink::GetQueryInventoryReceiptCount() const {
    return shop::GetQueryInventoryReceiptCount();
}

void GameFrameLink::ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) {
    shop::ShowWithProducts(screen, items);
}

// ---- progression ----

void GameFrameLink::ShowQuickBattle(UIPanelBasic& screen, int count) {
    progression::ShowQuickBattle(screen, count);
}

void GameFrameLink::InitializeWeaponSlot(engine::Node& slot, int weaponId) {
    progression::InitializeLobbyWeaponSlot(slot, weaponId);
}

int GameFrameLink::GetRunningTutorialStep() const {
    return static_cast<int>(UIPanelTutorial::RunningTutorial());
}
