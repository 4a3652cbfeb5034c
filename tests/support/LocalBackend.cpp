/*
 * Runs an HTTPS server on the loopback address that plays the game's back end inside the test
 * process. Each request is decoded, recorded and then either failed on purpose or answered, from a
 * scripted reply if there is one and otherwise by a small built-in back end with saves, mail and
 * purchases. Tests set all this up from their own thread while httplib's threads serve, so the
 * shared state is guarded by one mutex, and a condition variable parks requests that are to get no
 * answer. Connection keeping is chosen before Start, and the addresses are meaningful only after
 * it.
 */
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include "support/LocalBackend.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/Log.h"
#include "support/TestCertificates.h"

namespace testsupport {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The functions whose MSG value is the JSON text itself; every other one is encrypted.
bool IsPlainFunction(std::string_view function) {
    return function == "dataSave" || function == "purchaseProductIOS";
}

std::string LastSegment(std::string_view path) {
    // "/api/dataSave" gives "dataSave"; a path without a slash is returned whole, and one ending
    // in a slash gives an empty name.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A missing member reads as empty text, a string comes without its quotes, and other values come
// as their JSON text: the number 42 and the string "42" both give 42, so either form of a player
// id finds the same save.
std::string Text(const json& obj, const char* member) {
    auto it = obj.find(member);
    if (it == obj.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Closes our end of the connection that `peerPort` opened to `serverPort`, so that the client gets
// no reply at all. httplib keeps the descriptor (and closes it later), so this only shuts it down;
// the zero linger turns that later close into a reset.
bool ResetConnection(int serverPort, int peerPort) {
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty range and the
    // function returns false.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        char* end = nullptr;
        const std::string name = entry.path().filename().string();
        const long fd = std::strtol(name.c_str(), &end, 10);
        if (end == name.c_str() || *end != '\0') continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t len = sizeof local;
        // Files and pipes fail this call and are passed over. A client in this same process has
        // the two ports the other way round, so its own end does not match here.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &len) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != serverPort)
            continue;
        len = sizeof peer;
        // The listening socket shares the server port but has no peer, so it drops out at this
        // call.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &len) != 0 ||
            ntohs(peer.sin_port) != peerPort)
            continue;
        linger hard{1, 0};
        setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        shutdown(static_cast<int>(fd), SHUT_RDWR);
        return true;
    }
    return false;
}

}  // namespace

// Takes any lengths; Start is what refuses a key or IV of the wrong size.
LocalBackend::LocalBackend(std::string aesKey, std::string aesIV)
    : aesKey_(std::move(aesKey)), aesIV_(std::move(aesIV)) {}

LocalBackend::LocalBackend(const engine::Config& config)
    : LocalBackend(config.Get("aesKey"), config.Get("aesIV")) {}

LocalBackend::~LocalBackend() {
    // The server thread must be joined before the members go: destroying a std::thread that is
    // still joinable ends the program.
    Stop();
}

bool LocalBackend::Start() {
    // A second call changes nothing and reports whether the server is up.
    if (server_) return IsRunning();
    if (aesKey_.size() != 32 || aesIV_.size() != 16) {
        engine::LogError("local back end: the key must be 32 bytes and the IV 16 (got {} and {})",
                         aesKey_.size(), aesIV_.size());
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        // Left true, this would make a request held under NoAnswer lose its connection at once
        // instead of waiting.
        stopping_ = false;  // after an earlier Stop
    }
    auto certs = MakeTestCertificates();
    if (!certs) return false;

    std::string dirTemplate = (fs::temp_directory_path() / "tz-backend-XXXXXX").string();
    // mkdtemp writes the name it chose over the X characters in place, so the string holds the
    // real folder afterwards.
    if (!mkdtemp(dirTemplate.data())) {
        engine::LogError("local back end: cannot make a temporary folder");
        return false;
    }
    tempDir_ = dirTemplate;
    caFile_ = (fs::path(tempDir_) / "ca.pem").string();
    {
        std::ofstream out(caFile_, std::ios::binary);
        out << certs->caPem;
        if (!out) {
            engine::LogError("local back end: cannot write {}", caFile_);
            return false;
        }
    }

    server_ = std::make_unique<httplib::SSLServer>(certs->serverCert.get(), certs->serverKey.get());
    if (!server_->is_valid()) {
        engine::LogError("local back end: the TLS context could not be set up");
        server_.reset();
        return false;
    }
    // Connections are kept as a real server keeps them, idle for a second at most, so that Stop()
    // never waits longer for them.
    server_->set_keep_alive_max_count(keepConnections_ ? 100 : 1);
    server_->set_keep_alive_timeout(1);
    // The read limit also bounds the TLS handshake, which a loaded sanitizer build can stretch past a
    // few seconds; idle kept connections still end after the keep-alive limit.
    server_->set_read_timeout(30);
    server_->set_write_timeout(30);
    server_->set_payload_max_length(16u * 1024u * 1024u);
    server_->set_tcp_nodelay(true);  // headers and body go out in separate writes

    // The reader form keeps httplib from reading the body as a form (and from its small form limit):
    // the payload must arrive byte for byte.
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
        // The body arrives in pieces, joined here; returning true asks the reader for the next
        // piece.
        std::string body;
        reader([&](const char* data, size_t n) {
            body.append(data, n);
            return true;
        });
        Handle(req, res, std::move(body));
    });
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res, {}); });

    // Any free port will do, so several back ends can run side by side. port_ is set before the
    // server thread exists, which lets handlers read it without the lock.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        engine::LogError("local back end: cannot bind 127.0.0.1");
        server_.reset();
        return false;
    }
    thread_ = std::thread([this] {
        // A reset connection makes httplib write into a closed socket; the signal that brings must not
        // end the test. Its worker threads are created here and inherit this mask.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        server_->listen_after_bind();
    });
    // Listening begins on the other thread, so this polls every millisecond, for five seconds at
    // most, and Start reports success only once the server is running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) {
        engine::LogError("local back end: the server did not start");
        Stop();
        return false;
    }
    return true;
}

