/*
 * Turns operations into form posts to the back end and hands the replies to handlers. An operation
 * passes its parameters to EnqueueRequest; SendNext moves the front of m_queue into m_current, and
 * SendCurrent encodes it, encrypts it where the payload mode asks for that, and posts it through
 * WWWManager. The reply comes back in OnWebResponse, which runs the handler, clears m_current and
 * starts the next request. A failed reply or a time-out goes through FailAll, which empties the
 * queue. Reply callbacks find the client through Slot() and compare g_generation, so it can be
 * replaced while a post is in flight.
 */
#include "online/ServerRequestClient.h"

#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>

#include "core/define/GameDefine.h"
#include "online/WWWManager.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"

namespace {

constexpr std::string_view kContentType = "application/x-www-form-urlencoded";
constexpr const char* kNotReachable = "Network Not Reachable";
constexpr const char* kTimedOut = "Request Timeout";

// Null until GetInstance fills it and again after ResetInstance, so callbacks that outlive the
// client test it before use.
std::unique_ptr<ServerRequestClient>& Slot() {
    static std::unique_ptr<ServerRequestClient> instance;
    return instance;
}

// Bumped whenever the request in flight is dropped (failure, time-out, reset), so that a reply that
// still arrives for it is ignored.
uint64_t g_generation = 0;

void CallHandler(const ServerResponseHandler& handler, bool success, int code, const std::string& text) {
    if (!handler) return;
    // A throwing handler must not leave the client busy: the request is over either way.
    try {
        handler(success, code, text);
    } catch (const std::exception& e) {
        engine::LogError("back end: a reply handler failed: {}", e.what());
    }
}

}  // namespace

// ---- the instance ----

ServerRequestClient& ServerRequestClient::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new ServerRequestClient());
    return *slot;
}

void ServerRequestClient::ResetInstance() {
    // Without the bump, a reply to the old instance's post could reach a new instance made before
    // it arrives, as Slot() is filled again by then.
    ++g_generation;
    Slot().reset();
}

// Key and IV are read once, here; a later change to the configuration needs ResetInstance to take
// effect.
ServerRequestClient::ServerRequestClient()
    : m_cipher(engine::Config::Global().Get("aesKey"), engine::Config::Global().Get("aesIV")) {
    RegisterPath(ServerFunction::AddMessage, "addMessage");
    RegisterPath(ServerFunction::LoginTzorvanimelka, "loginTzorvanimelka");
    RegisterPath(ServerFunction::SendMailToUser, "sendMailToUser");
    RegisterPath(ServerFunction::DataSave, "dataSave");
    RegisterPath(ServerFunction::DataLoad, "dataLoad");
    RegisterPath(ServerFunction::PurchaseProduct, "purchaseProduct");
    RegisterPath(ServerFunction::PurchaseProductIOS, "purchaseProductIOS");
    RegisterPath(ServerFunction::GetCurrentServerTime, "getCurrentServerTime");
    RegisterPath(ServerFunction::ClaimMailReward, "claimMailRewardData");
    RegisterPath(ServerFunction::RemoveAccount, "removeAccount");
    m_payloadModes[ServerFunction::DataSave] = PayloadMode::ZipSend;
    m_payloadModes[ServerFunction::DataLoad] = PayloadMode::ZipReceive;
    m_payloadModes[ServerFunction::PurchaseProductIOS] = PayloadMode::NoneEncode;

    const engine::Config& config = engine::Config::Global();
    m_baseUrl =
        GameDefine::Define::_HostURL.empty() ? config.Get("baseAddress") : GameDefine::Define::_HostURL;
    // A bad key or IV is reported but does not stop construction: dataSave and purchaseProductIOS
    // send their requests without the cipher.
    if (!m_cipher.Valid())
        engine::LogError("back end: aesKey must be 32 bytes and aesIV 16; encrypted requests will fail");
    // With no world yet, asking for the manager could log an error. SendCurrent installs the hook
    // again before each post.
    if (engine::World::Current()) InstallTimeout();
}

void ServerRequestClient::RegisterPath(ServerFunction function, std::string path) {
    m_functionPaths.emplace(function, std::move(path));
}

// Repeated before each post because the manager may have been destroyed and made anew since the
// last one.
void ServerRequestClient::InstallTimeout() {
    WWWManager* manager = WWWManager::Instance();
    if (!manager) return;
    manager->timeout_time = kTimeoutSeconds;
    // Captures nothing: the hook lives in the manager and may outlast this client, so it looks up
    // the current one when it fires.
    manager->CallbackTimeOut = [](WebRequestJob& job) {
        if (auto& client = Slot()) client->OnRequestTimeOut(job);
    };
}

// ---- operations ----

void ServerRequestClient::RequestLogin(const std::string& playerId, int language,
                                       const std::string& deviceModel, const std::string& playerName,
                                       const std::string& osType, ServerResponseHandler handler) {
    EnqueueRequest(ServerFunction::LoginTzorvanimelka,
                   {{"playerId", playerId},
                    {"language", int32_t{language}},
                    {"deviceModel", deviceModel},
                    {"playerName", playerName},
                    {"osType", osType},
                    {"appVer", kAppVersion}},
                   std::move(handler));
}

