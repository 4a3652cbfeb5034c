/*
 * Starts HTTP, HTTPS and file transfers on one libcurl multi handle and hands their outcomes to
 * callbacks. A request that passes the checks in Start goes into requests_, which owns it while
 * curl works on it; one that fails them goes into failedToStart_. Poll moves both kinds into
 * delivering_, the earlier failures first, and runs the callbacks from there once no curl call is
 * in progress. Curl holds raw pointers into the request objects, so a transfer must leave the
 * multi handle before its request is destroyed. A change of the CA file replaces the multi handle,
 * which has to wait until requests_ is empty.
 */
#include "platform/engine/WebRequest.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace engine {

// ---- Network reachability ----

namespace {
// Lies outside the values of Reachability, which count up from 0, so one atomic int holds both "no
// override" and the override itself.
constexpr int kReachabilityUnset = -1;
std::atomic<int> g_reachabilityOverride{kReachabilityUnset};
}  // namespace

Reachability NetworkReachability() {
    const int forced = g_reachabilityOverride.load();
    if (forced != kReachabilityUnset) return static_cast<Reachability>(forced);
    std::string value = Config::Global().Get("network");
    // The cast to unsigned char matters: tolower is undefined for a negative char. Lower-casing
    // makes "None" and "NONE" match "none" below.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (value == "none") return Reachability::None;
    if (value == "carrier") return Reachability::Carrier;
    return Reachability::LocalArea;
}

// Start reads the value when a request begins, so an override to None refuses later network
// requests but does not stop running ones.
void SetNetworkReachability(std::optional<Reachability> value) {
    g_reachabilityOverride.store(value ? static_cast<int>(*value) : kReachabilityUnset);
}

// 30 of 120 bytes gives 0.25. The clamp keeps the result at 1.0 if more bytes arrive than were
// announced, such as 150 of 120.
double WebProgress::Fraction() const {
    if (total == 0) return 0.0;
    return std::min(1.0, static_cast<double>(downloaded) / static_cast<double>(total));
}

// ---- Requests ----

// The extra authorities, parsed once per SetCaFile and shared by the requests started under them.
struct WebClient::TrustedCerts {
    // Owned references, each released once in the destructor; this is why copying is deleted.
    std::vector<X509*> certs;
    TrustedCerts() = default;
    TrustedCerts(const TrustedCerts&) = delete;
    TrustedCerts& operator=(const TrustedCerts&) = delete;
    ~TrustedCerts() {
        for (X509* c : certs) X509_free(c);
    }
};

// One transfer with everything curl points at while it runs: the body to send, the error buffer,
// the header list and the object itself as callback data. It must stay at one address, so it is
// held by unique_ptr and cannot be copied.
struct WebClient::Request {
    WebRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string uploadBody;
    std::string reply;
    std::string statusLine;
    std::size_t maxReplyBytes = 0;
    bool replyTooLarge = false;
    bool isFile = false;
    // Shares ownership, so a SetCaFile during the transfer cannot free certificates that a later
    // TLS handshake of this request still reads.
    std::shared_ptr<const TrustedCerts> extraCerts;
    WebCallback callback;
    char errorText[CURL_ERROR_SIZE] = {};

    Request() = default;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    ~Request() {
        // The easy handle goes first because it still refers to the header list and the error
        // buffer.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const size_t n = size * count;
        // A reply of exactly maxReplyBytes passes. With a limit of 10 and 8 bytes held, a chunk of
        // 2 is taken and a chunk of 3 is refused whole; the 8 bytes already held still reach the
        // callback as the body.
        if (self->reply.size() + n > self->maxReplyBytes) {
            self->replyTooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self->reply.append(data, n);
        return n;
    }

    // Keeps the last status line, so that a failure reads "HTTP/1.1 500 Internal Server Error".
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const size_t n = size * count;
        // Curl passes the header line without a terminating zero, so its length has to come from
        // size and count.
        std::string_view line(data, n);
        if (line.substr(0, 5) == "HTTP/") {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
            self->statusLine.assign(line);
        }
        return n;
    }

