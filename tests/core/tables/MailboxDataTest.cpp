// Reading mail objects of the login reply into the mailbox, and which mails are still open.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <vector>

#include "core/tables/TableFixture.h"
#include "core/tables/MailboxData.h"
#include "platform/engine/Clock.h"

namespace {

using namespace std::chrono;

// Feeds JSON mail objects to MailboxData::ParseMail and checks what arrives in the fixture's
// player_.mails, then which of those mails IsActive and CountActiveMails accept. ParseMail is
// given no mailbox; its result is visible only through the player that the base fixture provides.
// Expiry is judged against the engine clock, which the fixture replaces with a fake one standing
// at this moment, so the expiry times below are written relative to it.
constexpr int64_t kNowMs = 1'700'000'000'000;  // 2023-11-14 22:13:20 UTC

class MailboxDataTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        engine::SetClock(&clock_);
    }
    void TearDown() override {
        // clock_ is a member of the fixture and dies with it, so the pointer handed out in SetUp
        // is withdrawn first.
        engine::SetClock(nullptr);
        TableFixture::TearDown();
    }
    engine::FakeClock clock_{system_clock::time_point(milliseconds(kNowMs))};
};

TEST_F(MailboxDataTest, ReadsAFullMailObject) {
    std::string error;
    // Numbers may arrive as strings and isClaimed as a word in capitals. The mail id is larger
    // than 32 bits can hold, so it must stay 64-bit all the way to the map key.
    ASSERT_TRUE(MailboxData::ParseMail(R"({"mailId":"90000000001","type":2,"title":"Gift","content":"For you",
        "hasReward":true,"isClaimed":"FALSE",
        "rewards":[{"rewardId":1002,"amount":300},{"amount":5},{"rewardId":"2100","amount":3}],
        "createdAt":1699999000000,"expireAt":1700086400000})",
                                       &error))
        << error;
    ASSERT_EQ(player_.mails.size(), 1u);
    const MailboxData& m = player_.mails.at(90000000001);
    EXPECT_EQ(m.type, 2);
    EXPECT_EQ(m.title, "Gift");
    EXPECT_EQ(m.content, "For you");
    EXPECT_TRUE(m.hasReward);
    EXPECT_FALSE(m.isClaimed);
    ASSERT_EQ(m.rewards.size(), 2u);  // the element without a reward id is skipped
    EXPECT_EQ(m.rewards[0].first.GetValue(), 1002);
    EXPECT_EQ(m.rewards[0].second.GetValue(), 300);
    EXPECT_EQ(m.rewards[1].first.GetValue(), 2100);
    // Dates are kept in ticks of 100 ns, 10,000 to the millisecond, counted from an origin that
    // lies kUnixEpochTicks before 1970.
    EXPECT_EQ(m.createdAt, engine::kUnixEpochTicks + int64_t{1699999000000} * 10'000);
    // The expiry is 86,400,000 ms after the fake now, exactly one day ahead.
    EXPECT_TRUE(MailboxData::IsActive(m));
}

TEST_F(MailboxDataTest, MissingKeysKeepTheirDefaults) {
    // A null title counts as absent. The error argument may be left out.
    ASSERT_TRUE(MailboxData::ParseMail(R"({"mailId":7,"title":null})"));
    const MailboxData& m = player_.mails.at(7);
    EXPECT_EQ(m.type, 0);
    EXPECT_TRUE(m.title.empty());
    EXPECT_FALSE(m.hasReward);
    EXPECT_TRUE(m.rewards.empty());
    EXPECT_EQ(m.createdAt, 0);
    EXPECT_EQ(m.expireAt, 0);
    EXPECT_FALSE(MailboxData::IsActive(m));  // the zero date has long passed
    // A malformed id reads as 0, as every tolerant number of the game.
    ASSERT_TRUE(MailboxData::ParseMail(R"({"mailId":"x1"})"));
    EXPECT_TRUE(player_.mails.contains(0));
}

