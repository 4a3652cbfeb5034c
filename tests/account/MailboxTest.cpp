// The mailbox and the mail reading screen against the local back end: the login's mails are listed,
// a claim sends its request and gives the reply's rewards (capped, synced to disk before they show),
// greys the row and closes; a failed claim gives nothing and keeps the mail open; a claim whose answer
// never reached the disk is settled at the next login.
#include <nlohmann/json.hpp>

#include "AccountFixture.h"
#include "account/UIPanelOption.h"
#include "account/UIPanelOptionMailOpen.h"
#include "account/UIPanelOptionMailbox.h"
#include "core/save/MailClaims.h"
#include "core/tables/StaticTables.h"
#include "core/tables/TableText.h"
#include "platform/widgets/ScrollView.h"

namespace tz::test {
namespace {

using nlohmann::json;

class MailboxTest : public AccountFixture {
  protected:
    void OpenMailbox() {
        ASSERT_TRUE(Tap(UIPanelMainFore::get()->m_btnOption));
        auto* option = Screen<UIPanelOption>("PanelOption");
        ASSERT_TRUE(option && Shown(option->GetNode()));
        ASSERT_TRUE(Tap(option->m_btnMailbox));
        mailbox_ = Screen<UIPanelOptionMailbox>("PanelOptionMailbox");
        ASSERT_TRUE(mailbox_ && Shown(mailbox_->GetNode()));
    }
    UIPanelOptionMailOpen* OpenRow(size_t row) {
        const auto& cells = mailbox_->Cells();
        if (row >= cells.size() || !Tap(cells[row]->m_btnShow)) return nullptr;
        auto* mail = Screen<UIPanelOptionMailOpen>("PanelOptionMailOpen");
        return mail && Shown(mail->GetNode()) ? mail : nullptr;
    }
    float TitleGrey(size_t row) const { return mailbox_->Cells()[row]->m_strTitle->color.r; }
    // Signed in, the first mail opened and its claim sent, held by the back end with no answer yet.
    UIPanelOptionMailOpen* ClaimHeld() {
        EnterLobby();
        SignIn();
        OpenMailbox();
        UIPanelOptionMailOpen* mail = OpenRow(0);
        if (!mail) return nullptr;
        Backend().FailFunction("claimMailRewardData", testsupport::LocalBackend::Failure::NoAnswer);
        if (!Tap(mail->m_btnGetReward) || !StepUntil([&] { return Backend().HeldCount() == 1; }))
            return nullptr;
        return mail;
    }
    // The held claim let go with an error, so the step after the test's own answer finds nothing more.
    void ReleaseHeldClaim() {
        Backend().ClearFailures();
        Backend().ReleaseHeldWith(testsupport::LocalBackend::Failure::Http500);
        ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    }

    UIPanelOptionMailbox* mailbox_ = nullptr;
};

TEST_F(MailboxTest, AClaimGivesTheRepliedRewardsOnceAndAFailedOneGivesNothing) {
    Backend().AddMail({{"mailId", 41},
                       {"type", 3},
                       {"title", "Welcome"},
                       {"content", "A gift"},
                       {"hasReward", true},
                       {"rewards", json::array({{{"rewardId", 1002}, {"amount", 500}}})},
                       {"expireAt", 4'000'000'000'000}});
    Backend().AddMail({{"mailId", 42},
                       {"type", 1},
                       {"title", "Sorry"},
                       {"content", "For the downtime"},
                       {"hasReward", true},
                       {"rewards", json::array({{{"rewardId", 1001}, {"amount", 300}},
                                                {{"rewardId", 1000}, {"amount", 30}},
                                                {{"rewardId", 1500}, {"amount", 7}}})},
                       {"expireAt", 4'000'000'000'000}});
    EnterLobby();
    SignIn();
    OpenMailbox();

    const auto& cells = mailbox_->Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetNode()->Name(), "00");
    EXPECT_EQ(cells[1]->GetNode()->Name(), "01");
    EXPECT_EQ(cells[0]->m_strTitle->Text(), "Welcome");
    EXPECT_EQ(cells[1]->m_strTitle->Text(), "Sorry");
    EXPECT_EQ(cells[0]->m_strShowOpen->Text(), "View");
    EXPECT_FALSE(Shown(mailbox_->m_obNoData));

