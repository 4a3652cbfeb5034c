#pragma once
// What the start-up and lobby scenes ask of the layers built on the frame: the shop's purchase and
// advert managers, and the progression, shop and online screens that have entry points of their own
// (a typed Show, a static check). The frame sits below those layers and must not call up into them, so
// a layer installs its link when it starts (Install) and the scenes call FrameLink::Get().
//
// Until a link is installed the defaults below hold: no advert or purchase manager, and the screens are
// opened through the plain UIPanelBasic::Show(). Main thread only.
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {
class Node;
}
class UIPanelBasic;

class FrameLink {
  public:
    // The templates the scenes create the managers from when their instance is missing.
    static constexpr std::string_view kAdvertManagerPrefab = "Prefabs/00 Gen/AdvertManager";
    static constexpr std::string_view kPurchaseManagerPrefab = "Prefabs/00 Gen/PurchaseManager";

    virtual ~FrameLink() = default;

    // ---- managers of the shop (single instances that outlive the scenes) ----

    virtual bool AdvertManagerExists() const { return false; }
    virtual bool PurchaseManagerExists() const { return false; }
    // Starts the store set-up unless it is done.
    virtual void InitializePurchaseManager() {}
    // Confirms the store order of a product that was just handed out, once the grant and the order's
    // record are synced to disk; false when they are not (nothing is confirmed; the grant is not shown).
    virtual bool CompleteAllPurchaseProcessing() { return true; }
    // Store orders still pending.
    virtual int GetQueryInventoryReceiptCount() const { return 0; }

    // ---- screens with entry points of their own ----

    // The tutorial overlay unless the tutorial progress "Ad" is 100 or more: "Panel/PanelTutorial" under
    // the current scene's normal UI camera, shown.
    virtual void OpenTutorial();
    // Whether today's attendance reward was taken (the last claim lies on the current game day).
    virtual bool isGetedReward() const;
    // The tutorial step running now (0 none, 10, 20, ... 100); the ready screen asks for two blocks in
    // step 20. The default runs none.
    virtual int GetRunningTutorialStep() const { return 0; }
    // The quick-battle screen with its number of battles; the default only shows it.
    virtual void ShowQuickBattle(UIPanelBasic& screen, int count);
    // The received-items screen with item id -> count; the default only shows it.
    virtual void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items);
    // The consent screen with the consent service's reply; the default only shows it.
    virtual void ShowPolicyEurope(UIPanelBasic& screen, const nlohmann::json& reply);
    // One weapon slot of the lobby's deck; the default names the slot's picture after the weapon id
    // ("" for an empty slot).
    virtual void InitializeWeaponSlot(engine::Node& slot, int weaponId);

    // The installed link, or the defaults.
    static FrameLink& Get();
    // The caller keeps ownership; nullptr puts the defaults back.
    static void Install(FrameLink* link);
};
