/*
 * Drives engine::WebClient against a LocalBackend started afresh for each fixture test, first to
 * check the client's own rules and then the protocol the back end speaks. A test posts a request,
 * and PollUntil pumps the client until the callback has stored a result or the server has reached
 * a wanted state. The back end records what arrives and can be told to fail, hold or script its
 * replies, so both ends of an exchange can be compared. Network reachability and the TZ_NETWORK
 * variable are process-wide, so tests that change them depend on a reset afterwards.
 */
#include "platform/engine/WebRequest.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/Config.h"
#include "support/LocalBackend.h"

namespace {

using nlohmann::json;
using testsupport::LocalBackend;
using namespace std::chrono_literals;

constexpr const char* kForm = "application/x-www-form-urlencoded";

class WebRequestTest : public ::testing::Test {
  protected:
    // The configuration has to be loaded before the back end is built from it, and the server has
    // to be started before a test asks for its address. A fatal failure here makes the test body
    // be skipped.
    void SetUp() override {
        config_ = std::make_unique<engine::Config>();
        ASSERT_TRUE(config_->LoadFile(std::string(TZ_TEST_SOURCE_DIR) + "/config/game.json"));
        backend_ = std::make_unique<LocalBackend>(*config_);
        ASSERT_TRUE(backend_->Start());
        // A fixed time lets replies that carry the clock be compared exactly, as Q3 is below.
        backend_->SetServerTime(1700000000123);
    }
    // The reachability override outlives the fixture object, so a test that sets it to None would
    // otherwise cut off the network for the following ones.
    void TearDown() override { engine::SetNetworkReachability(std::nullopt); }

    // Polls as the frame loop would until done() holds; false if that takes longer than `limit`. The
    // limit only guards against a hang: a loaded machine under the sanitizers needs seconds for the
    // megabyte upload.
    bool PollUntil(engine::WebClient& client, const std::function<bool()>& done,
                   std::chrono::milliseconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline, so work that completes in the last round
        // still counts as success. It may also look at the server's state, such as HeldCount,
        // which is why each wait is kept short instead of lasting until the client itself has
        // news.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Raised only around Poll, so a callback that runs during Post or Wait finds it false
            // and fails the check in Call.
            insidePoll_ = true;
            client.Poll();
            insidePoll_ = false;
            client.Wait(5ms);
        }
        return true;
    }

    std::string Url(std::string_view function) const {
        return backend_->BaseUrl() + "/api/" + std::string(function);
    }

    // The body the game's request client sends for a function.
    std::string Body(std::string_view function, const std::string& jsonText) const {
        // These two functions send their JSON in the clear and the others encrypt it. The choice
        // has to match what the back end expects for each function, or the payload would not be
        // understood.
        const bool plain = function == "dataSave" || function == "purchaseProductIOS";
        return "MSG=" + (plain ? jsonText : backend_->Encrypt(jsonText));
    }

    // One request, waited for; checks that its callback ran inside Poll on this thread.
    engine::WebResult Call(engine::WebClient& client, std::string_view function, const std::string& jsonText,
                           engine::WebRequestOptions options = {}) {
        // The callback writes to this local through a reference, so the wait has to happen before
        // Call returns.
        std::optional<engine::WebResult> result;
        client.Post(
            Url(function), Body(function, jsonText), kForm,
            [&](const engine::WebResult& r) {
                EXPECT_TRUE(insidePoll_);
                EXPECT_EQ(std::this_thread::get_id(), testThread_);
                result = r;
            },
            options);
        EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); })) << function;
        // After a timeout, already recorded as a failure by the line above, the caller gets a
        // default result instead of an exception from an empty optional.
        return result.value_or(engine::WebResult{});
    }

    // Members are destroyed in reverse order, so the back end goes before the configuration it was
    // built from.
    std::unique_ptr<engine::Config> config_;
    std::unique_ptr<LocalBackend> backend_;
    bool insidePoll_ = false;
    // Taken when the fixture is constructed, on the thread that later runs the test body.
    const std::thread::id testThread_ = std::this_thread::get_id();
};

