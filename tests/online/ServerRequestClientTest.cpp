// The back-end client and the request manager against the local HTTPS back end.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "platform/engine/Crypto.h"
#include "platform/widgets/LocalText.h"

namespace tz::test {
namespace {

using Failure = testsupport::LocalBackend::Failure;
using Encoding = testsupport::LocalBackend::Encoding;

// What a handler was told, and how often. The code starts at -1, which no test here expects, so a
// reported 0 can be told from a handler that never ran.
struct Outcome {
    int calls = 0;
    bool success = false;
    int code = -1;
    std::string text;
};

// The returned handler keeps a reference, so the Outcome must outlive the request. A repeated call
// overwrites the values but still raises the count, which is how the tests notice a handler that
// ran twice.
ServerResponseHandler Record(Outcome& out) {
    return [&out](bool success, int code, const std::string& text) {
        ++out.calls;
        out.success = success;
        out.code = code;
        out.text = text;
    };
}

class ServerRequestClientTest : public OnlineFixture {};

// Sends three requests in the same frame and checks that each waits for the handler of the one
// before it.
TEST_F(ServerRequestClientTest, QueuedCallsGoOutInOrderOneAtATime) {
    std::vector<std::string> order;
    std::vector<size_t> requestsSeenByHandler;
    // The name is captured by value because the parameter is gone once this outer lambda returns;
    // the inner handler runs frames later.
    auto handler = [&](std::string name) {
        return [&, name](bool success, int, const std::string&) {
            EXPECT_TRUE(success) << name;
            order.push_back(name);
            // Records how many requests the back end has seen by now. With strict one-at-a-time
            // sending this reads 1, 2, 3; a request sent early would make a number jump ahead.
            requestsSeenByHandler.push_back(Backend().RequestCount());
        };
    };
    Client().RequestServerTime("guest", handler("time"));
    Client().RequestDataLoad("P-1001", handler("load"));
    Client().RequestRemoveAccount("P-1001", handler("remove"));
    EXPECT_TRUE(Client().IsBusy());
    // The first request is already under way and no longer counts as queued, which leaves two.
    EXPECT_EQ(Client().QueuedCount(), 2u);

    ASSERT_TRUE(StepUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"time", "load", "remove"}));
    // Each handler ran before the next request reached the back end.
    EXPECT_EQ(requestsSeenByHandler, (std::vector<size_t>{1, 2, 3}));
    const auto requests = Backend().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].function, "getCurrentServerTime");
    EXPECT_EQ(requests[1].function, "dataLoad");
    EXPECT_EQ(requests[2].function, "removeAccount");
    for (const auto& r : requests) {
        EXPECT_EQ(r.path, "/api/" + r.function);  // "…/api/" + "/function" joined with one "/"
        EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        EXPECT_FALSE(r.expectContinue);
        EXPECT_TRUE(r.decoded) << r.function;
    }
    EXPECT_FALSE(Client().IsBusy());
    EXPECT_EQ(Scene().MessageCount(), 0u);
}

// Without a network the handler runs inside the request call itself, so callers must be ready for
// an answer before the call returns.
TEST_F(ServerRequestClientTest, OfflineFailsAtOnceAndQueuesNothing) {
    engine::SetNetworkReachability(engine::Reachability::None);
    Outcome out;
    Client().RequestLogin("P-1001", 0, "model", "Tester", "aos", Record(out));
    EXPECT_EQ(out.calls, 1);  // before the call returned
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, "Network Not Reachable");
    EXPECT_FALSE(Client().IsBusy());
    // Gives a request that was queued by mistake ten frames to reach the back end before the count
    // is checked.
    Step(10);
    EXPECT_EQ(Backend().RequestCount(), 0u);
}

TEST_F(ServerRequestClientTest, EncryptedFormValueKeepsBase64UnescapedAndMembersInOrder) {
    Outcome out;
    // The mail id is 2^53 + 1, which a double cannot hold; passing through one would turn it into
    // 9007199254740992. The exact text comparison below therefore also proves that the id stays an
    // integer.
    Client().RequestClaimMailReward("P-1001", 9007199254740993, 3, Record(out));
    ASSERT_TRUE(StepUntil([&] { return out.calls == 1; }));
    auto request = Backend().LastRequest("claimMailRewardData");
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->decoded);
    EXPECT_EQ(request->json, R"({"playerId":"P-1001","mailId":9007199254740993,"type":3})");
    const std::string value = request->rawBody.substr(4);
    EXPECT_EQ(request->rawBody.substr(0, 4), "MSG=");
    // Base64 may contain +, / and =, which form encoding would turn into percent sequences. No
    // percent sign means the value went out unescaped.
    EXPECT_EQ(value.find('%'), std::string::npos);
    EXPECT_TRUE(engine::Base64Decode(value).has_value());
}

