// Sign-in through the platform account and the back end's login, against the local back end.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OnlineFixture.h"
#include "core/player/PlayerDataAccess.h"
#include "platform/widgets/LocalText.h"

namespace tz::test {
namespace {

using Encoding = testsupport::LocalBackend::Encoding;
using nlohmann::json;

// Drives the whole sign-in from SaveDataManager, with the platform account of the fixture and the
// login of the local back end behind it.
class SignInTest : public OnlineFixture {
  protected:
    // Signs in and steps until the callback ran; the callback's (success, text).
    std::optional<std::pair<bool, std::string>> SignIn() {
        // Stays empty if the callback never ran, so callers assert on it before reading the pair.
        std::optional<std::pair<bool, std::string>> result;
        int calls = 0;
        SaveDataManager::GetInstance().SignIn([&](bool ok, const std::string& text) {
            ++calls;
            result = {ok, text};
        });
        StepUntil([&] { return calls > 0; });
        // Three more frames would reveal a second callback. The check allows zero calls because a
        // missing one is already reported by the caller through the empty result.
        Step(3);
        EXPECT_LE(calls, 1);
        return result;
    }
    // Titles come in the mailbox's own order, and the tests compare them as a list, so order and
    // number of mails both matter.
    static std::vector<std::string> MailTitles() {
        std::vector<std::string> titles;
        for (const auto& [id, mail] : PlayerData().mailbox()) titles.push_back(mail.title);
        return titles;
    }
};

// Follows a full login: the members sent, then the mails, flags, settings, country, clock and
// address that the reply leaves behind.
TEST_F(SignInTest, EncryptedLoginFillsMailboxClockAndFlags) {
    Backend().SetBuiltInEncoding(Encoding::Encrypted);
    // One above the 105 the client sends as appVer, which is what makes isNewBuildVersion true
    // further down.
    Backend().SetLatestBuild(106);
    Backend().SetServerTime(1'700'000'000'000);
    Backend().AddMail({{"mailId", 11},
                       {"type", 1},
                       {"title", "Say \"hi\""},
                       {"content", "first line\nsecond line"},
                       {"hasReward", true},
                       {"rewards", json::array({{{"rewardId", 1002}, {"amount", 50}}})},
                       {"createdAt", 1'699'000'000'000},
                       {"expireAt", 1'800'000'000'000}});
    // This mail leaves out the reward and time members, which must not stop it from being taken
    // in. Its content puts a quote between braces, the same characters found around a quoted
    // object, so a careless repair of the decrypted text would damage it.
    Backend().AddMail({{"mailId", 12}, {"type", 2}, {"title", "Back\\slash"}, {"content", "}\"{"}});

    auto result = SignIn();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::make_pair(true, std::string("success")));

    auto request = Backend().LastRequest("loginTzorvanimelka");
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->decoded);
    // The ordered variant keeps the members as they were sent; plain json sorts its keys and would
    // hide a wrong order.
    const auto sent = nlohmann::ordered_json::parse(request->json);
    std::vector<std::string> members;
    for (const auto& item : sent.items()) members.push_back(item.key());
    EXPECT_EQ(members, (std::vector<std::string>{"playerId", "language", "deviceModel", "playerName",
                                                 "osType", "appVer"}));
    EXPECT_EQ(sent["playerId"], "P-1001");
    EXPECT_EQ(sent["language"], GameDefine::Define::language);
    EXPECT_EQ(sent["deviceModel"], GameDefine::Define::GetDeviceModel());
    EXPECT_EQ(sent["playerName"], "Tester");
    EXPECT_EQ(sent["osType"], "aos");
    EXPECT_EQ(sent["appVer"], 105);

    // Quotes, line breaks and braces inside the mails' texts arrive as written.
    EXPECT_EQ(MailTitles(), (std::vector<std::string>{"Say \"hi\"", "Back\\slash"}));
    // Checked first because at() throws for a missing id and would end the test with a less useful
    // message.
    ASSERT_EQ(PlayerData().mailbox().count(11), 1u);
    const MailboxData& first = PlayerData().mailbox().at(11);
    EXPECT_EQ(first.content, "first line\nsecond line");
    ASSERT_EQ(first.rewards.size(), 1u);
    EXPECT_EQ(PlayerData().mailbox().at(12).content, "}\"{");