// ---- the client ----

TEST_F(WebRequestTest, PostOverTlsSucceedsWithTheTestAuthorityAndArrivesVerbatim) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    // Call builds its own body from the same JSON. The comparison with rawBody below therefore
    // also relies on Encrypt giving the same output for the same input.
    const std::string body = Body("getCurrentServerTime", R"({"playerId":"guest"})");

    engine::WebResult r = Call(client, "getCurrentServerTime", R"({"playerId":"guest"})");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(json::parse(r.body), json::parse(R"({"result":1,"Q3":1700000000123})"));

    auto rec = backend_->LastRequest("getCurrentServerTime");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->rawBody, body);  // "+", "/" and "=" untouched
    EXPECT_EQ(rec->json, R"({"playerId":"guest"})");
    EXPECT_EQ(rec->contentType, kForm);
    EXPECT_FALSE(rec->expectContinue);
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST_F(WebRequestTest, TlsFailsWithoutTheTestAuthority) {
    // A server that keeps connections, so that the last step would catch a reused one.
    backend_ = std::make_unique<LocalBackend>(*config_);
    // Chosen between construction and Start, so that it holds from the first connection. This
    // replacement server did not get the fixed time from SetUp, which is fine because no reply's
    // content is compared here.
    backend_->KeepConnections(true);
    ASSERT_TRUE(backend_->Start());
    engine::WebClient client;  // system authorities only
    engine::WebResult r = Call(client, "getCurrentServerTime", R"({"playerId":"guest"})");
    EXPECT_FALSE(r.Ok());
    // Status 0 means that no HTTP answer was received; the handshake failed before there was a
    // request to answer.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(backend_->RequestCount(), 0u) << "nothing may be sent over an unverified connection";

    // Trusting the authority afterwards works on the same client.
    client.SetCaFile(backend_->CaFile());
    EXPECT_TRUE(Call(client, "getCurrentServerTime", R"({"playerId":"guest"})").Ok());
    // And forgetting it again is not undone by a connection kept from before.
    client.SetCaFile("");
    EXPECT_FALSE(Call(client, "getCurrentServerTime", R"({"playerId":"guest"})").Ok());
}

TEST_F(WebRequestTest, LargeBodyGoesOutWithoutContinueHandshake) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    const std::string data((1 << 20) + 4096, 'A');  // libcurl would ask for "100-continue" above 1 MiB
    const std::string save = json{{"playerId", "p1"}, {"data", data}}.dump();
    engine::WebResult r = Call(client, "dataSave", save);
    ASSERT_TRUE(r.Ok()) << r.error;
    auto rec = backend_->LastRequest("dataSave");
    ASSERT_TRUE(rec);
    EXPECT_FALSE(rec->expectContinue);
    // dataSave travels unencrypted, so the body is exactly the JSON plus the four characters of
    // "MSG=".
    EXPECT_EQ(rec->rawBody.size(), save.size() + 4);
    EXPECT_EQ(backend_->Save("p1"), data);
}