void ServerRequestClient::RequestDataSave(const std::string& playerId, const std::string& saveText,
                                          ServerResponseHandler handler) {
    // RunZip is applied here, before the request is queued; the ZipSend mode then makes
    // SendCurrent leave the JSON around it unencrypted.
    EnqueueRequest(ServerFunction::DataSave,
                   {{"playerId", playerId}, {"data", GameDefine::Define::RunZip(saveText)}},
                   std::move(handler));
}

void ServerRequestClient::RequestDataLoad(const std::string& playerId, ServerResponseHandler handler) {
    EnqueueRequest(ServerFunction::DataLoad, {{"playerId", playerId}}, std::move(handler));
}

void ServerRequestClient::RequestPurchase(const std::string& ident, const std::string& receipt,
                                          const std::string& price, const std::string& productId,
                                          ServerResponseHandler handler) {
    const bool ios = GameDefine::Define::_OSType == GameDefine::OSType::IOS;
    EnqueueRequest(ServerFunction::PurchaseProduct,
                   {{"playerId", GameDefine::Define::GetGameCenterIdnr()},
                    {"receipt", receipt},
                    {"ident", ident},
                    {"price", price},
                    {"productId", productId},
                    {"osType", std::string(ios ? "ios" : "aos")}},
                   std::move(handler));
}

void ServerRequestClient::RequestPurchaseIOS(const std::string& ident, const std::string& receipt,
                                             const std::string& price, const std::string& productId,
                                             ServerResponseHandler handler) {
    EnqueueRequest(ServerFunction::PurchaseProductIOS,
                   {{"playerId", GameDefine::Define::GetGameCenterIdnr()},
                    {"receipt", receipt},
                    {"ident", ident},
                    {"price", price},
                    {"productId", productId}},
                   std::move(handler));
}

void ServerRequestClient::RequestServerTime(const std::string& playerId, ServerResponseHandler handler) {
    EnqueueRequest(ServerFunction::GetCurrentServerTime, {{"playerId", playerId}}, std::move(handler));
}

void ServerRequestClient::RequestClaimMailReward(const std::string& playerId, int64_t mailId, int32_t type,
                                                 ServerResponseHandler handler) {
    EnqueueRequest(ServerFunction::ClaimMailReward,
                   {{"playerId", playerId}, {"mailId", mailId}, {"type", type}}, std::move(handler));
}

void ServerRequestClient::RequestRemoveAccount(const std::string& playerId, ServerResponseHandler handler) {
    EnqueueRequest(ServerFunction::RemoveAccount, {{"playerId", playerId}}, std::move(handler));
}

// ---- the queue ----

void ServerRequestClient::EnqueueRequest(ServerFunction function,
                                         std::vector<std::pair<std::string, ServerParamValue>> params,
                                         ServerResponseHandler handler) {
    // The handler can run before this call returns: here when offline, and through SendNext when
    // the request fails before it is posted. A caller must have its own state ready first.
    if (engine::NetworkReachability() == engine::Reachability::None) {
        CallHandler(handler, false, 0, kNotReachable);
        return;
    }
    m_queue.push_back(ServerRequest{function, std::move(params), std::move(handler)});
    if (!m_current) SendNext();
}

void ServerRequestClient::SendNext() {
    // A request that cannot even be sent fails at once, and the next one is tried.
    while (!m_current && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        SendCurrent();
    }
}

// Needs m_current to be set. After a post it stays set until the reply or the time-out; after a
// failure before posting it is cleared, which lets the loop in SendNext go on.
void ServerRequestClient::SendCurrent() {
    const ServerFunction function = m_current->m_function;
    std::string text = EncodeParams(m_current->m_params);
    const PayloadMode mode = ModeOf(function);
    std::string failure;
    if (mode == PayloadMode::Default || mode == PayloadMode::ZipReceive) {
        // Without a cipher text the request fails; it does not fall back to sending the JSON as
        // plain text.
        if (auto encrypted = EncryptPayload(text))
            text = std::move(*encrypted);
        else
            failure = "The request could not be encrypted";
    }
    const std::string url = BuildFunctionUrl(function);
    // Each check runs only while failure is still empty, so the handler gets the first reason and
    // no manager is made for a request that cannot go out.
    if (failure.empty() && !IsHttpsAddress(url)) failure = "The back-end address is not https";
    WWWManager* manager = failure.empty() ? WWWManager::Instance() : nullptr;
    if (failure.empty() && !manager) failure = "No web request manager";
    if (!failure.empty()) {
        engine::LogError("back end: {} not sent: {}", PathOf(function), failure);
        // m_current is cleared before the handler runs, so a request the handler queues finds an
        // idle client and is sent at once instead of waiting behind the failed one.
        ServerRequest failed = std::move(*m_current);
        m_current.reset();
        CallHandler(failed.m_handler, false, 0, failure);
        return;
    }

    InstallTimeout();
    // The manager gives the collected fields to the next posted job, so no other post may come
    // between AddField and LoadWWWAsync.
    WebFormBody& form = manager->WWWRequest();
    form.SetHeader("Content-Type", std::string(kContentType));
    form.AddField(kFormField, text);
    // A copy taken now: if g_generation is 4 here and FailAll raises it to 5, the callback
    // compares 4 with 5 and drops the reply.
    const uint64_t generation = g_generation;
    manager->LoadWWWAsync(url, true, [generation](WebRequestJob& job) {
        auto& client = Slot();
        if (client && generation == g_generation) client->OnWebResponse(job);
    });
}