    // Adds the extra authorities to the connection's store; the system's stay trusted as well.
    static CURLcode OnSslContext(CURL*, void* sslCtx, void* user) {
        auto* self = static_cast<Request*>(user);
        if (!self->extraCerts) return CURLE_OK;
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
        // The store takes its own reference to the certificate, so TrustedCerts still frees its
        // own.
        for (X509* cert : self->extraCerts->certs) X509_STORE_add_cert(store, cert);  // duplicates are fine
        return CURLE_OK;
    }
};

namespace {

// curl_global_init is meant to run once per process, however many clients are created.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
    return true;
}

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

}  // namespace

WebClient::WebClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) LogError("web: cannot create a transfer handle; every request will fail");
    SetCaFile(Config::Global().Get("caFile"));
}

// The transfers must be detached before the multi handle is cleaned up, hence CancelAll first.
WebClient::~WebClient() {
    CancelAll();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

void WebClient::SetCaFile(std::string path) {
    // Compares the path and not the content, so setting the same path again does not read the file
    // again.
    if (path == caFile_) return;
    caFile_ = std::move(path);
    extraCerts_.reset();
    if (!caFile_.empty()) {
        auto loaded = std::make_shared<TrustedCerts>();
        if (FILE* f = std::fopen(caFile_.c_str(), "rb")) {
            while (X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr)) loaded->certs.push_back(cert);
            std::fclose(f);
            ERR_clear_error();  // the read that ends the loop leaves a "no start line" behind
        }
        if (loaded->certs.empty())
            LogError("web: no certificate could be read from the CA file {}", caFile_);
        else
            extraCerts_ = std::move(loaded);
    }
    // The flag outlives this call while requests run. Until Poll finds none left, Start gives new
    // requests a connection of their own.
    resetConnections_ = true;
    ResetConnectionsIfIdle();
}

void WebClient::ResetConnectionsIfIdle() {
    // Open connections were verified under the old trust; a fresh multi handle drops them.
    if (!resetConnections_ || !requests_.empty()) return;
    resetConnections_ = false;
    if (multi_) curl_multi_cleanup(Multi(multi_));
    multi_ = curl_multi_init();
    if (!multi_) LogError("web: cannot create a transfer handle; every request will fail");
}

WebRequestId WebClient::Post(std::string_view url, std::string body, std::string_view contentType,
                             WebCallback callback, WebRequestOptions options) {
    return Start(url, true, std::move(body), contentType, std::move(callback), options);
}

WebRequestId WebClient::Get(std::string_view url, WebCallback callback, WebRequestOptions options) {
    return Start(url, false, {}, {}, std::move(callback), options);
}

// Takes its id from the same counter as running requests, so the caller can pass it to Cancel,
// though IsRunning reports false for it.
WebRequestId WebClient::FailLater(std::string error, WebCallback callback) {
    WebRequestId id = nextId_++;
    WebResult result;
    result.id = id;
    result.error = std::move(error);
    failedToStart_.push_back({std::move(result), std::move(callback)});
    return id;
}

