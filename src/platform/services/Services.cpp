/*
 * Holds one object per platform service behind its interface and starts with local ones that need
 * no setup. A setter destroys the service it replaces, so a reference taken from an accessor must
 * not be kept across it. The setters leave no slot null, which is why Update() can call each
 * service without a check.
 */
#include "platform/services/Services.h"

namespace services {

namespace {
// Local is named separately because the slot's type tells only the interface; it needs a
// constructor that works without arguments.
template <class Interface, class Local>
void Replace(std::unique_ptr<Interface>& slot, std::unique_ptr<Interface> next) {
    slot = next ? std::move(next) : std::make_unique<Local>();
}
}  // namespace

Services::Services()
    : store(std::make_unique<LocalStore>()),
      adverts(std::make_unique<LocalAdverts>()),
      notifications(std::make_unique<LocalNotifications>()),
      gameAccount(std::make_unique<LocalGameAccount>()),
      iosAccount(std::make_unique<LocalGameAccount>()),
      onlineServices(std::make_unique<LocalOnlineServices>()),
      analytics(std::make_unique<LocalAnalytics>()),
      device(std::make_unique<LocalDevice>()) {}

void Services::SetStore(std::unique_ptr<IStore> s) {
    Replace<IStore, LocalStore>(store, std::move(s));
}
void Services::SetAdverts(std::unique_ptr<IAdverts> s) {
    Replace<IAdverts, LocalAdverts>(adverts, std::move(s));
}
void Services::SetNotifications(std::unique_ptr<INotifications> s) {
    Replace<INotifications, LocalNotifications>(notifications, std::move(s));
}
void Services::SetGameAccount(std::unique_ptr<IGameAccount> s) {
    Replace<IGameAccount, LocalGameAccount>(gameAccount, std::move(s));
}
void Services::SetIosAccount(std::unique_ptr<IGameAccount> s) {
    Replace<IGameAccount, LocalGameAccount>(iosAccount, std::move(s));
}
void Services::SetOnlineServices(std::unique_ptr<IOnlineServices> s) {
    Replace<IOnlineServices, LocalOnlineServices>(onlineServices, std::move(s));
}
void Services::SetAnalytics(std::unique_ptr<IAnalytics> s) {
    Replace<IAnalytics, LocalAnalytics>(analytics, std::move(s));
}
void Services::SetDevice(std::unique_ptr<IDevice> s) {
    Replace<IDevice, LocalDevice>(device, std::move(s));
}

// The store goes first, so its events come before those of the other services in a frame. A
// handler run from here must not replace the service that is calling it.
void Services::Update(double realSeconds) {
    store->Update(realSeconds);
    adverts->Update(realSeconds);
    notifications->Update(realSeconds);
    gameAccount->Update(realSeconds);
    iosAccount->Update(realSeconds);
    onlineServices->Update(realSeconds);
}

Services& Get() {
    static Services instance;
    return instance;
}

// The object stays the same, so references taken from Get() remain good; each service is replaced.
void Reset() {
    // The new services are built before the old ones are destroyed. Handlers and options set on
    // the old ones go with them.
    Get() = Services();
}

}  // namespace services
