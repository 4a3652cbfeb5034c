// The attendance book through the lobby's button over ten simulated days on a controlled UTC clock: one
// reward a calendar day in cycle order, the gold raised by the bonus while the received items list the base,
// the day-9 weapon box, the marks, the countdown, and the new day at 00:00 UTC.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "GrowthFixture.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelRollbook.h"
#include "support/ClockMoves.h"

namespace tz::test {
namespace {

using namespace std::chrono_literals;

class AttendanceBookTest : public GrowthFixture {
  protected:
    UIPanelRollbook* Open() {
        EXPECT_TRUE(Click(Lobby()->m_btnRollbook));
        return Screen<UIPanelRollbook>("PanelRollbook");
    }
    // The day passes: the reward screens are closed, and the daily reset has its second to run.
    void NextDay(std::chrono::nanoseconds step = 24h) {
        for (const char* screen : {"PanelMainShopGetItems", "PanelMainShopOpenBox", "PanelRollbook"})
            GameBasic::Instance()->ClosePanel(screen);
        clock_.Advance(step);
        H().StepSeconds(1.1f);
    }
    static std::string Countdown(const std::string& time) {
        return widgets::LocalText::Format("Text031", time);
    }
};

TEST_F(AttendanceBookTest, TenDaysTakeTheCycleOnceADayAndDayNineOpensABox) {
    PlayerCounters::SetStageProgress(4);
    PlayerCounters::potentialLevels.SetAt(3, 10);  // the gold bonus
    EnterLobby();
    UIPanelRollbook* book = Open();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(TextOf(book->m_strDays[2]), "3" + widgets::LocalText::GetText("Day"));
    EXPECT_EQ(TextOf(book->m_strRewardCount[2]), "x 3000");
    EXPECT_TRUE(Shown(Lobby()->m_noticeRollbook));
    // First use: day 1 open, the rest waiting, no countdown.
    EXPECT_FALSE(Shown(book->m_obDisable[0]));
    for (int i = 1; i < 9; ++i) EXPECT_TRUE(Shown(book->m_obDisable[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(TextOf(book->m_strRefreshTime), Countdown("00:00:00"));

    struct Day {
        int item;
        int64_t amount;
    };
    const Day rewards[9] = {{1003, 30},   {1002, 200}, {1001, 3000}, {1003, 40}, {1002, 300},
                            {1001, 4000}, {1003, 50},  {1002, 400},  {0, 1}};
    int64_t gold = 0;
    for (int day = 0; day < 10; ++day) {
        SCOPED_TRACE(testing::Message() << "day " << day + 1);
        const int index = day % 9;
        const size_t k = static_cast<size_t>(index);
        const size_t shown = link.received.size();
        // Another day's button only plays its sound.
        const size_t other = (k + 1) % 9;
        ASSERT_TRUE(Click(book->m_btnReward[other]));
        EXPECT_EQ(PlayerCounters::attendance.GetAt(1), day);

        const int64_t goldBefore = PlayerCounters::GetGold();
        const int64_t expectedGold =
            rewards[index].item == 1001 ? PlayerValues::ApplyGoldBonus(rewards[index].amount) : 0;
        ASSERT_TRUE(Click(book->m_btnReward[k]));
        EXPECT_EQ(PlayerCounters::attendance.GetAt(1), day + 1);
        EXPECT_EQ(SaveDataManager::GetInstance().LoadText("F0"),
                  engine::Format("[{0},{1}]", PlayerCounters::attendance.GetAt(0), day + 1));
        EXPECT_TRUE(UIPanelRollbook::isGetedReward());
        if (index == UIPanelRollbook::kSummonDay) {
            EXPECT_EQ(link.received.size(), shown) << "the box screen shows the summon";
            EXPECT_TRUE(GameBasic::Instance()->isPanelEnable("PanelMainShopOpenBox"));
            // A weapon box of kind 1 at the box level: its gold comes with the bonus, its copies are saved.
            EXPECT_GT(PlayerCounters::GetGold(), goldBefore);
            EXPECT_NE(SaveDataManager::GetInstance().LoadText("E7"), "");
        } else {
            ASSERT_EQ(link.received.size(), shown + 1);
            EXPECT_EQ(link.received.back(),
                      (std::map<int, int64_t>{{rewards[index].item, rewards[index].amount}}));
            if (rewards[index].item == 1001) {
                gold += expectedGold;
                EXPECT_GT(expectedGold, rewards[index].amount);
                EXPECT_EQ(PlayerCounters::GetGold() - goldBefore, expectedGold);
            }
        }
        // Taken today: with the reward's screen closed, today's button and the next day's do nothing more;
        // the next day waits with its mark.
        for (const char* screen : {"PanelMainShopGetItems", "PanelMainShopOpenBox"})
            GameBasic::Instance()->ClosePanel(screen);
        H().Step();
        const size_t received = link.received.size();
        const int64_t goldTaken = PlayerCounters::GetGold();
        for (const size_t again : {k, other}) {
            ASSERT_TRUE(Click(book->m_btnReward[again]));
            EXPECT_EQ(PlayerCounters::attendance.GetAt(1), day + 1) << "cell " << again;
        }
        EXPECT_EQ(link.received.size(), received);
        EXPECT_EQ(PlayerCounters::GetGold(), goldTaken);
        EXPECT_FALSE(GameBasic::Instance()->isPanelEnable("PanelMainShopOpenBox"));
        const int next = (day + 1) % 9;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(Shown(book->m_obCheck[static_cast<size_t>(i)]), i < next) << i;
            EXPECT_TRUE(Shown(book->m_obDisable[static_cast<size_t>(i)]) == (i >= next)) << i;
        }
        EXPECT_EQ(TextOf(book->m_strRefreshTime), Countdown("12:00:00"));
        NextDay();
        ASSERT_EQ(Open(), book);
        EXPECT_FALSE(Shown(book->m_obDisable[static_cast<size_t>(next)]));
    }
    EXPECT_EQ(StoredLong("A2"), 30 + 40 + 50 + 30);
    EXPECT_EQ(StoredLong("A1"), 200 + 300 + 400);
    EXPECT_GE(PlayerCounters::GetGold(), gold);
}

TEST_F(AttendanceBookTest, TheNextRewardOpensAtMidnightUtc) {
    PlayerCounters::SetStageProgress(4);
    EnterLobby();
    UIPanelRollbook* book = Open();
    ASSERT_NE(book, nullptr);
    NextDay(11h + 59min + 50s);  // 23:59:50
    ASSERT_EQ(Open(), book);
    ASSERT_TRUE(Click(book->m_btnReward[0]));
    GameBasic::Instance()->ClosePanel("PanelMainShopGetItems");
    EXPECT_EQ(TextOf(book->m_strRefreshTime), Countdown("00:00:10"));
    clock_.Advance(5s);
    EXPECT_TRUE(UIPanelRollbook::isGetedReward());
    clock_.Advance(6s);  // 00:00:01
    EXPECT_FALSE(UIPanelRollbook::isGetedReward());
    book->UpdateRefreshTime();
    EXPECT_EQ(TextOf(book->m_strRefreshTime), Countdown("00:00:00"));
    ASSERT_TRUE(Click(book->m_btnReward[1]));
    EXPECT_EQ(PlayerCounters::attendance.GetAt(1), 2);
}

// The claim is in the store by the time its reward is shown; the next day's cell pressed the same day
// gives nothing; the "not yet" mark lies under each cell's title and amount.
TEST_F(AttendanceBookTest, OneClaimADayStoredBeforeItsRewardShowsAndMarksThatKeepTheTextsReadable) {
    struct StoreAtShow final : FrameLink {
        std::vector<std::string> storedClaims;
        void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) override {
            storedClaims.push_back(SaveDataManager::GetInstance().LoadText("F0"));
            shop::ShowWithProducts(screen, items);
        }
        bool isGetedReward() const override { return UIPanelRollbook::isGetedReward(); }
    } atShow;
    FrameLink::Install(&atShow);
    struct Restore {
        FrameLink* fixtureLink;
        ~Restore() { FrameLink::Install(fixtureLink); }
    } restore{&link};
    PlayerCounters::SetStageProgress(4);
    EnterLobby();
    UIPanelRollbook* book = Open();
    ASSERT_NE(book, nullptr);

    for (int i = 0; i < UIPanelRollbook::kDays; ++i) {
        const size_t k = static_cast<size_t>(i);
        auto depthOf = [](engine::Node* n) { return n->GetComponent<widgets::Sprite>()->depth; };
        EXPECT_GT(book->m_strDays[k]->depth, depthOf(book->m_obDisable[k])) << i;
        if (book->m_strRewardCount[k]) {
            EXPECT_GT(book->m_strRewardCount[k]->depth, depthOf(book->m_obDisable[k])) << i;
        }
    }

    ASSERT_TRUE(Click(book->m_btnReward[0]));
    ASSERT_EQ(atShow.storedClaims.size(), 1u);
    EXPECT_EQ(atShow.storedClaims[0], engine::Format("[{0},1]", PlayerCounters::attendance.GetAt(0)))
        << "the claim was not stored when its reward showed";
    const int stones = PlayerCounters::GetSummonStones();
    const int gems = PlayerCounters::GetGems();
    GameBasic::Instance()->ClosePanel("PanelMainShopGetItems");
    ASSERT_TRUE(Click(book->m_btnReward[1]));  // the next day's cell, today
    EXPECT_EQ(PlayerCounters::attendance.GetAt(1), 1);
    EXPECT_EQ(atShow.storedClaims.size(), 1u);
    EXPECT_EQ(PlayerCounters::GetGems(), gems);
    EXPECT_EQ(PlayerCounters::GetSummonStones(), stones);
}

// The device clock moved back, forward and across zones: one reward a later UTC date, never one for
// a clock set back.
TEST_F(AttendanceBookTest, ClockMovesOpenTheNextRewardOnlyOnALaterDate) {
    PlayerCounters::SetStageProgress(4);
    EnterLobby();
    UIPanelRollbook* book = Open();
    ASSERT_NE(book, nullptr);
    for (const ClockCase& c : ClockMoveCases()) {
        SCOPED_TRACE(c.name);
        PlayerCounters::attendance.SetAt(0, 0);
        PlayerCounters::attendance.SetAt(1, 0);
        int64_t claims = 0;
        for (size_t i = 0; i < c.moves.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "move " << i);
            ApplyClockMove(clock_, c.moves[i]);
            const bool open = i == 0 || c.moves[i].newDay;
            EXPECT_EQ(UIPanelRollbook::isGetedReward(), !open);
            Lobby()->RefreshNotices();
            EXPECT_EQ(Shown(Lobby()->m_noticeRollbook), open);
            ASSERT_TRUE(Click(book->m_btnReward[static_cast<size_t>(UIPanelRollbook::DayIndex())]));
            GameBasic::Instance()->ClosePanel("PanelMainShopGetItems");
            GameBasic::Instance()->ClosePanel("PanelMainShopOpenBox");
            if (open) ++claims;
            EXPECT_EQ(PlayerCounters::attendance.GetAt(1), claims);
        }
    }
}

}  // namespace
}  // namespace tz::test
