// The potential tab through the front bar: the upgrade takes its price and raises one potential below its
// maximum, both saved at the press, while the roulette blocks every click; the result popup; the maximum;
// and a screen closed mid-roulette that loses nothing.
#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "platform/engine/Random.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "progression/UIPanelMainPotential.h"

namespace tz::test {
namespace {

// The flashes and the blinks of one roulette, with a frame to spare.
constexpr float kRouletteSeconds = 10 * 0.06f + 4 * 0.3f + 0.1f;

class PotentialScreenTest : public GrowthFixture {
  protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        UIPanelMainPotential::tabIndex = 0;
        engine::Random::Gameplay().Seed(17);
        PlayerCounters::SetStageProgress(2);
        PlayerCounters::SetGold(100000);
    }
    UIPanelMainPotential* Open() {
        EXPECT_TRUE(PressTab(2));
        return Screen<UIPanelMainPotential>("PanelMainPotential");
    }
    static int Total() { return PotentialTable::GetInstance().GetTotalLevel(); }
    static int MaxOf(int i) { return PotentialTable::GetInstance().GetPotentialInfo(5500 + i).GetMaxLevel(); }
    // One whole upgrade through the screen's buttons, up to the closed popup.
    void Upgrade(UIPanelMainPotential* screen) {
        ASSERT_TRUE(Click(screen->m_btnUpgrade));
        H().StepSeconds(kRouletteSeconds + 1.0f);
        ASSERT_TRUE(Shown(screen->m_objectResultCloseTab));
        ASSERT_TRUE(Click(screen->m_btnExitResult));
        ASSERT_FALSE(screen->isRunningUpgrade());
    }
};

TEST_F(PotentialScreenTest, AnUpgradeIsPaidAndSavedAtThePressAndTheRouletteOnlyShowsIt) {
    EnterLobby();
    UIPanelMainPotential* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen->m_strTotalLv), "Lv. 0");
    EXPECT_EQ(TextOf(screen->m_strCostOfUpgrade), "#a 100");
    // Level 0 in each number format.
    EXPECT_EQ(TextOf(screen->m_strPotentialPoint[0]), "+0.0%");
    EXPECT_EQ(TextOf(screen->m_strPotentialPoint[1]), "+0.00");
    EXPECT_EQ(TextOf(screen->m_strPotentialPoint[4]), "+0");

    ASSERT_TRUE(Click(screen->m_btnUpgrade));
    EXPECT_EQ(Plays("Roulette00"), 1);
    EXPECT_TRUE(screen->isRunningUpgrade());
    EXPECT_TRUE(ClicksBlocked());
    EXPECT_EQ(PlayerCounters::GetGold(), 100000 - 100);
    EXPECT_EQ(StoredLong("A0"), 100000 - 100);
    EXPECT_EQ(Total(), 1);
    const int raised = screen->lastUpgradedIndex;
    EXPECT_EQ(PlayerCounters::potentialLevels.GetAt(raised), 1);
    EXPECT_NE(SaveDataManager::GetInstance().LoadText("F6").find('1'), std::string::npos);
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(13), 1);
    // A second press during the flashes does not get through.
    ASSERT_TRUE(Click(screen->m_btnUpgrade));
    EXPECT_EQ(PlayerCounters::GetGold(), 100000 - 100);

    H().StepSeconds(kRouletteSeconds);
    EXPECT_FALSE(ClicksBlocked());
    EXPECT_EQ(Plays("TakeItem00"), 1);
    EXPECT_TRUE(Shown(screen->m_panelOfResult));
    EXPECT_FALSE(Shown(screen->m_objectResultCloseTab));
    EXPECT_EQ(screen->m_randomFocus->Parent(), screen->m_btnPotential[static_cast<size_t>(raised)]);
    EXPECT_EQ(TextOf(screen->m_strResultName),
              widgets::LocalText::GetText("Potential" + std::to_string(5500 + raised)));
    EXPECT_EQ(TextOf(screen->m_strResultLv), "1");
    EXPECT_EQ(TextOf(screen->m_strTotalLv), "Lv. 1");
    // The popup waits a second before it may be closed.
    ASSERT_TRUE(Click(screen->m_btnExitResult));
    EXPECT_TRUE(Shown(screen->m_panelOfResult));
    H().StepSeconds(1.0f);
    ASSERT_TRUE(Click(screen->m_btnExitResult));
    EXPECT_FALSE(Shown(screen->m_panelOfResult));
    EXPECT_FALSE(screen->isRunningUpgrade());
}

TEST_F(PotentialScreenTest, OnlyPotentialsBelowTheirMaximumAreRaisedUntilTheTotalIsReached) {
    // Every potential at its maximum but one, one level short.
    const int open = 7;
    for (int i = 0; i < 12; ++i) PlayerCounters::potentialLevels.SetAt(i, MaxOf(i) - (i == open ? 2 : 0));
    EnterLobby();
    UIPanelMainPotential* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen->m_strPotentialLv[0]), "M");
    for (int round = 0; round < 2; ++round) {
        Upgrade(screen);
        EXPECT_EQ(screen->lastUpgradedIndex, open);
    }
    EXPECT_EQ(Total(), PotentialTable::GetInstance().GetTotalMaxLevel());
    EXPECT_FALSE(Shown(screen->m_btnUpgrade));
    EXPECT_TRUE(Shown(screen->m_btnMaxLv));
    const int64_t gold = PlayerCounters::GetGold();
    screen->OnClickUpgrade(screen->m_btnUpgrade);
    EXPECT_EQ(PlayerCounters::GetGold(), gold);
    EXPECT_FALSE(screen->isRunningUpgrade());
}

TEST_F(PotentialScreenTest, AScreenClosedDuringTheRouletteKeepsTheUpgrade) {
    EnterLobby();
    UIPanelMainPotential* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Click(screen->m_btnUpgrade));
    H().StepSeconds(0.2f);
    screen->OnOut(false);
    EXPECT_FALSE(ClicksBlocked());
    Restart();
    SaveDataManager::GetInstance().LoadFields(std::array<std::string_view, 2>{"A0", "F6"});
    EXPECT_EQ(Total(), 1);
    EXPECT_EQ(PlayerCounters::GetGold(), 100000 - 100);
}

TEST_F(PotentialScreenTest, TooLittleGoldLeavesTheButtonDisabledAndTheLevelsAlone) {
    PlayerCounters::SetGold(99);
    EnterLobby();
    UIPanelMainPotential* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(screen->m_btnUpgrade));
    screen->OnClickUpgrade(screen->m_btnUpgrade);
    EXPECT_EQ(Total(), 0);
    EXPECT_EQ(PlayerCounters::GetGold(), 99);
}

}  // namespace
}  // namespace tz::test