    EXPECT_TRUE(GameDefine::Define::isNewBuildVersion);
    EXPECT_TRUE(SaveDataManager::GetInstance().IsLoggedIn());
    EXPECT_TRUE(SaveDataManager::GetInstance().serverIsNewPlayer);
    EXPECT_FALSE(SaveDataManager::GetInstance().serverHasSave);
    EXPECT_EQ(engine::StoredSettings::Global().GetInt("Ae"), 2);
    EXPECT_EQ(GameDefine::Define::country, "US");
    // The game clock follows the server's, not the device's (a day apart here).
    const int64_t nowMs = GameDefine::Define::GetBinaryToMilliseconds(GameDefine::Define::GetCurrentTime());
    // One minute of tolerance, in milliseconds, leaves room for the time that passes while the
    // test steps, yet is far smaller than the gap to the device clock.
    EXPECT_NEAR(static_cast<double>(nowMs), 1'700'000'000'000.0, 60'000.0);
    EXPECT_GE(Scene().loadingBarHides, 1);
    // Without "z5" the public address is looked up on the side.
    EXPECT_TRUE(StepUntil([] { return !GameDefine::Define::ipaddress.empty(); }));
    EXPECT_EQ(GameDefine::Define::ipaddress, "203.0.113.7");
}

// Each row replaces the login reply once and checks the callback together with the state it
// leaves, so a failed login must not look signed in anywhere.
TEST_F(SignInTest, LoginReplyTable) {
    // The quotes are escaped because this mail is placed inside a JSON string: E4 may carry a mail
    // as text or directly as an object.
    const std::string mail = R"({\"mailId\":1,\"title\":\"one\"})";
    struct Case {
        const char* name;
        std::string reply;
        bool success;
        std::string message;  // the callback's text
        bool newBuild;
        std::vector<std::string> titles;
        bool newPlayer = false;
        bool hasSave = false;
    };
    // Q4 is compared with the client's build 105: 105 is current and 106 is newer. A reply with
    // result 1 but no Q4 still fails the sign-in. In the mail row E4 holds mail 1 as text, broken
    // text, mail 1 again, mail 2 as an object and the number 7, and just "one" and "two" remain.
    // The last row shows that "True" and "true" are both read as true.
    const std::vector<Case> cases = {
        {"current build", R"({"result":1,"Q4":105,"Q3":0})", true, "success", false, {}},
        {"newer build", R"({"result":1,"Q4":106})", true, "success", true, {}},
        {"no Q4", R"({"result":1,"Q3":5})", false, "Network error. Please restart the game!", false, {}},
        {"error code",
         R"({"result":214})",
         false,
         widgets::LocalText::GetText("eErrorCode_NotFoundUser"),
         false,
         {}},
        {"bad and repeated mails skipped",
         R"({"result":1,"Q4":105,"E4":[")" + mail + R"(","{bad",")" + mail +
             R"(",{"mailId":2,"title":"two"},7]})",
         true,
         "success",
         false,
         {"one", "two"}},
        {"flags as text",
         R"({"result":1,"Q4":105,"nw":"True","nz":"true","z5":"198.51.100.1"})",
         true,
         "success",
         false,
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag, the manager and the stored key outlast a sign-in, so they are cleared here;
        // otherwise a success in one row would make the next failing row look signed in.
        GameDefine::Define::isNewBuildVersion = false;
        SaveDataManager::ResetInstance();
        engine::StoredSettings::Global().DeleteKey("Ae");
        Backend().QueueReply("loginTzorvanimelka", c.reply);
        auto result = SignIn();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->first, c.success);
        EXPECT_EQ(result->second, c.message);
        EXPECT_EQ(GameDefine::Define::isNewBuildVersion, c.newBuild);
        EXPECT_EQ(MailTitles(), c.titles);
        EXPECT_EQ(SaveDataManager::GetInstance().IsLoggedIn(), c.success);
        // The key is written on success and must stay absent after a refused login.
        EXPECT_EQ(engine::StoredSettings::Global().HasKey("Ae"), c.success);
        EXPECT_EQ(SaveDataManager::GetInstance().serverIsNewPlayer, c.newPlayer);
        EXPECT_EQ(SaveDataManager::GetInstance().serverHasSave, c.hasSave);
    }
    EXPECT_EQ(GameDefine::Define::ipaddress, "198.51.100.1");
}

TEST_F(SignInTest, OfflineAndRefusedSignInFailAtOnce) {
    engine::SetNetworkReachability(engine::Reachability::None);
    std::optional<std::pair<bool, std::string>> result;
    // Calls the manager directly instead of the helper, because the helper steps frames and could
    // not show that the answer came before the call returned.
    SaveDataManager::GetInstance().SignIn([&](bool ok, const std::string& text) { result = {ok, text}; });
    ASSERT_TRUE(result);  // before SignIn returned
    EXPECT_EQ(*result, std::make_pair(false, widgets::LocalText::GetText("eErrorCode_NetworkDisable")));
    // The network must be back for the second half, or the sign-in would fail for the first reason
    // again and never reach the account.
    engine::SetNetworkReachability(std::nullopt);

    // A platform account that will not sign in: the answer comes through the main-thread queue.
    services::LocalAccountOptions refusing;
    refusing.signInFailure = "cancelled";
    refusing.callbackOnWorkerThread = true;
    // Replaces the account that the fixture had already signed in.
    services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(refusing));
    auto refused = SignIn();
    ASSERT_TRUE(refused);
    // The account's own reason, "cancelled", is not passed on; the callback gets the general error
    // text.
    EXPECT_EQ(*refused, std::make_pair(false, widgets::LocalText::GetText("eErrorCode_UknowFailed")));
    EXPECT_FALSE(SaveDataManager::GetInstance().IsLoggedIn());
    // Covers both halves: neither the offline attempt nor the refused account may lead to a login
    // request.
    EXPECT_EQ(Backend().RequestCount(), 0u);
}

}  // namespace
}  // namespace tz::test