// How a reply is read, and how every kind of bad reply ends: the handler runs once with the expected
// outcome, the request manager shows at most the one message, the request queued behind it gets what
// it deserves, and the client sends the next request normally. The game is paused (time scale 0)
// throughout: the time-out counts real time.
TEST_F(ServerRequestClientTest, ReplyTable) {
    // One row: how the back end is set up, which request is sent, and what must come of it. Rows
    // are filled by position, so a new field belongs at the end with a default, as the last two
    // have.
    struct Case {
        const char* name;
        std::function<void(testsupport::LocalBackend&)> arrange;
        std::function<void(ServerRequestClient&, ServerResponseHandler)> send;
        bool success;
        int code;
        size_t messages;           // shown by the manager or the client
        bool queuedBehindFails;    // the request queued behind is failed too
        double minSeconds = 0;     // real seconds before the handler may run
        const char* textHas = "";  // the handler's text contains this
    };
    auto serverTime = [](ServerRequestClient& c, ServerResponseHandler h) {
        c.RequestServerTime("guest", h);
    };
    auto dataLoad = [](ServerRequestClient& c, ServerResponseHandler h) { c.RequestDataLoad("P-1001", h); };
    // Captures by value because the returned function is stored in the table and runs long after
    // these arguments are gone.
    auto reply = [](const char* function, std::string json, Encoding encoding = Encoding::Plain) {
        return [=](testsupport::LocalBackend& b) { b.QueueReply(function, json, encoding); };
    };
    // Arms a failure for one request. When the request queued behind fails as well, that is the
    // client's or the manager's doing and not a second failure from the back end.
    auto fail = [](Failure failure) { return [=](testsupport::LocalBackend& b) { b.FailNext(1, failure); }; };

    // Two kinds of failure are kept apart. A reply that arrives but cannot be used, such as the
    // HTML page, fails its own request with code 0, shows no message, and lets the queue go on. A
    // failed transfer, such as HTTP 500, a reset or a time-out, shows one message and also fails
    // the request behind it. A readable result other than 1 is passed on as the code, so 251
    // arrives as 251.
    const std::vector<Case> cases = {
        {"plain reply with result used as is",
         reply("getCurrentServerTime", R"({"result":1,"Q3":5,"x":"a\"b"})"), serverTime, true, 1, 0, false, 0,
         R"("x":"a\"b")"},
        {"encrypted reply decrypted",
         reply("getCurrentServerTime", R"({"result":1,"Q3":7})", Encoding::Encrypted), serverTime, true, 1, 0,
         false, 0, R"("Q3":7)"},
        {"escaped quotes survive decryption",
         reply("getCurrentServerTime", R"({"result":1,"m":"say \"hi\"\nbye"})", Encoding::Encrypted),
         serverTime, true, 1, 0, false, 0, R"(say \"hi\"\nbye)"},
        {"decrypted quoted object repaired",
         reply("getCurrentServerTime", R"({"result":1,"data":"{"a":1}"})", Encoding::Encrypted), serverTime,
         true, 1, 0, false, 0, R"("data":{"a":1})"},
        {"result text read as a number", reply("getCurrentServerTime", R"({"result":"1"})"), serverTime, true,
         1, 0, false},
        {"result other than 1", reply("getCurrentServerTime", R"({"result":251,"msg":"no"})"), serverTime,
         false, 251, 0, false, 0, "251"},
        {"reply without result", reply("getCurrentServerTime", R"({"Q3":5})"), serverTime, false, 0, 0,
         false},
        {"dataLoad plain reply", reply("dataLoad", R"({"result":1,"data":"abc"})"), dataLoad, true, 1, 0,
         false, 0, R"("data":"abc")"},
        {"dataLoad reply never decrypted",
         reply("dataLoad", R"({"result":1,"data":"abc"})", Encoding::Encrypted), dataLoad, false, 0, 0,
         false},
        {"html page", reply("getCurrentServerTime", "<html><body>Bad Gateway</body></html>"), serverTime,
         false, 0, 0, false},
        {"truncated json", reply("getCurrentServerTime", R"({"result":1,"Q3":)"), serverTime, false, 0, 0,
         false},
        {"base64 that is not ours", reply("getCurrentServerTime", "QUJDREVGR0hJSktMTU5PUA=="), serverTime,
         false, 0, 0, false},
        {"neither json nor base64", fail(Failure::MalformedBody), serverTime, false, 0, 0, false},
        {"empty body", fail(Failure::EmptyBody), serverTime, false, 0, 0, false, 0, "none response message"},
        {"http 500", fail(Failure::Http500), serverTime, false, 0, 1, true, 0, "500"},
        {"connection reset", fail(Failure::Reset), serverTime, false, 0, 1, true},
        {"no answer times out on real time", fail(Failure::NoAnswer), serverTime, false, 0, 1, true, 31,
         "Timeout"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World().SetTimeScale(0);
        // Clears what the previous row left behind, including a request the back end may still be
        // holding without an answer.
        Backend().ClearReplies();
        Backend().ClearFailures();
        Backend().ReleaseHeld();
        Scene().Clear();
        c.arrange(Backend());

        Outcome first, behind;
        // Measured on real time because the time scale is 0 and scaled time would stand still.
        const double start = World().GetTime().realtimeSinceStartup;
        double answeredAt = 0;
        // Wraps the recorder to note when the answer came. Record builds a new handler on each
        // call, but they write to the same Outcome, so the call count still adds up.
        c.send(Client(), [&](bool success, int code, const std::string& text) {
            Record(first)(success, code, text);
            answeredAt = World().GetTime().realtimeSinceStartup - start;
        });
        // Sent while the first request is still out, so it has to queue and shows what happens to
        // waiting requests.
        Client().RequestServerTime("guest", Record(behind));
        // Waiting for the second request covers both, as it is answered last. The limit is 40
        // seconds because the helper's default of 30 would give up before the time-out row answers
        // at about 31.
        ASSERT_TRUE(StepUntil([&] { return behind.calls > 0; }, 40));
        // A few more frames let a handler that is wrongly called twice show itself.
        Step(3);

        EXPECT_EQ(first.calls, 1);
        EXPECT_EQ(first.success, c.success);
        EXPECT_EQ(first.code, c.code);
        EXPECT_NE(first.text.find(c.textHas), std::string::npos) << first.text;
        EXPECT_GE(answeredAt, c.minSeconds);
        if (c.minSeconds > 0) {
            // The time-out must fall between 31 and 31.5 seconds; at 30 frames per second that
            // leaves about 15 frames of slack.
            EXPECT_LT(answeredAt, c.minSeconds + 0.5);
            // The handler gets the technical text with "Timeout" in it, while the player sees the
            // general error text in a plain notice, not in the quitting box.
            EXPECT_EQ(Scene().notices,
                      std::vector<std::string>{widgets::LocalText::GetText("eErrorCode_UknowFailed")});
            EXPECT_GE(Scene().loadingBarHides, 1);
        }
        // Counts both kinds of box together. In the transfer failures two requests fail but just
        // one message may appear.
        EXPECT_EQ(Scene().MessageCount(), c.messages);
        EXPECT_EQ(behind.calls, 1);
        EXPECT_EQ(behind.success, !c.queuedBehindFails);
        EXPECT_FALSE(Client().IsBusy());

        // The next request goes out and succeeds.
        Backend().ClearFailures();
        // After the row without an answer the back end still holds a request; it is let go before
        // the follow-up is sent.
        Backend().ReleaseHeld();
        Outcome next;
        Client().RequestServerTime("guest", Record(next));
        ASSERT_TRUE(StepUntil([&] { return next.calls > 0; }));
        EXPECT_TRUE(next.success);
        EXPECT_EQ(next.calls, 1);
    }
}