    // Gems just under their cap: the reward fills it and no more.
    PlayerCounters::SetGems(19'900);
    UIPanelOptionMailOpen* mail = OpenRow(0);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->m_strDesc->Text(), "Welcome\n\nA gift");
    EXPECT_EQ(mail->m_strRewardCount[0]->Text(), "#b 500");
    EXPECT_EQ(mail->m_strRewardCount[1]->Text(), "");
    EXPECT_TRUE(Shown(mail->m_btnGetReward));
    EXPECT_FALSE(Shown(mail->m_btnCompleted));

    Backend().ClearRequests();
    ASSERT_TRUE(Tap(mail->m_btnGetReward));
    ASSERT_TRUE(StepUntil([&] { return !Shown(mail->GetNode()); }));
    const auto claim = Backend().LastRequest("claimMailRewardData");
    ASSERT_TRUE(claim && claim->decoded);
    EXPECT_EQ(json::parse(claim->json), json::parse(R"({"playerId":"P-2002","mailId":41,"type":3})"));
    EXPECT_EQ(PlayerCounters::GetGems(), 20'000);
    EXPECT_EQ(SaveDataManager::GetInstance().LoadInt("A1"), 20'000) << "saved at once";
    EXPECT_TRUE(PlayerCounters::mailbox.at(41).isClaimed);
    EXPECT_FALSE(LoadingShown());
    EXPECT_FLOAT_EQ(TitleGrey(0), 0.75f);
    EXPECT_FLOAT_EQ(TitleGrey(1), 1.0f) << "the other row is untouched";

    // A claimed mail opens with its mark instead of the button, its rewards still listed.
    mail = OpenRow(0);
    ASSERT_NE(mail, nullptr);
    EXPECT_FALSE(Shown(mail->m_btnGetReward));
    EXPECT_TRUE(Shown(mail->m_btnCompleted));
    EXPECT_EQ(mail->m_strRewardCount[0]->Text(), "#b 500");
    ASSERT_TRUE(Tap(mail->m_btnExit));

    // The back end fails the next claim: nothing is given and the mail stays open and unclaimed.
    const int64_t gold = PlayerCounters::GetGold();
    Backend().FailFunction("claimMailRewardData", testsupport::LocalBackend::Failure::Http500);
    mail = OpenRow(1);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->m_strRewardCount[0]->Text(), "#a 300");
    EXPECT_EQ(mail->m_strRewardCount[1]->Text(), "#c 30");
    EXPECT_EQ(mail->m_strRewardCount[2]->Text(), "") << "an id without an icon is not listed";
    ASSERT_TRUE(Tap(mail->m_btnGetReward));
    ASSERT_TRUE(StepUntil([&] { return Idle() && !LoadingShown(); }));
    EXPECT_TRUE(Shown(mail->GetNode()));
    EXPECT_FALSE(PlayerCounters::mailbox.at(42).isClaimed);
    EXPECT_EQ(PlayerCounters::GetGold(), gold);
    EXPECT_NE(Box(), nullptr) << "the error is shown";

    // Once the back end answers again: gold and stamina (above the bar, which stops its refill) are
    // given, the unknown reward id gives nothing.
    Backend().ClearFailures();
    PlayerCounters::SetStamina(20);
    PlayerCounters::staminaRegenStart = GameDefine::Define::GetCurrentTime().ToBinary();
    if (UIPanelMessagebox* box = Box()) box->OnOut(false);
    ASSERT_TRUE(Tap(mail->m_btnGetReward));
    ASSERT_TRUE(StepUntil([&] { return !Shown(mail->GetNode()); }));
    EXPECT_EQ(PlayerCounters::GetGold(), gold + 300);
    EXPECT_EQ(SaveDataManager::GetInstance().LoadLong("A0"), gold + 300);
    EXPECT_EQ(PlayerCounters::GetStamina(), 50);
    EXPECT_EQ(PlayerCounters::staminaRegenStart, 0);
    EXPECT_EQ(SaveDataManager::GetInstance().LoadLong("D3"), 0);
    EXPECT_FLOAT_EQ(TitleGrey(1), 0.75f);
}

// A claimed mail pays once however it is reached again: a press sends no second claim, and a late second
// reply for it gives nothing.
TEST_F(MailboxTest, AClaimedMailPaysOnlyOnce) {
    Backend().AddMail({{"mailId", 51},
                       {"type", 3},
                       {"title", "Gift"},
                       {"hasReward", true},
                       {"rewards", json::array({{{"rewardId", 1002}, {"amount", 500}}})},
                       {"expireAt", 4'000'000'000'000}});
    EnterLobby();
    SignIn();
    OpenMailbox();
    PlayerCounters::SetGems(0);
    UIPanelOptionMailOpen* mail = OpenRow(0);
    ASSERT_NE(mail, nullptr);
    ASSERT_TRUE(Tap(mail->m_btnGetReward));
    ASSERT_TRUE(StepUntil([&] { return !Shown(mail->GetNode()); }));
    ASSERT_EQ(PlayerCounters::GetGems(), 500);

    mail = OpenRow(0);
    ASSERT_NE(mail, nullptr);
    Backend().ClearRequests();
    mail->onClickGetReward(mail->m_btnGetReward);  // the hidden button, reached all the same
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_FALSE(Backend().LastRequest("claimMailRewardData")) << "a claimed mail was asked for again";
    mail->OnClaimFinished(true, 200, R"({"P0":51,"P4":[{"rewardId":1002,"amount":500}]})");
    EXPECT_EQ(PlayerCounters::GetGems(), 500);
}

TEST_F(MailboxTest, AnEmptyMailboxShowsItsNoMailMark) {
    EnterLobby();
    SignIn();
    OpenMailbox();
    EXPECT_TRUE(mailbox_->Cells().empty());
    EXPECT_TRUE(Shown(mailbox_->m_obNoData));
    EXPECT_FALSE(Shown(mailbox_->m_scrollView->GetNode()));
}

json GiftMail(int64_t id, int rewardId, int amount) {
    return {{"mailId", id},
            {"type", 1},
            {"title", "Gift"},
            {"content", "For you"},
            {"hasReward", true},
            {"rewards", json::array({{{"rewardId", rewardId}, {"amount", amount}}})},
            {"expireAt", 4'000'000'000'000}};
}

// The settings as they are on disk now, not as they are in memory.
int32_t OnDiskInt(std::string_view key) {
    engine::StoredSettings disk(engine::StoredSettings::Global().FilePath().parent_path());
    return ParseUtil::GetInt(GameDefine::Define::AES_Decrypt(disk.GetString(key)));
}
bool OnDisk(std::string_view key) {
    engine::StoredSettings disk(engine::StoredSettings::Global().FilePath().parent_path());
    return disk.HasKey(key);
}

TEST_F(MailboxTest, AClaimsRewardsAreOnDiskBeforeTheScreenShowsThem) {
    Backend().AddMail(GiftMail(41, 1002, 50));
    UIPanelOptionMailOpen* mail = ClaimHeld();
    ASSERT_NE(mail, nullptr);
    // The claim is noted on disk before it goes out.
    EXPECT_TRUE(OnDisk(MailClaims::kKey));
    EXPECT_FALSE(OnDisk("A1"));
    // The answer as it arrives: the rewards and the settled claim are synced in the same call.
    mail->OnClaimFinished(true, 1, R"({"result":1,"P0":41,"P4":[{"rewardId":1002,"amount":50}]})");
    EXPECT_EQ(OnDiskInt("A1"), 50);
    EXPECT_FALSE(OnDisk(MailClaims::kKey));
    EXPECT_FALSE(Shown(mail->GetNode()));
    ReleaseHeldClaim();
    EXPECT_EQ(PlayerCounters::GetGems(), 50) << "given once";
}

// A claim's answer nested far deeper than any reply is refused whole: not even its readable reward is
// given, and the mail stays to be claimed again.
TEST_F(MailboxTest, AClaimAnswerNestedTooDeepGivesNothing) {
    Backend().AddMail(GiftMail(41, 1002, 50));
    UIPanelOptionMailOpen* mail = ClaimHeld();
    ASSERT_NE(mail, nullptr);
    const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
    mail->OnClaimFinished(true, 1,
                          R"({"result":1,"P0":41,"P4":[{"rewardId":1002,"amount":50},)" + deep + "]}");
    EXPECT_EQ(PlayerCounters::GetGems(), 0);
    EXPECT_FALSE(PlayerCounters::mailbox.at(41).isClaimed);
    ReleaseHeldClaim();
}

// A claim noted on disk whose answer never arrived: settled at the next login as the back end sees it.
TEST_F(MailboxTest, ANotedClaimIsSettledAtTheNextLogin) {
    Backend().AddMail(GiftMail(41, 1002, 500));  // noted, and the back end took the claim
    Backend().AddMail(GiftMail(42, 1001, 300));  // noted, but the claim never reached the back end
    Backend().AddMail(GiftMail(43, 1003, 5));    // claimed elsewhere, never noted here
    Backend().MarkMailClaimed(kPlayer, 41);
    Backend().MarkMailClaimed(kPlayer, 43);
    ASSERT_TRUE(MailClaims::Note(41));
    ASSERT_TRUE(MailClaims::Note(42));
    EnterLobby();
    SignIn();
    EXPECT_EQ(PlayerCounters::GetGems(), 500);
    EXPECT_EQ(OnDiskInt("A1"), 500) << "on disk with the login's save";
    EXPECT_EQ(PlayerCounters::GetGold(), 0);
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 0);
    EXPECT_FALSE(OnDisk(MailClaims::kKey));
    EXPECT_FALSE(PlayerCounters::mailbox.at(42).isClaimed) << "it can be claimed again";
    // A second login gives nothing more.
    SignIn();
    EXPECT_EQ(PlayerCounters::GetGems(), 500);
}

// A reply that names another mail gives nothing and claims neither mail; the screen still closes.
TEST_F(MailboxTest, AReplyNamingAnotherMailGivesNothing) {
    for (const int id : {41, 42})
        Backend().AddMail({{"mailId", id},
                           {"type", 3},
                           {"title", "Gift"},
                           {"content", "Gems"},
                           {"hasReward", true},
                           {"rewards", json::array({{{"rewardId", 1002}, {"amount", 500}}})},
                           {"expireAt", 4'000'000'000'000}});
    EnterLobby();
    SignIn();
    OpenMailbox();
    const int gems = PlayerCounters::GetGems();
    Backend().SetReply("claimMailRewardData",
                       R"({"result":1,"P0":42,"P4":[{"rewardId":1002,"amount":500}]})");
    UIPanelOptionMailOpen* mail = OpenRow(0);
    ASSERT_NE(mail, nullptr);
    ASSERT_TRUE(Tap(mail->m_btnGetReward));
    ASSERT_TRUE(StepUntil([&] { return !Shown(mail->GetNode()); }));
    ASSERT_TRUE(Backend().LastRequest("claimMailRewardData"));
    EXPECT_EQ(PlayerCounters::GetGems(), gems);
    EXPECT_FALSE(PlayerCounters::mailbox.at(41).isClaimed);
    EXPECT_FALSE(PlayerCounters::mailbox.at(42).isClaimed);
}

}  // namespace
}  // namespace tz::test