TEST_F(WebRequestTest, FailuresAreReportedInPollWithStatusAndText) {
    // A status of 0 stands for failures without an HTTP answer: the connection was reset or the
    // time ran out.
    struct Case {
        LocalBackend::Failure failure;
        int status;
        std::string errorPart;
    } cases[] = {
        {LocalBackend::Failure::Http500, 500, "500 Internal Server Error"},
        {LocalBackend::Failure::Http404, 404, "404"},
        {LocalBackend::Failure::Reset, 0, ""},
        {LocalBackend::Failure::NoAnswer, 0, "timed out"},
    };
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        // Forgets the previous row's requests; otherwise RequestCount would already be above zero
        // and the retry loop would stop after its first try, whether or not this request had
        // arrived.
        backend_->ClearRequests();
        backend_->FailFunction("getCurrentServerTime", c.failure);
        // Only the unanswered request has a timeout, and it has to run out while the server holds the
        // request rather than during the handshake, which a loaded machine can stretch: a try that
        // timed out before arriving is made again with a longer timeout.
        engine::WebRequestOptions options;
        if (c.failure == LocalBackend::Failure::NoAnswer) options.timeoutSeconds = 0.3;
        engine::WebResult r;
        // The timeout doubles with each try that never reached the server: 0.3, 0.6, 1.2 and at
        // most 2.4 seconds. Rows without a timeout leave after one pass, since their option still
        // has its zero value.
        for (int attempt = 0; attempt < 4; ++attempt) {
            r = Call(client, "getCurrentServerTime", R"({"playerId":"guest"})", options);
            if (backend_->RequestCount() > 0 || options.timeoutSeconds == 0) break;
            options.timeoutSeconds *= 2;
        }
        backend_->ClearFailures();
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        const auto arrived = backend_->LastRequest("getCurrentServerTime");
        // Fatal, because the next line dereferences the record.
        ASSERT_TRUE(arrived.has_value());
        EXPECT_EQ(arrived->failure, c.failure) << "the reply came from the injected failure";
    }
    backend_->ReleaseHeld();
    EXPECT_TRUE(Call(client, "getCurrentServerTime", R"({"playerId":"guest"})").Ok())
        << "the client recovers";
}

// The server keeps connections; one it resets must not bring the same POST a second time.
TEST_F(WebRequestTest, APostWhoseConnectionIsResetReachesTheServerOnceAndFails) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    const std::pair<const char*, const char*> posts[] = {
        {"getCurrentServerTime", R"({"playerId":"p"})"},
        {"dataLoad", R"({"playerId":"p"})"},
        {"dataSave", R"({"playerId":"p","data":"x"})"},
    };
    for (const auto& [function, body] : posts) {
        SCOPED_TRACE(function);
        // This call has to succeed first: the case of interest is a request sent on a connection
        // that already carried one, where libcurl may by itself try again on a new connection.
        ASSERT_TRUE(Call(client, function, body).Ok());  // leaves a connection the server keeps
        backend_->ClearRequests();
        // Only one request is to fail. A silent second attempt would be answered normally, so it
        // would show up both as an unexpected success and as a count of 2.
        backend_->FailNext(1, LocalBackend::Failure::Reset);
        EXPECT_FALSE(Call(client, function, body).Ok());
        EXPECT_EQ(backend_->RequestCount(), 1u);
    }
}

