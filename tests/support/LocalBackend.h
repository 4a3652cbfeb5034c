#pragma once
// A stand-in for the game's back end in tests: HTTPS on 127.0.0.1 at an ephemeral port, with a
// certificate from its own throw-away authority (CaFile() for the client), speaking the request
// protocol: POST /<function> with the body "MSG=<payload>", the payload Base64 of AES-256-CBC of the
// JSON text except for the plain functions dataSave and purchaseProductIOS. Built-in replies let a
// guest and a signed-in player log in, save, load, read the server time, claim mail and buy; tests
// can script replies per function, inject failures and read every request back.
//
// Thread use: the server answers on its own threads; every public member may be called from the
// test's thread at any time. Stop() (and the destructor) never hang, even with requests held.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class Config;
}
namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace testsupport {

class LocalBackend {
  public:
    enum class Failure {
        Http500,  // status 500 with a short text
        Http404,
        // The connection is closed without any reply.
        Reset,
        NoAnswer,       // held until ReleaseHeld() (then answered normally) or Stop() (then reset)
        MalformedBody,  // status 200, a body that is neither JSON nor Base64
        EmptyBody,      // status 200, nothing
    };
    enum class Encoding { Plain, Encrypted };

    struct Recorded {
        std::string method;    // "POST" or "GET"
        std::string path;      // e.g. "/api/dataSave"
        std::string function;  // the last path segment
        std::string contentType;
        bool expectContinue = false;     // the client asked for "100-continue"
        std::string rawBody;             // exactly the bytes received
        bool decoded = false;            // rawBody was "MSG=" + a payload that decoded to JSON
        std::string json;                // the decoded JSON text (empty unless decoded)
        std::optional<Failure> failure;  // what was injected into the answer
    };

    // aesKey 32 bytes, aesIV 16 bytes: the client's configuration values "aesKey" and "aesIV".
    LocalBackend(std::string aesKey, std::string aesIV);
    // Reads "aesKey" and "aesIV" from the configuration.
    explicit LocalBackend(const engine::Config& config);
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Before Start: whether clients may reuse connections. On by default, as with a real server.
    void KeepConnections(bool keep);
    // Makes the certificates, binds 127.0.0.1:0 and starts serving. False (logged) on failure.
    bool Start();
    void Stop();
    bool IsRunning() const;
    int Port() const { return port_; }
    std::string BaseUrl() const;  // "https://127.0.0.1:<port>"
    const std::string& CaFile() const { return caFile_; }
    // After Start: points the game's configuration at this back end's functions, its certificate and
    // its public-address service, which answers a fixed documentation address.
    void ServeGame(engine::Config& config);

    // ---- Scripted replies (replace the built-in reply of the function) ----
    // Answers every request of `function` until ClearReplies.
    void SetReply(const std::string& function, std::string json, Encoding encoding = Encoding::Plain);
    // Answers the next request of `function` once; queued replies go before the SetReply one.
    void QueueReply(const std::string& function, std::string json, Encoding encoding = Encoding::Plain);
    void ClearReplies();
    // How the built-in replies go out (dataLoad always plain: the client never decrypts it).
    void SetBuiltInEncoding(Encoding encoding);

    // ---- Failures (checked before any reply; FailNext first) ----
    void FailFunction(const std::string& function, Failure failure);  // until ClearFailures
    void FailNext(int count, Failure failure);                        // the next `count` requests
    void ClearFailures();
    // Lets every held request go on to its normal answer.
    void ReleaseHeld();
    // Lets every held request go on to `failure` instead (a slow failure); NoAnswer: its normal answer.
    void ReleaseHeldWith(Failure failure);
    int HeldCount() const;

    // ---- What arrived ----
    std::vector<Recorded> Requests() const;
    std::size_t RequestCount() const;
    std::optional<Recorded> LastRequest(std::string_view function) const;
    void ClearRequests();

    // ---- State behind the built-in replies ----
    void SetServerTime(std::int64_t msSince1970);  // default: the system clock
    void SetLatestBuild(int build);                // login "Q4", 105 by default
    void SetSave(const std::string& playerId, std::string data);
    std::optional<std::string> Save(const std::string& playerId) const;
    // A mail object ("mailId", "type", "title", "content", "hasReward", "rewards", ...), offered to
    // every player in the login reply's "E4" (as a JSON string each) until that player claims it.
    void AddMail(nlohmann::json mail);
    // Orders granted by "purchaseProduct": each order id counts once, however often it is verified.
    int PurchaseGrants() const;
    // Whether the player has claimed the mail; marking it is a claim whose answer the client never read.
    bool IsMailClaimed(const std::string& playerId, std::int64_t mailId) const;
    void MarkMailClaimed(const std::string& playerId, std::int64_t mailId);

    // The payload encoding both sides share: Base64(AES-256-CBC(text)) and back.
    std::string Encrypt(std::string_view text) const;
    std::optional<std::string> Decrypt(std::string_view base64) const;

  private:
    struct Scripted {
        std::string json;
        Encoding encoding = Encoding::Plain;
    };
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    void Handle(const httplib::Request& req, httplib::Response& res, std::string body);
    Recorded Decode(const httplib::Request& req, std::string body) const;
    std::optional<Failure> TakeFailure(const std::string& function);
    Answer ReplyFor(const Recorded& rec);
    Answer BuiltIn(const Recorded& rec);
    Answer Encode(std::string json, Encoding encoding) const;
    std::int64_t NowMs() const;

    const std::string aesKey_;
    const std::string aesIV_;

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = -1;
    bool keepConnections_ = true;
    std::string tempDir_;
    std::string caFile_;

    mutable std::mutex mutex_;
    std::condition_variable held_;
    bool stopping_ = false;
    std::uint64_t releaseGeneration_ = 0;
    int heldCount_ = 0;
    std::optional<Failure> releasedWith_;

    std::vector<Recorded> requests_;
    std::map<std::string, std::deque<Scripted>> queued_;
    std::map<std::string, Scripted> replies_;
    Encoding builtInEncoding_ = Encoding::Plain;
    std::map<std::string, Failure> functionFailures_;
    int failNextCount_ = 0;
    Failure failNext_ = Failure::Http500;

    std::optional<std::int64_t> serverTime_;
    int latestBuild_ = 105;
    std::map<std::string, std::string> saves_;
    std::vector<nlohmann::json> mails_;
    std::set<std::pair<std::string, std::int64_t>> claimed_;  // (playerId, mailId)
    std::map<std::string, std::string> purchaseIdents_;       // granted order id -> its receipt
    int purchaseGrants_ = 0;
};

}  // namespace testsupport