TEST_F(MailboxDataTest, MalformedMailsAreRefusedAndNotAdded) {
    // Reward entries are read more strictly than the mail id: one that names a rewardId must also
    // carry a numeric amount, and a fractional id is refused. Flags must be booleans or words for
    // them, so "yes" and 1 both fail.
    const char* bad[] = {
        "",
        "not json",
        "[1,2]",
        R"({"mailId":1,)",
        R"({"mailId":1,"hasReward":"yes"})",
        R"({"mailId":1,"isClaimed":1})",
        R"({"mailId":1,"rewards":[{"rewardId":1002}]})",
        R"({"mailId":1,"rewards":[{"rewardId":1002,"amount":"lots"}]})",
        R"({"mailId":1,"rewards":[{"rewardId":1.5,"amount":1}]})",
        R"({"mailId":1,"rewards":{"rewardId":1002,"amount":1}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(MailboxData::ParseMail(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // One bad reward refuses the whole mail, even when its id was readable; no partly filled mail
    // stays behind.
    EXPECT_TRUE(player_.mails.empty());
}

TEST_F(MailboxDataTest, ASecondMailWithTheSameIdIsRefused) {
    ASSERT_TRUE(MailboxData::ParseMail(R"({"mailId":5,"title":"first"})"));
    std::string error;
    // The mail already stored wins, and the error message names the repeated id.
    EXPECT_FALSE(MailboxData::ParseMail(R"({"mailId":5,"title":"second"})", &error));
    EXPECT_NE(error.find("5"), std::string::npos);
    EXPECT_EQ(player_.mails.at(5).title, "first");
}

TEST_F(MailboxDataTest, TheMailboxKeepsTheOrderOfTheReplyAndFindsMailsById) {
    // The ids are deliberately unsorted: a map ordered by key would yield 2, 5, 9 and fail here.
    // Doubled braces are how fmt writes literal ones.
    for (int64_t id : {9, 2, 5}) ASSERT_TRUE(MailboxData::ParseMail(fmt::format(R"({{"mailId":{}}})", id)));
    std::vector<int64_t> order;
    for (const auto& [id, mail] : player_.mails) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int64_t>{9, 2, 5}));
    ASSERT_TRUE(player_.mails.contains(2));
    EXPECT_EQ(player_.mails.find(2)->second.mailId, 2);
    EXPECT_EQ(player_.mails.find(3), player_.mails.end());
    EXPECT_EQ(player_.mails.at(5).mailId, 5);
}

TEST_F(MailboxDataTest, ActiveUntilTheExpirySecondAndCounting) {
    auto mailAt = [](int64_t id, int64_t expireMs, bool claimed) {
        return fmt::format(R"({{"mailId":{},"expireAt":{},"isClaimed":{}}})", id, expireMs, claimed);
    };
    // The expiry moment itself still counts as active; only a later clock ends the mail.
    ASSERT_TRUE(MailboxData::ParseMail(mailAt(1, kNowMs, false)));         // to the second: active
    ASSERT_TRUE(MailboxData::ParseMail(mailAt(2, kNowMs - 1000, false)));  // a second earlier: not
    ASSERT_TRUE(MailboxData::ParseMail(mailAt(3, kNowMs + 60000, true)));  // claimed: not
    ASSERT_TRUE(MailboxData::ParseMail(mailAt(4, kNowMs + 86400000, false)));
    EXPECT_TRUE(MailboxData::IsActive(player_.mails.at(1)));
    EXPECT_FALSE(MailboxData::IsActive(player_.mails.at(2)));
    EXPECT_FALSE(MailboxData::IsActive(player_.mails.at(3)));
    // Mails 1 and 4 remain: 2 has expired and 3 is claimed, although its date is still ahead.
    EXPECT_EQ(MailboxData::CountActiveMails(), 2);
    // Mail 4 expires after 24 hours, so 25 hours puts every unclaimed mail past its date.
    clock_.Advance(hours(25));
    EXPECT_EQ(MailboxData::CountActiveMails(), 0);
}

TEST(MailboxDataDates, MillisecondsToPackedMoments) {
    // Zero means no date and stays 0 instead of becoming the 1970 epoch, which matches the default
    // of a mail without dates.
    EXPECT_EQ(MailboxData::PackedFromMilliseconds(0), 0);
    EXPECT_EQ(MailboxData::PackedFromMilliseconds(1), engine::kUnixEpochTicks + 10'000);
    EXPECT_EQ(MailboxData::PackedFromMilliseconds(-62135596799999), 10'000);  // just after 0001-01-01
    EXPECT_EQ(MailboxData::PackedFromMilliseconds(-62135596800001), 0);       // before it
    // Multiplying this by 10,000 would overflow 64 bits; moments out of range give 0, like those
    // before year 1.
    EXPECT_EQ(MailboxData::PackedFromMilliseconds(INT64_MAX), 0);
}

}  // namespace