// The client still counts as busy while a handler runs, so a request made from inside it has to
// wait its turn rather than start in the middle of the finishing one. It must still go out
// afterwards, without another call to set the queue going.
TEST_F(ServerRequestClientTest, HandlerThatSendsAgainSeesTheClientBusy) {
    Outcome second;
    bool busyInHandler = false;
    Client().RequestServerTime("guest", [&](bool, int, const std::string&) {
        busyInHandler = Client().IsBusy();
        Client().RequestServerTime("guest", Record(second));
    });
    ASSERT_TRUE(StepUntil([&] { return second.calls == 1; }));
    EXPECT_TRUE(busyInHandler);
    EXPECT_TRUE(second.success);
}

// Slashes at the end of the base and at the start of the path are dropped, however many there are,
// and exactly one is put between them.
TEST_F(ServerRequestClientTest, FunctionAddressesJoinWithOneSlash) {
    struct Case {
        const char* base;
        const char* path;
        const char* url;
    };
    const Case cases[] = {
        {"https://h/api", "dataSave", "https://h/api/dataSave"},
        {"https://h/api/", "dataSave", "https://h/api/dataSave"},
        {"https://h/api//", "/dataSave", "https://h/api/dataSave"},
        {"https://h/api", "//dataSave", "https://h/api/dataSave"},
        {"", "dataSave", "/dataSave"},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerRequestClient::JoinUrl(c.base, c.path), c.url) << c.base;

    // The stored base goes through the same joining, so a configured address may end in extra
    // slashes.
    Client().SetBaseUrl("https://h/api//");
    EXPECT_EQ(Client().BuildFunctionUrl(ServerFunction::ClaimMailReward),
              "https://h/api/claimMailRewardData");
    // The mode decides how a request and its reply are packed. ZipSend matches the save test
    // below, where the body is plain JSON with packed data; ZipReceive matches the dataLoad rows
    // above, where an encrypted reply is not decrypted and fails.
    EXPECT_EQ(Client().ModeOf(ServerFunction::DataSave), PayloadMode::ZipSend);
    EXPECT_EQ(Client().ModeOf(ServerFunction::DataLoad), PayloadMode::ZipReceive);
    EXPECT_EQ(Client().ModeOf(ServerFunction::PurchaseProductIOS), PayloadMode::NoneEncode);
    EXPECT_EQ(Client().ModeOf(ServerFunction::LoginTzorvanimelka), PayloadMode::Default);
}

