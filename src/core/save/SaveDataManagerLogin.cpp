// Sign-in: the platform game account first, then the back end's login, whose reply sets the server
// clock, the country, the new-build and save flags and refills the mailbox. The request goes through
// OnlineLink, which the online layer installs. Every path ends in exactly one loginCallback call.
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "core/define/GameDefine.h"
#include "core/player/PlayerDataAccess.h"
#include "core/save/MailClaims.h"
#include "core/save/OnlineLink.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/MailboxData.h"
#include "core/tables/TableText.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/LocalText.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kReplyBroken = "Network error. Please restart the game!";

// A flag member that may come as a JSON boolean or as its text ("true", "True").
std::optional<bool> FlagOf(const Json& reply, const char* key) {
    auto it = reply.find(key);
    if (it == reply.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>();
    auto text = ParseUtil::TextForm(*it);
    if (!text) return std::nullopt;
    if (*text == "true" || *text == "True" || *text == "TRUE") return true;
    if (*text == "false" || *text == "False" || *text == "FALSE") return false;
    return std::nullopt;
}

// Hands the callback its result once, whatever it does.
void Finish(ResultCallback& slot, bool success, const std::string& text) {
    ResultCallback callback = std::move(slot);
    slot = nullptr;
    if (!callback) return;
    try {
        callback(success, text);
    } catch (const std::exception& e) {
        engine::LogError("sign-in: the result handler failed: {}", e.what());
    }
}

// Each mail of "E4" travels as a JSON string holding the mail object (or, from older back ends, as
// the object itself). A mail that cannot be read, or repeats an id, is skipped; the rest still count.
void FillMailbox(const Json& mails) {
    if (!mails.is_array()) {
        engine::LogWarning("sign-in: the mail list is not a list; no mail read");
        return;
    }
    int skipped = 0;
    for (const Json& element : mails) {
        bool added = false;
        if (element.is_string())
            added = MailboxData::ParseMail(element.get<std::string>());
        else if (element.is_object())
            added = MailboxData::ParseMail(element.dump());
        if (!added) ++skipped;
    }
    if (skipped > 0) engine::LogWarning("sign-in: {} mail(s) of the login reply skipped", skipped);
}

}  // namespace

bool SaveDataManager::IsLoggedIn() const {
    return isLoggedInFlag && GameDefine::Define::isLoginGameCenter();
}

void SaveDataManager::SignIn(ResultCallback callback) {
    loginCallback = std::move(callback);
    services::IGameAccount& account = services::Get().GameAccount();
    if (account.IsSignedIn()) {
        SendLogin();
        return;
    }
    account.Activate();
    // The platform may answer on another thread: the answer is handed to the main thread first.
    engine::World* world = engine::World::Current();
    engine::MainThreadQueue* queue = world ? &world->MainThread() : nullptr;
    account.Authenticate([queue](bool success, const std::string& message) {
        if (!success) engine::LogInfo("sign-in: the platform account did not sign in");
        auto status = [success] { SaveDataManager::GetInstance().OnSignInStatus(success); };
        if (queue)
            queue->Post(status);
        else
            status();
    });
}

void SaveDataManager::OnSignInStatus(bool success) {
    if (success)
        SendLogin();
    else
        FailLogin();
}

void SaveDataManager::SendLogin() {
    if (engine::NetworkReachability() == engine::Reachability::None) {
        Finish(loginCallback, false, widgets::LocalText::GetText("eErrorCode_NetworkDisable"));
        return;
    }
    const services::DeviceInfo& device = services::Get().Device().Info();
    const std::string osType = device.osType == services::OsType::Ios ? "ios" : "aos";
    OnlineLink::Get().RequestLogin(GameDefine::Define::GetGameCenterIdnr(), GameDefine::Define::language,
                                   GameDefine::Define::GetDeviceModel(),
                                   GameDefine::Define::GetGameCenterNickName(), osType,
                                   [](bool success, int code, const std::string& text) {
                                       SaveDataManager::GetInstance().OnLoginReply(success, code, text);
                                   });
}

void SaveDataManager::OnLoginReply(bool success, int code, const std::string& text) {
    OnlineLink::Get().HideLoadingBar();
    PlayerData().mailbox().clear();
    if (!success) {
        Finish(loginCallback, false, widgets::LocalText::GetText(OnlineLink::Get().ErrorCodeKey(code)));
        return;
    }
    const Json reply = engine::ParseOutsideJson(text);
    if (reply.is_discarded() || !reply.is_object() || !reply.contains("Q4")) {
        Finish(loginCallback, false, kReplyBroken);
        return;
    }

    if (ParseUtil::GetInt(&reply, "Q4") > GameDefine::Define::BUILD_VERSION)
        GameDefine::Define::isNewBuildVersion = true;
    if (reply.contains("Q3")) {
        const int64_t ms = ParseUtil::GetLong(&reply, "Q3");
        GameDefine::Define::SetGlobalTime(GameDefine::Define::GetMillisecondsToBinary(ms).ToBinary());
    }
    if (auto it = reply.find("C3"); it != reply.end() && it->is_string())
        GameDefine::Define::country = it->get<std::string>();
    if (auto it = reply.find("z5"); it != reply.end() && it->is_string()) {
        GameDefine::Define::ipaddress = it->get<std::string>();
    } else {
        // Our own look-up runs on its own time; its failure does not touch the sign-in.
        GameDefine::Define::GetIPAddress([](bool ok, const std::string& address) {
            if (ok)
                GameDefine::Define::ipaddress = address;
            else
                engine::LogInfo("sign-in: the public address is unknown ({})", address);
        });
    }
    serverIsNewPlayer = FlagOf(reply, "nw").value_or(false);
    serverHasSave = FlagOf(reply, "nz").value_or(false);
    if (auto it = reply.find("E4"); it != reply.end() && !it->is_null()) FillMailbox(*it);
    MailClaims::SettleAfterLogin();  // synced below

    isLoggedInFlag = true;
    auto& settings = engine::StoredSettings::Global();
    settings.SetInt("Ae", 2);
    settings.Save();
    Finish(loginCallback, true, "success");
}