// The order matters. Held handlers are woken first, because the join waits for the server's
// workers and a parked one could otherwise delay it by up to 60 seconds. The lock is given up
// before that, since a woken handler needs it to go on. Scripted replies, records and saves stay
// for a later Start.
void LocalBackend::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    held_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
        tempDir_.clear();
    }
}

void LocalBackend::KeepConnections(bool keep) {
    // Start reads the choice once while setting up the server, so a change after that would have
    // no effect.
    if (server_) {
        engine::LogWarning("local back end: KeepConnections must be called before Start");
        return;
    }
    keepConnections_ = keep;
}

bool LocalBackend::IsRunning() const {
    return server_ && server_->is_running();
}

std::string LocalBackend::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

// Call it after Start, since the addresses contain the bound port. The address look-up is served
// as a standing reply for the function "ip"; ClearReplies removes that too, and the look-up then
// gets a 404.
void LocalBackend::ServeGame(engine::Config& config) {
    config.Set("baseAddress", BaseUrl() + "/api/");
    config.Set("caFile", CaFile());
    config.Set("publicAddressService", BaseUrl() + "/ip");
    SetReply("ip", "203.0.113.7");
}

// ---- configuration by tests ----

void LocalBackend::SetReply(const std::string& function, std::string text, Encoding encoding) {
    // A standing reply, used for every request to the function once its queue is empty; setting it
    // again replaces it.
    std::lock_guard lock(mutex_);
    replies_[function] = {std::move(text), encoding};
}

void LocalBackend::QueueReply(const std::string& function, std::string text, Encoding encoding) {
    // Each queued reply serves one request, oldest first. With A and B queued and C standing, four
    // requests get A, B, C and C.
    std::lock_guard lock(mutex_);
    queued_[function].push_back({std::move(text), encoding});
}

void LocalBackend::ClearReplies() {
    std::lock_guard lock(mutex_);
    replies_.clear();
    queued_.clear();
}

void LocalBackend::SetBuiltInEncoding(Encoding encoding) {
    // Touches only the built-in answers. A few of those stay plain whatever is set here: the
    // consent message, the reply to an unreadable payload and dataLoad.
    std::lock_guard lock(mutex_);
    builtInEncoding_ = encoding;
}

