#pragma once
// The one place the game reaches the platform services through. Local stand-ins by default;
// the executable and tests replace them with configured ones.
#include <memory>

#include "platform/services/Account.h"
#include "platform/services/Adverts.h"
#include "platform/services/Analytics.h"
#include "platform/services/Device.h"
#include "platform/services/Notifications.h"
#include "platform/services/Store.h"

namespace services {

class Services {
  public:
    Services();

    IStore& Store() { return *store; }
    IAdverts& Adverts() { return *adverts; }
    INotifications& Notifications() { return *notifications; }
    IGameAccount& GameAccount() { return *gameAccount; }
    IGameAccount& IosAccount() { return *iosAccount; }
    IOnlineServices& OnlineServices() { return *onlineServices; }
    IAnalytics& Analytics() { return *analytics; }
    IDevice& Device() { return *device; }

    // A null argument puts a default local service back.
    void SetStore(std::unique_ptr<IStore> s);
    void SetAdverts(std::unique_ptr<IAdverts> s);
    void SetNotifications(std::unique_ptr<INotifications> s);
    void SetGameAccount(std::unique_ptr<IGameAccount> s);
    void SetIosAccount(std::unique_ptr<IGameAccount> s);
    void SetOnlineServices(std::unique_ptr<IOnlineServices> s);
    void SetAnalytics(std::unique_ptr<IAnalytics> s);
    void SetDevice(std::unique_ptr<IDevice> s);

    // Delivers every service's due events. The frame loop calls it once a frame on the main
    // thread with the real (unscaled) frame time.
    void Update(double realSeconds);

  private:
    std::unique_ptr<IStore> store;
    std::unique_ptr<IAdverts> adverts;
    std::unique_ptr<INotifications> notifications;
    std::unique_ptr<IGameAccount> gameAccount;
    std::unique_ptr<IGameAccount> iosAccount;
    std::unique_ptr<IOnlineServices> onlineServices;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IDevice> device;
};

// The process-wide services.
Services& Get();
// Puts fresh default local services in place of all of them (tests, between runs). References to
// the services themselves become invalid; the reference Get() gave stays good.
void Reset();

}  // namespace services