// The check looks at the scheme and ignores its case: HTTPS in capitals is accepted, while http in
// either case and file are refused.
TEST_F(ServerRequestClientTest, OnlyAnHttpsBackEndAddressIsUsed) {
    const std::string hostAndPath = Backend().BaseUrl().substr(std::string("https://").size()) + "/api/";
    struct Case {
        std::string base;
        bool sent;
    };
    const Case cases[] = {
        {"http://" + hostAndPath, false}, {"HTTP://" + hostAndPath, false},
        {"file:///tmp/", false},          {"", false},
        {"HTTPS://" + hostAndPath, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // The count below is for this row alone, so earlier requests are forgotten first.
        Backend().ClearRequests();
        Client().SetBaseUrl(c.base);
        Outcome out;
        Client().RequestServerTime("guest", Record(out));
        // Works for refused rows as well: the condition is tested before the first step, so an
        // answer given inside the call is found at once.
        ASSERT_TRUE(StepUntil([&] { return out.calls == 1; }));
        EXPECT_EQ(out.success, c.sent) << out.text;
        EXPECT_EQ(Backend().RequestCount(), c.sent ? 1u : 0u);
        // Refused before anything goes out, not failed by the transport.
        EXPECT_EQ(out.text == "The back-end address is not https", !c.sent) << out.text;
    }
}

// A save is not encrypted like the other forms: the JSON is readable after the prefix and just its
// data member is packed.
TEST_F(ServerRequestClientTest, DataSaveTravelsAsPlainJsonWithPackedData) {
    Outcome out;
    const std::string save = R"({"number":{"A0":5}})";
    Client().RequestDataSave("P-1001", save, Record(out));
    ASSERT_TRUE(StepUntil([&] { return out.calls == 1; }));
    EXPECT_TRUE(out.success);
    auto request = Backend().LastRequest("dataSave");
    ASSERT_TRUE(request);
    // The Json helper gives back a discarded value instead of throwing on bad text, so the object
    // check below is what catches a malformed body.
    const auto body = Json(request->rawBody.substr(4));  // the plain JSON follows "MSG="
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body["playerId"], "P-1001");
    // Unpacking must give back the save text exactly, not merely equivalent JSON.
    EXPECT_EQ(GameDefine::Define::RunUnZip(body["data"].get<std::string>()), save);
}

}  // namespace
}  // namespace tz::test