TEST_F(WebRequestTest, CancelledRequestNeverCallsBackAndProgressIsReadableWhileRunning) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    // A request the server never answers stays running for as long as the test needs, so progress
    // and cancellation are examined without a race against the reply.
    backend_->FailFunction("dataLoad", LocalBackend::Failure::NoAnswer);
    bool called = false;
    auto id = client.Post(Url("dataLoad"), Body("dataLoad", R"({"playerId":"p"})"), kForm,
                          [&](const engine::WebResult&) { called = true; });
    // Waiting for the server to hold the request makes sure it has really been sent, not just
    // queued in the client.
    ASSERT_TRUE(PollUntil(client, [&] { return backend_->HeldCount() == 1; }));
    ASSERT_TRUE(client.IsRunning(id));
    auto progress = client.Progress(id);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->downloaded, 0u);
    // With nothing received yet the fraction has to be a plain 0.0; a not-a-number from dividing
    // zero by zero would fail this comparison.
    EXPECT_EQ(progress->Fraction(), 0.0);

    EXPECT_TRUE(client.Cancel(id));
    // Cancelling forgets the id at once, so a second attempt reports false and Progress has
    // nothing to return.
    EXPECT_FALSE(client.Cancel(id));
    EXPECT_FALSE(client.Progress(id));
    // Several rounds give a completion that was already under way the chance to surface wrongly.
    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, CallbackCanStartTheNextRequestAndCancelOnesFinishedInTheSamePoll) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    std::vector<std::string> order;
    client.Post(Url("getCurrentServerTime"), Body("getCurrentServerTime", R"({"playerId":"a"})"), kForm,
                [&](const engine::WebResult& r) {
                    order.push_back("first");
                    // Posting from inside a callback changes the client's set of requests while
                    // Poll is still working through it, so Poll has to tolerate that. The inner
                    // callback refers to variables of the test body, which outlive both requests.
                    client.Post(
                        Url("getCurrentServerTime"), Body("getCurrentServerTime", R"({"playerId":"b"})"),
                        kForm,
                        [&](const engine::WebResult& r2) { order.push_back(r2.Ok() ? "second" : "bad"); });
                });
    ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // Two requests that fail to start finish in the same Poll; the first callback cancels the second.
    engine::SetNetworkReachability(engine::Reachability::None);
    int calls = 0;
    // Filled in only after the first Get has returned. The first callback reads it by reference
    // and finds the right id because callbacks wait for Poll and don't run inside Get.
    engine::WebRequestId second = 0;
    client.Get(Url("x"), [&](const engine::WebResult&) {
        ++calls;
        // Returns true although the second request has already failed: until its callback has been
        // delivered it can still be cancelled.
        EXPECT_TRUE(client.Cancel(second));
    });
    second = client.Get(Url("y"), [&](const engine::WebResult&) { ++calls; });
    client.Poll();
    // The second round shows that the cancelled callback was dropped and not merely postponed.
    client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, NoNetworkFailsInTheNextPollAndSendsNothing) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    engine::SetNetworkReachability(engine::Reachability::None);
    std::optional<engine::WebResult> result;
    client.Post(Url("loginTzorvanimelka"), "MSG=x", kForm, [&](const engine::WebResult& r) { result = r; });
    EXPECT_FALSE(result) << "never from inside Post";
    // A single round without a wait must be enough, since there is no network activity to wait
    // for.
    client.Poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "network not reachable");
    EXPECT_EQ(backend_->RequestCount(), 0u);
}

TEST(NetworkReachability, FollowsTheHookThenTheSetting) {
    // This test has no fixture, so it clears the override itself; a value left in place would hide
    // the variable being tested.
    engine::SetNetworkReachability(std::nullopt);
    struct Case {
        const char* env;
        engine::Reachability expected;
    } cases[] = {
        {nullptr, engine::Reachability::LocalArea}, {"none", engine::Reachability::None},
        {"NONE", engine::Reachability::None},       {"carrier", engine::Reachability::Carrier},
        {"wifi", engine::Reachability::LocalArea},
    };
    // The variable changes between calls in one process, so the function has to look it up each
    // time and not remember the first answer. The NONE row shows that case doesn't matter; an
    // unset variable and wifi both give LocalArea.
    for (const Case& c : cases) {
        if (c.env)
            setenv("TZ_NETWORK", c.env, 1);
        else
            unsetenv("TZ_NETWORK");
        EXPECT_EQ(engine::NetworkReachability(), c.expected) << (c.env ? c.env : "(unset)");
    }
    setenv("TZ_NETWORK", "none", 1);
    // Both sources are set and disagree: the hook says Carrier, the variable says none, and the
    // hook wins.
    engine::SetNetworkReachability(engine::Reachability::Carrier);
    EXPECT_EQ(engine::NetworkReachability(), engine::Reachability::Carrier);
    engine::SetNetworkReachability(std::nullopt);
    unsetenv("TZ_NETWORK");
}

