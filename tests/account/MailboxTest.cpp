// The mailbox and the mail reading screen against the local back end: the login's mails are listed,
// a claim sends its request and gives the reply's rewards (capped, saved at once), greys the row and
// closes; a failed claim gives nothing and keeps the mail open.
#include <nlohmann/json.hpp>

#include "AccountFixture.h"
#include "account/UIPanelOption.h"
#include "account/UIPanelOptionMailOpen.h"
#include "account/UIPanelOptionMailbox.h"
#include "core/tables/StaticTables.h"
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

TEST_F(MailboxTest, AnEmptyMailboxShowsItsNoMailMark) {
    EnterLobby();
    SignIn();
    OpenMailbox();
    EXPECT_TRUE(mailbox_->Cells().empty());
    EXPECT_TRUE(Shown(mailbox_->m_obNoData));
    EXPECT_FALSE(Shown(mailbox_->m_scrollView->GetNode()));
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