WebRequestId WebClient::Start(std::string_view url, bool post, std::string body, std::string_view contentType,
                              WebCallback callback, const WebRequestOptions& options) {
    const char* method = post ? "POST" : "GET";
    // Decided before the reachability check, so files can be read with no network.
    const bool isFile = StartsWithNoCase(url, "file:");
    if (isFile && post) {
        LogWarning("web: POST to a file address refused");
        return FailLater("file addresses can only be read", std::move(callback));
    }
    if (!isFile && NetworkReachability() == Reachability::None) {
        LogInfo("web: {} {} not sent: no network", method, url);
        return FailLater("network not reachable", std::move(callback));
    }
    // The type is pasted into a header line below, where a line break would end that header and
    // begin another.
    if (contentType.find_first_of("\r\n") != std::string_view::npos)
        return FailLater("content type holds a line break", std::move(callback));
    // Curl receives the address as a C string, which would silently end at the first zero byte.
    if (url.find('\0') != std::string_view::npos) return FailLater("malformed address", std::move(callback));

    auto req = std::make_unique<Request>();
    req->easy = curl_easy_init();
    if (!multi_ || !req->easy) return FailLater("cannot create a transfer", std::move(callback));
    req->id = nextId_++;
    req->maxReplyBytes = options.maxReplyBytes;
    req->isFile = isFile;
    req->extraCerts = extraCerts_;
    req->callback = std::move(callback);
    req->uploadBody = std::move(body);

    CURL* e = req->easy;
    // A local is enough here because curl copies string options; the POST body further down is
    // different.
    const std::string urlText(url);
    curl_easy_setopt(e, CURLOPT_URL, urlText.c_str());
    // Lets Poll get from a finished easy handle back to its request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, req.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, req->errorText);
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, post ? "http,https" : "http,https,file");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, req.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, req.get());

    // Verification stays on whatever the caller wants; the CA file only adds authorities.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The shared store cache would keep authorities added for one connection for later ones.
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    if (req->extraCerts) {
        if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Request::OnSslContext) != CURLE_OK)
            LogWarning("web: this libcurl cannot add the CA file; only system authorities are trusted");
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, req.get());
    }
    if (post || resetConnections_) {
        // A POST goes out once: on a kept connection that the server has closed, libcurl would send it
        // again unasked. After a change of trust, older transfers' connections are not used either.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        // FRESH_CONNECT avoids taking an older connection, and this closes the new one afterwards
        // instead of keeping it for another request.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    if (options.timeoutSeconds > 0) {
        // Curl reads 0 as no timeout, so a tiny positive value is raised to 1: 0.0004 seconds
        // rounds to 0 ms and becomes 1 ms, while 2.5 seconds gives 2500.
        const long ms = std::max(1L, std::lround(options.timeoutSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    }

    if (post) {
        // libcurl would otherwise ask for "100 Continue" before a large body and wait for it.
        req->headers = curl_slist_append(req->headers, "Expect:");
        // A header name with nothing after the colon tells curl to leave that header out; without
        // it, curl would add its own form content type to the POST.
        const std::string typeHeader = "Content-Type: " + std::string(contentType);
        req->headers =
            curl_slist_append(req->headers, contentType.empty() ? "Content-Type:" : typeHeader.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, req->headers);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes; otherwise curl would measure it as a
        // C string.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->uploadBody.size()));
        // Curl does not copy this buffer, so it must be the request's own uploadBody and must not
        // change until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, req->uploadBody.data());
    }

    if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK)
        return FailLater("cannot start the transfer", std::move(req->callback));
    // Read before the move below, after which req is empty.
    const WebRequestId id = req->id;
    requests_.emplace(id, std::move(req));
    return id;
}

bool WebClient::Cancel(WebRequestId id) {
    if (auto it = requests_.find(id); it != requests_.end()) {
        curl_multi_remove_handle(Multi(multi_), it->second->easy);
        requests_.erase(it);
        return true;
    }
    // These entries are blanked instead of erased because Poll may be walking delivering_ by
    // index. A second Cancel finds no callback and returns false.
    for (auto* list : {&failedToStart_, &delivering_}) {
        auto it =
            std::find_if(list->begin(), list->end(), [id](const Finished& f) { return f.result.id == id; });
        if (it != list->end() && it->callback) {
            it->callback = nullptr;  // delivery skips it
            return true;
        }
    }
    return false;
}

void WebClient::CancelAll() {
    for (auto& [id, req] : requests_) curl_multi_remove_handle(Multi(multi_), req->easy);
    requests_.clear();
    failedToStart_.clear();
    for (auto& f : delivering_) f.callback = nullptr;
}