TEST(WebClientFiles, GetReadsFileAddressesAndPostRefusesThem) {
    // The process id keeps test processes running at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("tz-webfile-" + std::to_string(::getpid()));
    // The stream is a temporary, so it is closed and its data flushed at the end of this
    // statement, before the client reads the file. Binary mode keeps the newline as it is.
    std::ofstream(path, std::ios::binary) << "cached\nbody";
    engine::WebClient client;
    std::vector<engine::WebResult> results;
    auto keep = [&](const engine::WebResult& r) { results.push_back(r); };
    client.Get("file://" + path.string(), keep);
    client.Get("file://" + path.string() + ".missing", keep);
    client.Post("file://" + path.string(), "x", "", keep);
    for (int i = 0; i < 50 && results.size() < 3; ++i) client.Poll();
    std::filesystem::remove(path);

    ASSERT_EQ(results.size(), 3u);
    // The three may finish in a different order from the one they were started in. Sorting relies
    // on later requests getting higher ids: index 0 is then the existing file, 1 the missing one
    // and 2 the refused POST.
    std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.id < b.id; });
    EXPECT_TRUE(results[0].Ok()) << results[0].error;
    EXPECT_EQ(results[0].body, "cached\nbody");
    EXPECT_FALSE(results[1].Ok());
    EXPECT_FALSE(results[2].Ok());
}

// ---- the local back end's protocol ----

TEST_F(WebRequestTest, BackendServesSignInSaveLoadMailAndPurchase) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    auto reply = [&](std::string_view fn, const json& request) {
        engine::WebResult r = Call(client, fn, request.dump());
        EXPECT_TRUE(r.Ok()) << fn << ": " << r.error;
        // With exceptions turned off, text that isn't JSON gives a discarded value at this point
        // instead of throwing.
        return json::parse(r.body, nullptr, false);
    };
    // Queued before the sign-in, because the login reply is what delivers the mail, in E4.
    backend_->AddMail({{"mailId", 77},
                       {"type", 1},
                       {"title", "Welcome"},
                       {"content", "Gems"},
                       {"hasReward", true},
                       {"rewards", json::array({{{"rewardId", 1002}, {"amount", 50}}})}});

    json login = reply("loginTzorvanimelka", {{"playerId", "p1"},
                                              {"language", 0},
                                              {"deviceModel", "test"},
                                              {"playerName", "P"},
                                              {"osType", "aos"},
                                              {"appVer", 105}});
    EXPECT_EQ(login["result"], 1);
    EXPECT_EQ(login["Q4"], 105);
    EXPECT_EQ(login["Q3"], 1700000000123);
    EXPECT_EQ(login["nz"], false);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(login["E4"].size(), 1u);
    EXPECT_EQ(json::parse(login["E4"][0].get<std::string>())["isClaimed"], false)
        << "mails travel as JSON strings";

    // The data holds "+", "/" and "=", which form decoding could alter. It travels in the clear
    // here, so reading it back unchanged shows that both directions leave it alone.
    EXPECT_EQ(reply("dataSave", {{"playerId", "p1"}, {"data", "c2F2ZQ+/="}})["result"], 1);
    EXPECT_EQ(reply("dataLoad", {{"playerId", "p1"}})["data"], "c2F2ZQ+/=");
    EXPECT_FALSE(reply("dataLoad", {{"playerId", "nobody"}}).contains("data"));
    // nz was false at this player's first sign-in and is true now, after the save.
    EXPECT_EQ(reply("loginTzorvanimelka", {{"playerId", "p1"}})["nz"], true);

    json claim = reply("claimMailRewardData", {{"playerId", "p1"}, {"mailId", 77}, {"type", 1}});
    EXPECT_EQ(claim["P0"], 77);
    EXPECT_EQ(claim["P4"][0]["amount"], 50);
    // Claiming the same mail again is answered with result 230 and not with a second reward.
    EXPECT_EQ(reply("claimMailRewardData", {{"playerId", "p1"}, {"mailId", 77}, {"type", 1}})["result"], 230);

    const json buy = {{"playerId", "p1"}, {"receipt", "{}"},     {"ident", "GPA1234"},
                      {"price", "$0.99"}, {"productId", "gem1"}, {"osType", "aos"}};
    EXPECT_EQ(reply("purchaseProduct", buy)["isSuccess"], true);
    EXPECT_EQ(reply("purchaseProduct", buy)["isSuccess"], true) << "the same order verifies again";
    json forged = buy;
    forged["receipt"] = R"({"other":1})";
    EXPECT_EQ(reply("purchaseProduct", forged)["isSuccess"], false) << "another receipt under its id";
    // Three purchase posts used the same ident: two identical and one with a different receipt.
    // Only the first may add a grant.
    EXPECT_EQ(backend_->PurchaseGrants(), 1) << "granted once on the back end's side";
    EXPECT_EQ(reply("getCurrentServerTime", {{"playerId", "guest"}})["Q3"], 1700000000123);
}

