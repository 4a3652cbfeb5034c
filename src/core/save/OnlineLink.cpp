#include "core/save/OnlineLink.h"

#include "platform/engine/Log.h"

namespace {

// Stands in until the online layer is installed: a request has nowhere to go, so it fails at once.
class OfflineLink final : public OnlineLink {
  public:
    void RequestLogin(const std::string&, int, const std::string&, const std::string&, const std::string&,
                      ServerResponseHandler handler) override {
        Fail(handler);
    }
    void RequestDataLoad(const std::string&, ServerResponseHandler handler) override { Fail(handler); }
    void RequestDataSave(const std::string&, const std::string&, ServerResponseHandler handler) override {
        Fail(handler);
    }
    void RequestServerTime(const std::string&, ServerResponseHandler handler) override { Fail(handler); }
    void RequestPurchase(const std::string&, const std::string&, const std::string&, const std::string&,
                         ServerResponseHandler handler) override {
        Fail(handler);
    }
    bool IsBusy() const override { return false; }
    void HideLoadingBar() override {}
    std::string ErrorCodeKey(int code) const override {
        return code == 0 ? "eErrorCode_UknowFailed" : std::to_string(code);
    }
    // Reported as present: without the online layer their templates are not registered either.
    bool LocalPushManagerExists() const override { return true; }
    bool ServiceInitializerExists() const override { return true; }

  private:
    static void Fail(const ServerResponseHandler& handler) {
        engine::LogError("back-end request without an online layer installed");
        if (handler) handler(false, 0, "No back-end client");
    }
};

OfflineLink g_offline;
OnlineLink* g_link = nullptr;

}  // namespace

OnlineLink& OnlineLink::Get() {
    return g_link ? *g_link : g_offline;
}

void OnlineLink::Install(OnlineLink* link) {
    g_link = link;
}