void WebClient::Poll() {
    if (polling_) {
        LogWarning("web: Poll called from inside a web callback; ignored");
        return;
    }
    polling_ = true;
    delivering_ = std::move(failedToStart_);
    // A moved-from vector has no guaranteed content, and callbacks that start failing requests
    // append to this one.
    failedToStart_.clear();

    if (!requests_.empty() && multi_) {
        int running = 0;
        if (CURLMcode mc = curl_multi_perform(Multi(multi_), &running); mc != CURLM_OK)
            LogError("web: transfer step failed: {}", curl_multi_strerror(mc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Request* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            auto it = raw ? requests_.find(raw->id) : requests_.end();
            if (it == requests_.end()) continue;
            Request& req = *it->second;

            WebResult result;
            result.id = req.id;
            long status = 0;
            curl_easy_getinfo(req.easy, CURLINFO_RESPONSE_CODE, &status);
            result.status = req.isFile ? 0 : static_cast<int>(status);
            result.body = std::move(req.reply);
            // Must be read before curl_multi_remove_handle, which invalidates the message.
            const CURLcode code = msg->data.result;
            if (code != CURLE_OK) {
                // Curl itself reports just a write error here, so the flag set in OnBody supplies
                // the real reason.
                if (req.replyTooLarge)
                    result.error = fmt::format("reply longer than {} bytes", req.maxReplyBytes);
                else
                    result.error = req.errorText[0] ? req.errorText : curl_easy_strerror(code);
            } else if (!req.isFile && (status < 200 || status >= 300)) {
                result.error = req.statusLine.empty() ? fmt::format("HTTP {}", status) : req.statusLine;
            }
            if (!result.error.empty()) LogWarning("web: request {} failed: {}", req.id, result.error);

            curl_multi_remove_handle(Multi(multi_), req.easy);
            // Erasing first would destroy the callback. By the time it runs, IsRunning is false
            // and Progress is empty for this id.
            delivering_.push_back({std::move(result), std::move(req.callback)});
            requests_.erase(it);
        }
    }
    // Runs before the callbacks, so requests they start already use the new handle.
    ResetConnectionsIfIdle();

    // Callbacks may start or cancel requests; one that throws leaves the rest for the next Poll.
    std::size_t next = 0;
    // Runs on normal exit and on an exception. If the second of three callbacks throws, next is 2,
    // so the third result goes to the front of failedToStart_ and the second is not repeated.
    struct Restore {
        WebClient& self;
        std::size_t& next;
        ~Restore() {
            if (next < self.delivering_.size())
                self.failedToStart_.insert(self.failedToStart_.begin(),
                                           std::make_move_iterator(self.delivering_.begin() + next),
                                           std::make_move_iterator(self.delivering_.end()));
            self.delivering_.clear();
            self.polling_ = false;
        }
    } restore{*this, next};
    while (next < delivering_.size()) {
        Finished f = std::move(delivering_[next]);
        ++next;
        if (f.callback) f.callback(f.result);
    }
}

void WebClient::Wait(std::chrono::milliseconds timeout) {
    // A waiting failure means the next Poll already has something to report, so there is no reason
    // to block.
    if (!failedToStart_.empty() || !multi_) return;
    int fds = 0;
    curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(timeout.count()), &fds);
}

bool WebClient::IsRunning(WebRequestId id) const {
    return requests_.count(id) != 0;
}

std::optional<WebProgress> WebClient::Progress(WebRequestId id) const {
    auto it = requests_.find(id);
    if (it == requests_.end()) return std::nullopt;
    curl_off_t downloaded = 0;
    // Curl reports -1 while the length is unknown; that becomes 0 below, the value Fraction treats
    // as unknown.
    curl_off_t total = -1;
    curl_easy_getinfo(it->second->easy, CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
    curl_easy_getinfo(it->second->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    WebProgress p;
    p.downloaded = downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0;
    p.total = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    return p;
}

}  // namespace engine