TEST_F(WebRequestTest, BackendScriptedRepliesGoQueuedFirstThenDefaultThenBuiltIn) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    const std::string req = R"({"playerId":"guest"})";
    // Both kinds of reply are set up before the first call, so the order seen below comes from the
    // back end's precedence and not from the order of setting. The queued reply is used up by one
    // call; the default stays until ClearReplies.
    backend_->QueueReply("getCurrentServerTime", R"({"result":252})");
    backend_->SetReply("getCurrentServerTime", R"({"Q3":5})", LocalBackend::Encoding::Encrypted);

    EXPECT_EQ(Call(client, "getCurrentServerTime", req).body, R"({"result":252})");
    const std::string encrypted = Call(client, "getCurrentServerTime", req).body;
    EXPECT_EQ(backend_->Decrypt(encrypted), R"({"Q3":5})");
    backend_->ClearReplies();
    EXPECT_EQ(json::parse(Call(client, "getCurrentServerTime", req).body)["Q3"], 1700000000123);

    // A payload that does not decrypt is recorded as such and answered with a data error.
    std::optional<engine::WebResult> r;
    // Posted directly, because Body would encrypt the payload and make it valid.
    client.Post(Url("dataLoad"), "MSG=bm90IGVuY3J5cHRlZA==", kForm,
                [&](const engine::WebResult& x) { r = x; });
    ASSERT_TRUE(PollUntil(client, [&] { return r.has_value(); }));
    EXPECT_EQ(json::parse(r->body)["result"], 251);
    EXPECT_FALSE(backend_->LastRequest("dataLoad")->decoded);

    for (auto [failure, body] : {std::pair{LocalBackend::Failure::MalformedBody, "%%% not a reply %%%"},
                                 std::pair{LocalBackend::Failure::EmptyBody, ""}}) {
        backend_->FailNext(1, failure);
        engine::WebResult x = Call(client, "getCurrentServerTime", req);
        // Ok() judges the transfer and the status, not the content, so a garbled or an empty reply
        // still counts as a success and the caller has to check the body.
        EXPECT_TRUE(x.Ok());
        EXPECT_EQ(x.body, body);
    }
}

TEST_F(WebRequestTest, BackendStopsPromptlyWithRequestsHeld) {
    engine::WebClient client;
    client.SetCaFile(backend_->CaFile());
    backend_->FailFunction("loginTzorvanimelka", LocalBackend::Failure::NoAnswer);
    std::optional<engine::WebResult> r;
    client.Post(Url("loginTzorvanimelka"), Body("loginTzorvanimelka", "{}"), kForm,
                [&](const engine::WebResult& x) { r = x; });
    // Stop has to meet a request that is really being held, so the test waits until the server has
    // it.
    ASSERT_TRUE(PollUntil(client, [&] { return backend_->HeldCount() == 1; }));
    // Nothing in this test releases the held request, so a Stop that waited for it to finish would
    // hang here.
    backend_->Stop();
    EXPECT_FALSE(backend_->IsRunning());
    // The request has no timeout of its own, so the client has to notice the stopped server
    // through the lost connection and still deliver the callback, as a failure.
    ASSERT_TRUE(PollUntil(client, [&] { return r.has_value(); }));
    EXPECT_FALSE(r->Ok());
}

}  // namespace
