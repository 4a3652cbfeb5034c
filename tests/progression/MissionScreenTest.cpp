// The missions and daily quests screen through the lobby's button: the reward by stage with the gold bonus
// added while the label shows the base, the progress capped at the goal, the taken mark, the mission steps
// up to "MAX", the tabs and the reset countdown.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GrowthFixture.h"
#include "core/player/PlayerValues.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "frame/ScrollViewPosition.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelMission.h"
#include "progression/UIPanelMissionContent.h"

namespace tz::test {
namespace {

class MissionScreenTest : public GrowthFixture {
  protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        // Today's reset has run: the quest progress set by a test stands.
        PlayerCounters::lastDailyReset = GameDefine::Define::GetCurrentTime().ToBinary();
    }
    UIPanelMission* Open() {
        EXPECT_TRUE(Click(Lobby()->m_btnMission));
        return Screen<UIPanelMission>("PanelMission");
    }
    static UIPanelMissionContent* RowOf(const std::vector<UIPanelMissionContent*>& rows, int id) {
        for (UIPanelMissionContent* row : rows)
            if (row->idnr == id) return row;
        return nullptr;
    }
};

TEST_F(MissionScreenTest, DailyRewardsGrowWithTheStage) {
    struct Case {
        int stage, rtype;
        int64_t amount;
    };
    // Halves go to the even neighbour; gems are the row's own amount.
    for (const Case& c :
         {Case{1, 2, 100}, Case{1, 1, 7}, Case{10, 2, 146}, Case{10, 1, 8}, Case{65, 0, 25}}) {
        PlayerCounters::SetStageProgress(c.stage);
        IntValueRecord row;
        row.rtype = c.rtype;
        row.SetRewardAmount(25);
        EXPECT_EQ(UIPanelMissionContent::GetDailyRewardAmount(row), c.amount) << c.stage << " " << c.rtype;
    }
}

TEST_F(MissionScreenTest, ADailyQuestPaysTheBonusGoldOnceWhileTheLabelShowsTheBase) {
    PlayerCounters::SetStageProgress(5);
    PlayerCounters::potentialLevels.SetAt(3, 10);  // the gold bonus
    PlayerCounters::questProgress.SetAt(1, 7);     // 1301: 3 battles, gold
    PlayerCounters::questProgress.SetAt(2, 999);   // 1302: 150 kills, stones
    PlayerCounters::questClaimed.SetAt(0, 1);      // 1300 taken today
    EnterLobby();
    UIPanelMission* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->dailyCells.size(), DailyQuestTable::GetInstance().Rows().size());
    // The list scrolls to the first row with a reward waiting (1301, the second) 0.1 s after opening.
    engine::Node* view = screen->m_scrollViewOfDaily->GetScrollView()->GetNode();
    const float start = view->LocalPosition().y;
    H().StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(view->LocalPosition().y, start);
    H().StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(view->LocalPosition().y - start, screen->m_gridDaily->cellHeight);
    EXPECT_TRUE(Shown(screen->m_noticDailyQuest));

    UIPanelMissionContent* taken = RowOf(screen->dailyCells, 1300);
    EXPECT_TRUE(Shown(taken->m_checked));
    EXPECT_FALSE(Shown(taken->m_btnGet));
    UIPanelMissionContent* kills = RowOf(screen->dailyCells, 1302);
    EXPECT_EQ(TextOf(kills->m_strProgress), "150/150");
    EXPECT_FLOAT_EQ(kills->m_progress->FillAmount(), 1.0f);

    UIPanelMissionContent* battles = RowOf(screen->dailyCells, 1301);
    const int64_t base = 120;  // (14.85 * 5 + 0.05 * 25 + 285.1) / 3
    EXPECT_EQ(TextOf(battles->m_strReward), "#a x 120");
    EXPECT_EQ(TextOf(battles->m_strProgress), "3/3");
    const int64_t paid = PlayerValues::ApplyGoldBonus(base);
    ASSERT_GT(paid, base);
    ASSERT_TRUE(battles->isGetEnable());
    ASSERT_TRUE(Click(battles->m_btnGet));
    EXPECT_EQ(PlayerCounters::GetGold(), paid);
    EXPECT_EQ(StoredLong("A0"), paid);
    EXPECT_EQ(PlayerCounters::questClaimed.GetAt(1), 1);
    EXPECT_NE(SaveDataManager::GetInstance().LoadText("F3"), "");
    EXPECT_TRUE(Shown(battles->m_checked));
    EXPECT_FALSE(Shown(battles->m_btnGet));
    EXPECT_EQ(Plays("Button01"), 1);
    // Taken is taken, however the button is reached.
    battles->OnClickGet(battles->m_btnGet);
    EXPECT_EQ(PlayerCounters::GetGold(), paid);

    // A stone quest: (0.33 * 5 + 19.67) / 3 rounded.
    EXPECT_EQ(TextOf(kills->m_strReward), "#d x 7");
    ASSERT_TRUE(Click(kills->m_btnGet));
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 7);
    EXPECT_EQ(StoredInt("A2"), 7);
}