void LocalBackend::FailFunction(const std::string& function, Failure failure) {
    // Lasts until ClearFailures or another call for the same function, unlike FailNext, which runs
    // out.
    std::lock_guard lock(mutex_);
    functionFailures_[function] = failure;
}

void LocalBackend::FailNext(int count, Failure failure) {
    // Counts requests to any function, and a new call replaces what was left of the old count.
    // After FailNext(2, Reset), two requests are reset and the third is treated as usual.
    std::lock_guard lock(mutex_);
    failNextCount_ = count;
    failNext_ = failure;
}

void LocalBackend::ClearFailures() {
    // Requests already held stay held; they need ReleaseHeld or Stop.
    std::lock_guard lock(mutex_);
    functionFailures_.clear();
    failNextCount_ = 0;
}

void LocalBackend::ReleaseHeld() {
    // NoAnswer stands here for "no failure", so the held requests go on to their ordinary replies.
    ReleaseHeldWith(Failure::NoAnswer);
}

void LocalBackend::ReleaseHeldWith(Failure failure) {
    {
        std::lock_guard lock(mutex_);
        releasedWith_ = failure == Failure::NoAnswer ? std::nullopt : std::optional<Failure>(failure);
        // A counter rather than a flag, so that one release frees just the requests waiting now.
        // One held at generation 3 leaves when this becomes 4; one arriving later notes 4 and
        // waits for 5.
        ++releaseGeneration_;
    }
    held_.notify_all();
}

int LocalBackend::HeldCount() const {
    // A request is counted and notes its generation under one hold of the lock, so a test that
    // sees it counted here can release it without missing it.
    std::lock_guard lock(mutex_);
    return heldCount_;
}

std::vector<LocalBackend::Recorded> LocalBackend::Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, because server threads may add to the list as soon as the lock is gone.
    return requests_;
}

std::size_t LocalBackend::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::optional<LocalBackend::Recorded> LocalBackend::LastRequest(std::string_view function) const {
    std::lock_guard lock(mutex_);
    // Searches from the newest back. The name to give is the last part of the path, without
    // "/api/".
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->function == function) return *it;
    return std::nullopt;
}

void LocalBackend::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void LocalBackend::SetServerTime(std::int64_t msSince1970) {
    // Stops the back end's clock at this value; until it is set, NowMs follows the system clock.
    std::lock_guard lock(mutex_);
    serverTime_ = msSince1970;
}

void LocalBackend::SetLatestBuild(int build) {
    std::lock_guard lock(mutex_);
    latestBuild_ = build;
}

void LocalBackend::SetSave(const std::string& playerId, std::string data) {
    std::lock_guard lock(mutex_);
    saves_[playerId] = std::move(data);
}

std::optional<std::string> LocalBackend::Save(const std::string& playerId) const {
    std::lock_guard lock(mutex_);
    auto it = saves_.find(playerId);
    // No save gives nullopt, which a test can tell from a save that is an empty text.
    if (it == saves_.end()) return std::nullopt;
    return it->second;
}

void LocalBackend::AddMail(json mail) {
    // The list is common to all players; who has claimed what is kept apart, by player and mail
    // id.
    std::lock_guard lock(mutex_);
    mails_.push_back(std::move(mail));
}

int LocalBackend::PurchaseGrants() const {
    std::lock_guard lock(mutex_);
    return purchaseGrants_;
}

bool LocalBackend::IsMailClaimed(const std::string& playerId, std::int64_t mailId) const {
    std::lock_guard lock(mutex_);
    return claimed_.count({playerId, mailId}) != 0;
}

void LocalBackend::MarkMailClaimed(const std::string& playerId, std::int64_t mailId) {
    // Has the effect of a claim already made: the player's next claimMailRewardData for this mail
    // gets result 230.
    std::lock_guard lock(mutex_);
    claimed_.insert({playerId, mailId});
}

std::string LocalBackend::Encrypt(std::string_view text) const {
    auto cipher = engine::AesCbcEncrypt(text, aesKey_, aesIV_);
    // A failed encryption gives an empty text, not an error.
    return cipher ? engine::Base64Encode(*cipher) : std::string();
}

std::optional<std::string> LocalBackend::Decrypt(std::string_view base64) const {
    // Text that is not Base64 ends here with nullopt, which Decode turns into a request that is
    // recorded but not marked as decoded.
    auto bytes = engine::Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return engine::AesCbcDecrypt(*bytes, aesKey_, aesIV_);
}

