#pragma once
// Web requests over libcurl's multi interface, driven by the frame loop: Post / Get start a request,
// Poll (once a frame, on the main thread) moves every transfer on without blocking and runs the
// callbacks of the finished ones. Also the device's network reachability as the game asks for it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---- Network reachability ----

enum class Reachability { None, Carrier, LocalArea };

// The test hook when set, else the configuration value "network" (env TZ_NETWORK): "none",
// "carrier", anything else LocalArea. Safe to call from any thread.
Reachability NetworkReachability();
// Overrides what NetworkReachability reports; nullopt returns to the configuration.
void SetNetworkReachability(std::optional<Reachability> value);

// ---- Requests ----

using WebRequestId = std::uint64_t;  // 0 is never a request

struct WebResult {
    WebRequestId id = 0;
    int status = 0;     // HTTP status; 0 when no HTTP reply arrived and for file:// reads
    std::string body;   // the reply body, also for a non-2xx status
    std::string error;  // empty on success; the transport's message, or the status line for non-2xx
    bool Ok() const { return error.empty(); }
};

struct WebProgress {
    std::uint64_t downloaded = 0;
    std::uint64_t total = 0;  // 0 while unknown (no Content-Length yet)
    // 0..1; 0 while the total is unknown.
    double Fraction() const;
};

struct WebRequestOptions {
    double timeoutSeconds = 0;                        // whole transfer; 0 = none
    std::size_t maxReplyBytes = 64u * 1024u * 1024u;  // a longer reply fails the request
};

using WebCallback = std::function<void(const WebResult&)>;

// Owns one libcurl multi handle (and so its connection cache). Main thread only.
//
// Promises:
// - A callback runs only inside Poll, on the thread that calls Poll, exactly once per request unless
//   the request is cancelled first; a request that cannot even start (bad address, no network) is
//   reported in the next Poll, never from inside Post or Get.
// - TLS always verifies the peer and the host name. The CA file (SetCaFile) is trusted in addition
//   to the system's authorities; there is no way to turn verification off.
// - No "Expect: 100-continue"; redirects are not followed (a 3xx is a failure); http, https, and for
//   Get also file:// addresses.
// - A POST is sent exactly once, on a connection of its own: never repeated by the transport.
// - Inside a callback, Post, Get and Cancel may be called; Poll may not (it returns at once), and
//   the client must not be destroyed there.
class WebClient {
  public:
    // Takes the CA file from the configuration value "caFile" (empty: system authorities only).
    WebClient();
    // Cancels whatever still runs; no callback is called.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // A PEM file of extra authorities to trust; empty removes it. A file that cannot be read is
    // logged and trusts nothing extra. Connections already open are closed once no request runs,
    // so that no later request goes out under the old trust.
    void SetCaFile(std::string path);
    const std::string& CaFile() const { return caFile_; }

    // POST of body as raw bytes with the header "Content-Type: <contentType>" (none when empty).
    WebRequestId Post(std::string_view url, std::string body, std::string_view contentType,
                      WebCallback callback, WebRequestOptions options = {});
    WebRequestId Get(std::string_view url, WebCallback callback, WebRequestOptions options = {});

    // Stops the request; its callback is never called. False when it is unknown or already done.
    bool Cancel(WebRequestId id);
    void CancelAll();

    // Non-blocking: drives the transfers, then calls the callbacks of the requests that finished, in
    // the order they finished.
    void Poll();

    // Blocks up to `timeout` until a transfer has something to do. For tests and tools only: the
    // frame loop never waits here.
    void Wait(std::chrono::milliseconds timeout);

    bool IsRunning(WebRequestId id) const;
    std::size_t RunningCount() const { return requests_.size(); }
    // Download progress of a running request; nullopt when it is not running.
    std::optional<WebProgress> Progress(WebRequestId id) const;

  private:
    struct Request;
    struct TrustedCerts;
    struct Finished {
        WebResult result;
        WebCallback callback;
    };

    WebRequestId Start(std::string_view url, bool post, std::string body, std::string_view contentType,
                       WebCallback callback, const WebRequestOptions& options);
    WebRequestId FailLater(std::string error, WebCallback callback);
    void ResetConnectionsIfIdle();

    void* multi_ = nullptr;  // CURLM*, kept opaque so that users need no curl header
    std::string caFile_;
    std::shared_ptr<const TrustedCerts> extraCerts_;
    bool resetConnections_ = false;
    bool polling_ = false;
    WebRequestId nextId_ = 1;
    std::map<WebRequestId, std::unique_ptr<Request>> requests_;
    std::vector<Finished> failedToStart_;  // reported in the next Poll
    std::vector<Finished> delivering_;     // finished in this Poll, callbacks not yet run
};

}  // namespace engine
