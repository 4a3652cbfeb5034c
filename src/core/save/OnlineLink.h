#pragma once
// What the game data and the scene frame ask of the online layer: the back-end operations of sign-in,
// start-up and the lobby (and the shop's purchase check), and the few scene-frame services a reply
// handler of this layer needs. Core and the frame sit below the online layer and must not call up into
// it, so the online layer installs its link at start-up (InstallOnline) and everyone else calls
// OnlineLink::Get().
//
// Until a link is installed, every request fails at once with code 0, so no caller waits forever.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

// The completion of a back-end request: success exactly when resultCode is 1. On success the text is
// the reply's JSON; on failure the code is a back-end result code (0 for a transport failure, a time-out
// or an unreadable reply) and the text the reply or the reason.
using ServerResponseHandler = std::function<void(bool success, int resultCode, const std::string& text)>;

class OnlineLink {
  public:
    virtual ~OnlineLink() = default;

    // ---- back-end operations (each calls its handler exactly once) ----

    // "loginTzorvanimelka" with playerId, language, deviceModel, playerName, osType ("ios" / "aos").
    virtual void RequestLogin(const std::string& playerId, int language, const std::string& deviceModel,
                              const std::string& playerName, const std::string& osType,
                              ServerResponseHandler handler) = 0;
    // "dataLoad": the reply's "data", when present, is the packed whole save.
    virtual void RequestDataLoad(const std::string& playerId, ServerResponseHandler handler) = 0;
    // "dataSave": the whole-save text is packed (RunZip) on the way.
    virtual void RequestDataSave(const std::string& playerId, const std::string& saveText,
                                 ServerResponseHandler handler) = 0;
    // "getCurrentServerTime": the reply's "Q3" is the server time in milliseconds since 1970.
    virtual void RequestServerTime(const std::string& playerId, ServerResponseHandler handler) = 0;
    // "purchaseProduct" for the signed-in player: the store's order id and receipt, the price text and
    // the store product id.
    virtual void RequestPurchase(const std::string& ident, const std::string& receipt,
                                 const std::string& price, const std::string& productId,
                                 ServerResponseHandler handler) = 0;
    // A back-end request is in flight.
    virtual bool IsBusy() const = 0;

    // ---- scene-frame services for reply handlers ----

    // Hides the current scene's loading bar (nothing between scenes).
    virtual void HideLoadingBar() = 0;
    // The localisation key of a back-end result code: its member name, or its decimal digits.
    virtual std::string ErrorCodeKey(int code) const = 0;

    // ---- start-up objects of the online layer (created by the start-up scene when missing) ----

    virtual bool LocalPushManagerExists() const = 0;
    virtual bool ServiceInitializerExists() const = 0;

    // The installed link, or the offline stand-in.
    static OnlineLink& Get();
    // The caller keeps ownership; nullptr puts the offline stand-in back.
    static void Install(OnlineLink* link);
};