void ServerRequestClient::OnWebResponse(WebRequestJob& job) {
    if (!m_current) return;
    if (!WWWManager::IsSuccessWWWObject(job)) {
        // The manager has shown the error text; nothing queued behind this request goes out either.
        std::string error = job.m_request ? job.m_request->Error() : std::string();
        if (error.empty()) error = "UknowFailed";
        // Must come before FailAll: the handlers called there may queue new posts, and stopping
        // afterwards would wipe those out.
        if (WWWManager* manager = WWWManager::Instance()) manager->StopAllLoadWWW();
        FailAll(error);
        return;
    }
    const ServerReply reply = ReadReply(job.m_request->Text(), ModeOf(m_current->m_function));
    if (!reply.readable)
        engine::LogWarning("back end: the reply of {} could not be read", PathOf(m_current->m_function));
    // The handler runs while this request is still current, so a request it makes waits its turn.
    const ServerResponseHandler handler = m_current->m_handler;
    // The handler above is a copy and this a local because the handler may call ResetInstance,
    // which destroys this client along with m_current.
    const uint64_t generation = g_generation;
    // Code 1 alone counts as success. Another code fails just this request; unlike a transport
    // error, it leaves the queue to go on.
    CallHandler(handler, reply.code == 1, reply.code, reply.text);
    // g_generation is compared first and is not a member, so the test works even when the handler
    // has destroyed this object.
    if (generation != g_generation || !Slot()) return;  // the handler dropped everything
    m_current.reset();
    SendNext();
}

void ServerRequestClient::OnRequestTimeOut(WebRequestJob& job) {
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->ShowLoadingBar(false, 0);
        scene->ShowNetworkErrorMessage(eErrorCode_UknowFailed);
    }
    if (!m_current) return;
    if (WWWManager* manager = WWWManager::Instance()) manager->StopAllLoadWWW();
    FailAll(kTimedOut);
}

void ServerRequestClient::FailAll(const std::string& text) {
    // Takes the current request first, then the queue in order: one current and two queued give
    // three handler calls. The members are emptied before those calls, so requests the handlers
    // make are not failed as well.
    std::vector<ServerRequest> dropped;
    if (m_current) dropped.push_back(std::move(*m_current));
    m_current.reset();
    for (ServerRequest& request : m_queue) dropped.push_back(std::move(request));
    m_queue.clear();
    // Raised before the handlers run, so the posts they make carry the new generation and their
    // replies are accepted.
    ++g_generation;
    // Handlers may send new requests; those start afresh.
    for (const ServerRequest& request : dropped) CallHandler(request.m_handler, false, 0, text);
}

// ---- the protocol ----

PayloadMode ServerRequestClient::ModeOf(ServerFunction function) const {
    auto it = m_payloadModes.find(function);
    return it == m_payloadModes.end() ? PayloadMode::Default : it->second;
}

const std::string& ServerRequestClient::PathOf(ServerFunction function) const {
    static const std::string none;
    auto it = m_functionPaths.find(function);
    return it == m_functionPaths.end() ? none : it->second;
}

// Leaves a single slash at the joint: "host/api//" and "/dataSave" give "host/api/dataSave". An
// empty base gives "/dataSave", which IsHttpsAddress then refuses.
std::string ServerRequestClient::JoinUrl(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string url(base);
    url += '/';
    url += path;
    return url;
}

bool ServerRequestClient::IsHttpsAddress(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The scheme has 8 characters. A URL of just those has no host and is refused, and the test
    // keeps url[i] below within bounds.
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

std::string ServerRequestClient::BuildFunctionUrl(ServerFunction function) const {
    const std::string& path = PathOf(function);
    if (WWWManager::IsProtocolPath(path)) return path;
    return JoinUrl(m_baseUrl, path);
}

std::string ServerRequestClient::EncodeParams(
    const std::vector<std::pair<std::string, ServerParamValue>>& params) {
    // ordered_json keeps insertion order, where plain nlohmann::json would sort by name. A mail
    // claim gives {"playerId":"p1","mailId":7,"type":2}.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A name given twice keeps its first position and takes the last value. The lambda uses an
    // alias for name because C++17 does not let it capture a structured binding directly.
    for (const auto& [name, value] : params)
        std::visit([&, &key = name](const auto& v) { object[key] = v; }, value);
    // A text that is not UTF-8 goes out with replacement characters rather than failing the request.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
