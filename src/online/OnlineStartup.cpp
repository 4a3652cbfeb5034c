/*
 * Connects the OnlineLink interface to the request client and the current scene, and registers
 * builders for the start-up objects. ClientLink keeps no state: requests are passed to
 * ServerRequestClient with their handler moved along, and the remaining calls ask the scene or the
 * static instances. InstallOnline has to run before anything goes through the link or builds one
 * of these prefabs.
 */
#include "online/OnlineStartup.h"

#include <memory>

#include "core/save/OnlineLink.h"
#include "online/LocalPushManager.h"
#include "online/PlatformServices.h"
#include "online/ServerRequestClient.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "frame/GameBasic.h"

namespace {

class ClientLink final : public OnlineLink {
  public:
    void RequestLogin(const std::string& playerId, int language, const std::string& deviceModel,
                      const std::string& playerName, const std::string& osType,
                      ServerResponseHandler handler) override {
        Client().RequestLogin(playerId, language, deviceModel, playerName, osType, std::move(handler));
    }
    void RequestDataLoad(const std::string& playerId, ServerResponseHandler handler) override {
        Client().RequestDataLoad(playerId, std::move(handler));
    }
    void RequestDataSave(const std::string& playerId, const std::string& saveText,
                         ServerResponseHandler handler) override {
        Client().RequestDataSave(playerId, saveText, std::move(handler));
    }
    void RequestServerTime(const std::string& playerId, ServerResponseHandler handler) override {
        Client().RequestServerTime(playerId, std::move(handler));
    }
    void RequestPurchase(const std::string& ident, const std::string& receipt, const std::string& price,
                         const std::string& productId, ServerResponseHandler handler) override {
        Client().RequestPurchase(ident, receipt, price, productId, std::move(handler));
    }
    bool IsBusy() const override { return Client().IsBusy(); }
    void HideLoadingBar() override {
        // Between scenes there may be no instance, and then there is no bar to hide.
        if (GameBasic* scene = GameBasic::Instance()) scene->ShowLoadingBar(false, 0);
    }
    // The leading :: picks the free function; without it the name would find this member and call
    // itself forever.
    std::string ErrorCodeKey(int code) const override { return ::ErrorCodeKey(code); }
    // These two checks only look at the static instance and never create the object.
    bool LocalPushManagerExists() const override { return LocalPushManager::Instance() != nullptr; }
    bool ServiceInitializerExists() const override {
        return InitializePlatformServices::Instance() != nullptr;
    }

  private:
    static ServerRequestClient& Client() { return ServerRequestClient::GetInstance(); }
};

// Returns a builder that makes a new node with one T on each call and hands its ownership to the
// caller. The lambda keeps only the name pointer, so the name must outlive the builder, as string
// literals do.
template <class T>
engine::PrefabBuilder HolderOf(const char* name) {
    return [name](engine::World&) {
        auto node = std::make_unique<engine::Node>(name);
        node->AddComponent<T>();
        return node;
    };
}

}  // namespace

void InstallOnline() {
    // The link is installed by address, so it is static and outlives this call. A repeated call
    // passes the same address and replaces the prefab entries with equal builders.
    static ClientLink link;
    OnlineLink::Install(&link);
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Prefabs/00 Gen/LocalPushManager"] = HolderOf<LocalPushManager>("LocalPushManager");
    prefabs["Prefabs/00 Gen/InitializePlatformServices"] =
        HolderOf<InitializePlatformServices>("InitializePlatformServices");
    prefabs["Prefabs/00 Gen/AppleLoginManager"] = HolderOf<AppleLoginManager>("AppleLoginManager");
    prefabs["Prefabs/00 Gen/QvGameManager"] = HolderOf<QvGameManager>("QvGameManager");
}
