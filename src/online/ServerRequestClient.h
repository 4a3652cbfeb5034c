#pragma once
// The game's only client of its back end: one HTTPS function per operation. A caller asks for an
// operation with its parameters and a handler; the client queues the request, sends one at a time
// through WWWManager as the form field "MSG" (the parameters' JSON, AES-256-CBC encrypted and Base64
// encoded except for the plain functions), reads the reply and calls the handler.
//
// Promises:
// - Every handler is called exactly once: at once when the device is offline ("Network Not
//   Reachable"), else from the request manager's frame step. A failed or timed-out request fails
//   (code 0) after the manager has shown its one message, and so does every request queued behind it.
// - A reply is read as JSON first. Only a text that is not JSON is decrypted (never for dataLoad), and
//   only a decrypted text that still does not parse gets the quote repair. An unreadable reply is a
//   failure with code 0; the client is never left busy.
// - The key and IV come from the configuration ("aesKey", 32 bytes; "aesIV", 16) and are never logged.
//
// A plain object, made on first use and kept for the run. Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/save/OnlineLink.h"
#include "online/ServerReply.h"
#include "frame/GameBasic.h"

struct WebRequestJob;

enum class ServerFunction {
    AddMessage = 0,
    LoginTzorvanimelka = 1,
    SendMailToUser = 2,
    DataSave = 3,
    DataLoad = 4,
    PurchaseProduct = 5,
    PurchaseProductIOS = 6,
    GetCurrentServerTime = 7,
    ClaimMailReward = 8,
    RemoveAccount = 9,
};

// The back end's result codes are the frame's error codes (the same values and names).
using ServerResultCode = ErrorCode;

using ServerParamValue = std::variant<std::string, int32_t, int64_t>;

struct ServerRequest {
    ServerFunction m_function = ServerFunction::AddMessage;
    std::vector<std::pair<std::string, ServerParamValue>> m_params;  // in insertion order
    ServerResponseHandler m_handler;
};

class ServerRequestClient {
  public:
    static constexpr std::string_view kFormField = "MSG";
    static constexpr std::string_view kResultMember = "result";
    static constexpr float kTimeoutSeconds = 31;
    static constexpr int32_t kAppVersion = 105;

    static ServerRequestClient& GetInstance();
    // Drops the instance and its queue without calling any handler (tests, a restart).
    static void ResetInstance();

    bool IsBusy() const { return m_current.has_value(); }
    size_t QueuedCount() const { return m_queue.size(); }

    // The back end's function root; the start-up value is the game rules' host address.
    void SetBaseUrl(std::string url) { m_baseUrl = std::move(url); }
    const std::string& GetBaseUrl() const { return m_baseUrl; }

    // ---- operations (members in the order given) ----
    void RequestLogin(const std::string& playerId, int language, const std::string& deviceModel,
                      const std::string& playerName, const std::string& osType,
                      ServerResponseHandler handler);
    void RequestDataSave(const std::string& playerId, const std::string& saveText,
                         ServerResponseHandler handler);
    void RequestDataLoad(const std::string& playerId, ServerResponseHandler handler);
    void RequestPurchase(const std::string& ident, const std::string& receipt, const std::string& price,
                         const std::string& productId, ServerResponseHandler handler);
    void RequestPurchaseIOS(const std::string& ident, const std::string& receipt, const std::string& price,
                            const std::string& productId, ServerResponseHandler handler);
    void RequestServerTime(const std::string& playerId, ServerResponseHandler handler);
    void RequestClaimMailReward(const std::string& playerId, int64_t mailId, int32_t type,
                                ServerResponseHandler handler);
    void RequestRemoveAccount(const std::string& playerId, ServerResponseHandler handler);

    // Queues a request (or fails it at once when offline).
    void EnqueueRequest(ServerFunction function, std::vector<std::pair<std::string, ServerParamValue>> params,
                        ServerResponseHandler handler);

    // ---- the protocol, public for tests and fuzzing ----

    std::string BuildFunctionUrl(ServerFunction function) const;
    static std::string JoinUrl(std::string_view base, std::string_view path);
    // Saves, purchases and mail claims travel only over verified TLS: "https://" in any case, then more.
    static bool IsHttpsAddress(std::string_view url);
    PayloadMode ModeOf(ServerFunction function) const;
    const std::string& PathOf(ServerFunction function) const;
    // The parameters as a JSON object text, members in insertion order.
    static std::string EncodeParams(const std::vector<std::pair<std::string, ServerParamValue>>& params);
    // Base64 of AES-256-CBC; nullopt when the configured key or IV has the wrong length.
    std::optional<std::string> EncryptPayload(std::string_view text) const { return m_cipher.Encrypt(text); }
    std::optional<std::string> DecryptReply(std::string_view text) const { return m_cipher.Decrypt(text); }
    static std::string RepairReply(std::string_view text) { return ServerPayloadCipher::Repair(text); }
    // Reads a reply as the handler gets it (ServerReply.h).
    ServerReply ReadReply(std::string_view text, PayloadMode mode) const { return m_cipher.Read(text, mode); }

  private:
    ServerRequestClient();
    void RegisterPath(ServerFunction function, std::string path);
    void SendNext();
    void SendCurrent();
    void OnWebResponse(WebRequestJob& job);
    void OnRequestTimeOut(WebRequestJob& job);
    // Forgets the current request and the queue, then fails them all with the text.
    void FailAll(const std::string& text);
    void InstallTimeout();

    std::deque<ServerRequest> m_queue;
    std::optional<ServerRequest> m_current;
    std::map<ServerFunction, std::string> m_functionPaths;
    std::map<ServerFunction, PayloadMode> m_payloadModes;
    std::string m_baseUrl;
    ServerPayloadCipher m_cipher;  // m_aesKey and m_aesIV of the configuration
};