// ---- serving ----

LocalBackend::Recorded LocalBackend::Decode(const httplib::Request& req, std::string body) const {
    // Fills in what can be read without the lock; every request gives a record, even one whose
    // payload makes no sense.
    Recorded rec;
    rec.method = req.method;
    rec.path = req.path;
    rec.function = LastSegment(req.path);
    rec.contentType = req.get_header_value("Content-Type");
    rec.expectContinue = req.get_header_value("Expect").find("100-continue") != std::string::npos;
    rec.rawBody = std::move(body);

    // The value after "MSG=" is taken verbatim: the client does not percent-escape it, so form
    // decoding would turn the "+" of Base64 into blanks.
    constexpr std::string_view kField = "MSG=";
    // A GET, or a body not starting with the field name, is returned undecoded with its raw body
    // kept for the test to look at.
    if (rec.method != "POST" || rec.rawBody.compare(0, kField.size(), kField) != 0) return rec;
    const std::string_view payload = std::string_view(rec.rawBody).substr(kField.size());
    std::optional<std::string> text;
    if (IsPlainFunction(rec.function))
        text = std::string(payload);
    else
        text = Decrypt(payload);
    // Only text that parses is marked decoded. BuiltIn relies on this when it parses the text
    // again without catching errors.
    if (text && json::accept(*text)) {
        rec.decoded = true;
        rec.json = std::move(*text);
    }
    return rec;
}

// Expects the caller to hold the mutex. The FailNext count goes first and is used up; a failure
// set for the function is left in place for the next request.
std::optional<LocalBackend::Failure> LocalBackend::TakeFailure(const std::string& function) {
    if (failNextCount_ > 0) {
        --failNextCount_;
        return failNext_;
    }
    auto it = functionFailures_.find(function);
    if (it != functionFailures_.end()) return it->second;
    return std::nullopt;
}

void LocalBackend::Handle(const httplib::Request& req, httplib::Response& res, std::string body) {
    // Decoding, the slow part, is done before the lock is taken, so requests on other threads are
    // not kept waiting by it.
    Recorded rec = Decode(req, std::move(body));
    std::unique_lock lock(mutex_);
    rec.failure = TakeFailure(rec.function);
    // Recorded before any waiting, so a test can see a request that is still held. The stored copy
    // keeps the failure chosen on arrival, even if a release changes the outcome below.
    requests_.push_back(rec);

    if (rec.failure == Failure::NoAnswer) {
        ++heldCount_;
        const std::uint64_t generation = releaseGeneration_;
        // Bounded as well, so that a forgotten release cannot keep a test alive for long.
        held_.wait_for(lock, std::chrono::seconds(60),
                       [&] { return stopping_ || releaseGeneration_ != generation; });
        --heldCount_;
        if (stopping_) {
            // Still no answer: the client sees the connection end, as with a server going away.
            lock.unlock();
            ResetConnection(port_, req.remote_port);
            return;
        }
        rec.failure = releasedWith_;
    }

    if (rec.failure) {
        switch (*rec.failure) {
            case Failure::Http500:
                res.status = 500;
                res.set_content("Internal Server Error", "text/plain");
                return;
            case Failure::Http404:
                res.status = 404;
                res.set_content("Not Found", "text/plain");
                return;
            case Failure::Reset:
                lock.unlock();
                if (!ResetConnection(port_, req.remote_port))
                    engine::LogWarning("local back end: the connection to reset was not found");
                res.status = 500;  // never arrives
                return;
            case Failure::MalformedBody:
                res.status = 200;
                res.set_content("%%% not a reply %%%", "text/plain");
                return;
            case Failure::EmptyBody:
                res.status = 200;
                return;
            case Failure::NoAnswer:
                break;  // handled above
        }
    }

    Answer answer = ReplyFor(rec);
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
}

LocalBackend::Answer LocalBackend::Encode(std::string text, Encoding encoding) const {
    Answer a;
    if (encoding == Encoding::Encrypted) {
        a.body = Encrypt(text);
        a.contentType = "text/plain";
    } else {
        a.body = std::move(text);
    }
    return a;
}