// The taken flag is in the store before the reward shows (its take effect), so no moment holds the reward
// paid with the quest still open.
TEST_F(MissionScreenTest, AQuestIsStoredAsTakenBeforeItsRewardShows) {
    PlayerCounters::SetStageProgress(5);
    PlayerCounters::questProgress.SetAt(1, 3);  // 1301: 3 battles, gold
    std::vector<std::string> storedAtEffect;
    for (std::string_view effect : UIPanelMissionContent::takeEffects)
        World().GetResources().RegisterPrefab("Prefabs/00 Gen/" + std::string(effect), [&](engine::World&) {
            storedAtEffect.push_back(SaveDataManager::GetInstance().LoadText("F3"));
            return std::make_unique<engine::Node>("TakeEffect");
        });
    EnterLobby();
    UIPanelMission* screen = Open();
    ASSERT_NE(screen, nullptr);
    UIPanelMissionContent* battles = RowOf(screen->dailyCells, 1301);
    ASSERT_TRUE(Click(battles->m_btnGet));
    ASSERT_EQ(PlayerCounters::questClaimed.GetAt(1), 1);
    ASSERT_EQ(storedAtEffect.size(), 1u);
    EXPECT_EQ(storedAtEffect[0], SaveDataManager::GetInstance().LoadText("F3"));
    EXPECT_GT(StoredLong("A0"), 0);
}

TEST_F(MissionScreenTest, AMissionMovesThroughItsStepsToMaxAndTheTabsKeepTheirRows) {
    PlayerCounters::SetStageProgress(5);
    const MissionBook& book = MissionBook::GetInstance();
    const int id = 1613;
    const int steps = book.GetMissionStepCount(id);
    ASSERT_GE(steps, 2);
    PlayerCounters::missionClaimedSteps.SetAt(id - 1600, steps - 2);
    PlayerCounters::missionProgress.SetAt(id - 1600, book.GetMissionStep(id, steps - 1).first.GetValue());
    EnterLobby();
    UIPanelMission* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->missionCells.empty()) << "the mission list is built when its tab is first shown";
    ASSERT_TRUE(Click(screen->m_btnTabs[1]->GetNode()));
    // The list scrolls to the first mission with a reward waiting.
    H().StepSeconds(0.2f);
    EXPECT_EQ(Plays("Button_Menu"), 1);
    EXPECT_TRUE(Shown(screen->m_obType[1]));
    EXPECT_FALSE(Shown(screen->m_obType[0]));
    ASSERT_EQ(screen->missionCells.size(), 15u);
    EXPECT_TRUE(Shown(screen->m_noticMission));

    UIPanelMissionContent* row = RowOf(screen->missionCells, id);
    int gems = 0;
    for (int step = steps - 2; step < steps; ++step) {
        const ValuePair& goal = book.GetMissionStep(id, step);
        EXPECT_EQ(TextOf(row->m_strReward), engine::Format("#b x {0}", goal.second.GetValue()));
        ASSERT_TRUE(Click(row->m_btnGet)) << step;
        gems += goal.second.GetValue();
        EXPECT_EQ(PlayerCounters::GetGems(), gems);
    }
    EXPECT_EQ(StoredInt("A1"), gems);
    EXPECT_EQ(TextOf(row->m_strProgress), "MAX");
    EXPECT_FLOAT_EQ(row->m_progress->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown(row->m_btnGet));

    // Back and forth: the same rows, refilled; pressing the shown tab does nothing.
    UIPanelMissionContent* firstDaily = screen->dailyCells.front();
    ASSERT_TRUE(Click(screen->m_btnTabs[0]->GetNode()));
    ASSERT_TRUE(Click(screen->m_btnTabs[0]->GetNode()));
    EXPECT_EQ(Plays("Button_Menu"), 2);
    ASSERT_TRUE(Click(screen->m_btnTabs[1]->GetNode()));
    EXPECT_EQ(screen->dailyCells.front(), firstDaily);
    EXPECT_EQ(screen->missionCells.size(), 15u);
    EXPECT_EQ(TextOf(RowOf(screen->missionCells, id)->m_strProgress), "MAX");
}

TEST_F(MissionScreenTest, TheCountdownAlwaysShowsHoursToTheNextReset) {
    PlayerCounters::SetStageProgress(5);
    EnterLobby();
    UIPanelMission* screen = Open();
    ASSERT_NE(screen, nullptr);
    const std::string prefix = widgets::LocalText::GetText("Text017") + " ";
    struct Case {
        std::chrono::seconds advance;
        const char* shown;
    };
    // From noon: 3 661 s and then 59 s before midnight.
    for (const Case& c : {Case{std::chrono::seconds(12 * 3600 - 3661), "01:01:01"},
                          Case{std::chrono::seconds(3661 - 59), "00:00:59"}}) {
        clock_.Advance(c.advance);
        screen->UpdateRefreshDailyQuest();
        EXPECT_EQ(TextOf(screen->m_strRefreshDailyQuest), prefix + c.shown);
    }
}

// Taking the login quest 1300 also steps the login mission 1600, saved at once; another quest does not.
TEST_F(MissionScreenTest, TakingTheLoginQuestStepsTheLoginMission) {
    PlayerCounters::SetStageProgress(5);
    PlayerCounters::questProgress.SetAt(0, 999);  // 1300
    PlayerCounters::questProgress.SetAt(1, 999);  // 1301
    EnterLobby();
    UIPanelMission* screen = Open();
    ASSERT_NE(screen, nullptr);
    H().StepSeconds(0.2f);
    const int logins = PlayerCounters::missionProgress.GetAt(0);
    UIPanelMissionContent* battles = RowOf(screen->dailyCells, 1301);
    ASSERT_TRUE(battles && battles->isGetEnable());
    ASSERT_TRUE(Click(battles->m_btnGet));
    EXPECT_EQ(PlayerCounters::questClaimed.GetAt(1), 1);
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(0), logins);
    UIPanelMissionContent* login = RowOf(screen->dailyCells, 1300);
    ASSERT_TRUE(login && login->isGetEnable());
    ASSERT_TRUE(Click(login->m_btnGet));
    EXPECT_EQ(PlayerCounters::questClaimed.GetAt(0), 1);
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(0), logins + 1);
    EXPECT_NE(SaveDataManager::GetInstance().LoadText("F4"), "");
}

}  // namespace
}  // namespace tz::test