LocalBackend::Answer LocalBackend::ReplyFor(const Recorded& rec) {
    if (auto q = queued_.find(rec.function); q != queued_.end() && !q->second.empty()) {
        Scripted s = std::move(q->second.front());
        q->second.pop_front();
        return Encode(std::move(s.json), s.encoding);
    }
    if (auto r = replies_.find(rec.function); r != replies_.end())
        return Encode(r->second.json, r->second.encoding);
    return BuiltIn(rec);
}

std::int64_t LocalBackend::NowMs() const {
    if (serverTime_) return *serverTime_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The built-in back end: just enough behaviour for the game's sign-in, saves, mail and purchases.
LocalBackend::Answer LocalBackend::BuiltIn(const Recorded& rec) {
    const std::string& fn = rec.function;
    if (rec.method == "GET") {
        if (fn == "getGDPRMessageNew")
            return Encode(R"({"result":0})", Encoding::Plain);  // no consent needed
        return {404, "Not Found", "text/plain"};
    }

    static const std::set<std::string, std::less<>> kKnown = {"addMessage",
                                                              "loginTzorvanimelka",
                                                              "sendMailToUser",
                                                              "dataSave",
                                                              "dataLoad",
                                                              "purchaseProduct",
                                                              "purchaseProductIOS",
                                                              "getCurrentServerTime",
                                                              "claimMailRewardData",
                                                              "removeAccount"};
    if (!kKnown.count(fn)) return {404, "Not Found", "text/plain"};
    if (!rec.decoded) return Encode(R"({"result":251,"msg":"payload could not be read"})", Encoding::Plain);

    const json in = json::parse(rec.json);
    const std::string player = Text(in, "playerId");
    const Encoding enc = builtInEncoding_;
    json out = json::object();
    out["result"] = 1;

    if (fn == "loginTzorvanimelka") {
        const bool hasSave = saves_.count(player) != 0;
        out["Q4"] = latestBuild_;
        out["Q3"] = NowMs();
        out["C3"] = "US";
        out["nw"] = !hasSave;
        out["nz"] = hasSave;
        json mails = json::array();
        for (const json& m : mails_) {
            json copy = m;
            copy["isClaimed"] = claimed_.count({player, m.value("mailId", std::int64_t{0})}) != 0;
            mails.push_back(copy.dump());  // each mail travels as a JSON string
        }
        out["E4"] = std::move(mails);
    } else if (fn == "dataSave") {
        if (player.empty() || !in.contains("data")) return Encode(R"({"result":251})", enc);
        saves_[player] = Text(in, "data");
    } else if (fn == "dataLoad") {
        if (auto it = saves_.find(player); it != saves_.end()) out["data"] = it->second;
        return Encode(out.dump(), Encoding::Plain);
    } else if (fn == "getCurrentServerTime") {
        out["Q3"] = NowMs();
    } else if (fn == "claimMailRewardData") {
        const std::int64_t mailId = in.value("mailId", std::int64_t{0});
        auto mail = std::find_if(mails_.begin(), mails_.end(),
                                 [&](const json& m) { return m.value("mailId", std::int64_t{0}) == mailId; });
        if (mail == mails_.end()) return Encode(R"({"result":200})", enc);
        if (!claimed_.insert({player, mailId}).second) return Encode(R"({"result":230})", enc);
        out["Q3"] = NowMs();
        out["P0"] = mailId;
        out["P4"] = mail->value("rewards", json::array());
    } else if (fn == "purchaseProduct" || fn == "purchaseProductIOS") {
        const std::string ident = Text(in, "ident");
        if (ident.empty() || Text(in, "receipt").empty()) return Encode(R"({"result":251})", enc);
        // A receipt check: the same order asked again gets the same success and is granted only the
        // first time; a different receipt under an ident already granted is refused.
        const std::string receipt = Text(in, "receipt");
        const auto [order, first] = purchaseIdents_.emplace(ident, receipt);
        out["isSuccess"] = first || order->second == receipt;
        if (first) ++purchaseGrants_;
    } else if (fn == "removeAccount") {
        saves_.erase(player);
    }
    return Encode(out.dump(), enc);
}

}  // namespace testsupport
