// The stamina popup from the front bar's stamina button: gem refills at rising prices until none is left,
// the refusal from 99 stamina, video refills through the advert manager (and a failed video that
// changes nothing), and the countdown to the daily reset.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ProgressionFixture.h"
#include "core/player/PlayerValues.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/UIPanelMessagebox.h"
#include "progression/UIPanelStamina.h"

namespace tz::test {
namespace {

// Checks the stamina popup by tapping its buttons and comparing gems, stamina, refill counts and
// saved keys before and after. Gem and video refills keep separate daily counts, at index 0 and 1
// of the same counter, and both are refused from 99 stamina. A successful refill closes the popup,
// so each step opens it again through OpenStamina. Videos end only as the world is stepped, and
// the reset test moves the fixture's clock before it asks for the daily reset.
class StaminaTest : public ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // Recording the reset as done today keeps the refill counts a test sets from belonging to
        // an earlier day.
        PlayerCounters::lastDailyReset = GameDefine::Define::GetCurrentTime().ToBinary();
        EnterLobby();
    }
    UIPanelStamina* OpenStamina() {
        EXPECT_TRUE(Click(UIPanelMainFore::get()->m_btnStamina));
        return Open<UIPanelStamina>() ? Panel<UIPanelStamina>() : nullptr;
    }
};

TEST_F(StaminaTest, GemRefillsCostMoreEachTimeUntilNoneIsLeft) {
    // The three prices add up to 600, so 100 gems are left: enough for a first refill, which shows
    // that the later refusal comes from the count.
    PlayerCounters::SetGems(700);
    PlayerCounters::SetStamina(0);
    struct Step {
        const char* left;
        const char* price;
        int gemsAfter;
    };
    // Each row holds what the popup shows before the tap and the gems after it: 700 - 100 = 600,
    // 600 - 200 = 400, 400 - 300 = 100.
    const Step steps[] = {{"3/3", "#b 100", 600}, {"2/3", "#b 200", 400}, {"1/3", "#b 300", 100}};
    int refill = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(refill);
        UIPanelStamina* popup = OpenStamina();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextOf(popup->m_strRemainCountOfGem), step.left);
        EXPECT_EQ(TextOf(popup->m_strCostOfGemCount), step.price);
        ForgetSaves();
        ASSERT_TRUE(Click(popup->m_btnBuyOfGem));
        EXPECT_EQ(PlayerCounters::GetGems(), step.gemsAfter);
        // The increment happens inside this check, so the first pass expects 25 and the last 75,
        // still below the limit of 99.
        EXPECT_EQ(PlayerCounters::GetStamina(), 25 * ++refill);
        for (const char* key : {"E9", "A1", "A3"}) EXPECT_TRUE(Saved(key)) << key;
        EXPECT_FALSE(Open<UIPanelStamina>());
        H().StepSeconds(0.2f);
    }
    EXPECT_EQ(PlayerCounters::staminaRefillCounts.GetAt(0), 3);
    UIPanelStamina* popup = OpenStamina();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfGem), "0/3");
    EXPECT_EQ(TextOf(popup->m_strCostOfGemCount), "#b 0");
    EXPECT_TRUE(Disabled(popup->m_btnBuyOfGem));
    // The handler is called past the disabled button and must not take the remaining 100 gems,
    // even though the price now reads 0.
    popup->onClickBuyOfGem(popup->m_btnBuyOfGem);
    EXPECT_EQ(PlayerCounters::GetGems(), 100);
}

TEST_F(StaminaTest, RefillsGoAboveTheMaximumButNotFrom99) {
    PlayerCounters::SetGems(100);
    // 98 is the highest value that still allows a refill, and 98 + 25 = 123 is kept whole rather
    // than cut to a maximum.
    PlayerCounters::SetStamina(98);
    UIPanelStamina* popup = OpenStamina();
    ASSERT_TRUE(Click(popup->m_btnBuyOfGem));
    EXPECT_EQ(PlayerCounters::GetStamina(), 123);
    // Zero means that no regeneration is being timed, as fits stamina this far up.
    EXPECT_EQ(PlayerCounters::staminaRegenStart, 0);

    // 1000 gems cover the second price of 200, so only the 99 stamina can be the reason for the
    // refusal.
    PlayerCounters::SetGems(1000);
    PlayerCounters::SetStamina(99);
    popup = OpenStamina();
    EXPECT_TRUE(Disabled(popup->m_btnBuyOfGem));
    EXPECT_TRUE(Disabled(popup->m_btnBuyOfVideo));
    popup->onClickBuyOfGem(nullptr);
    popup->onClickBuyOfVideo(nullptr);
    EXPECT_EQ(PlayerCounters::GetStamina(), 99);
    EXPECT_EQ(PlayerCounters::GetGems(), 1000);
    // The refused video must not even start: the advert record stays empty.
    EXPECT_TRUE(Adverts().Record().shows.empty());
}

TEST_F(StaminaTest, AWatchedVideoAddsFiveAndAFailedOneChangesNothing) {
    PlayerCounters::SetStamina(3);
    H().StepSeconds(1);  // the advert manager has a video ready
    UIPanelStamina* popup = OpenStamina();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), "5/5");
    ForgetSaves();
    ASSERT_TRUE(Click(popup->m_btnBuyOfVideo));
    EXPECT_EQ(World().GetTime().timeScale, 0) << "paused while the video plays";
    // The refill is paid when the video ends, so the test steps until the popup has closed, up to
    // the limit of 600.
    ASSERT_TRUE(H().StepUntil([&] { return !Open<UIPanelStamina>(); }, 600));
    EXPECT_EQ(World().GetTime().timeScale, 1);
    EXPECT_EQ(PlayerCounters::GetStamina(), 8);
    EXPECT_EQ(PlayerCounters::staminaRefillCounts.GetAt(1), 1);
    EXPECT_TRUE(Saved("E9"));
    bool counted = false;
    // One parameter with the value "Stamina" in any recorded event is enough; the event's name is
    // not checked.
    for (const auto& e : Analytics().Events())
        for (const auto& [name, value] : e.parameters) counted |= value == "Stamina";
    EXPECT_TRUE(counted);

    // The player closes the next video early: no refill, the popup stays, the reason is shown.
    H().StepSeconds(1);
    popup = OpenStamina();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), "4/5");
    ASSERT_TRUE(Click(popup->m_btnBuyOfVideo));
    // A few steps let the video get going before it is closed early.
    H().Step(3);
    Adverts().CloseCurrent();
    ASSERT_TRUE(H().StepUntil([] { return GameBasic::Instance()->isPanelEnable("PanelMessagebox"); }, 600));
    EXPECT_EQ(World().GetTime().timeScale, 1);
    EXPECT_EQ(PlayerCounters::GetStamina(), 8);
    // The count stays at 1 from the first video, so the failed one does not use up a refill.
    EXPECT_EQ(PlayerCounters::staminaRefillCounts.GetAt(1), 1);
    EXPECT_TRUE(Open<UIPanelStamina>());
}

TEST_F(StaminaTest, TheCountdownShowsTheTimeToTheNextDayAndTheResetRestoresTheRefills) {
    // Both counts start at their daily limits, 3 gem and 5 video refills, so the reset has
    // something to give back.
    PlayerCounters::staminaRefillCounts.SetAt(0, 3);
    PlayerCounters::staminaRefillCounts.SetAt(1, 5);
    clock_.Advance(std::chrono::hours{2} + std::chrono::minutes{30} + std::chrono::seconds{15});
    UIPanelStamina* popup = OpenStamina();
    H().Step();
    // 09:29:45 left plus the 02:30:15 just added makes 12 hours, so the countdown starts from noon
    // UTC.
    EXPECT_EQ(TextOf(popup->m_strRefreshTime), widgets::LocalText::GetText("Text017") + " 09:29:45");
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), "0/5");
    ASSERT_TRUE(Click(popup->m_btnExit));

    // Past 00:00 UTC the daily reset gives every refill back.
    clock_.Advance(std::chrono::hours{10});
    // 2:30:15 and 10 hours together pass the 12 hours to midnight, so this call finds a new day.
    PlayerValues::CheckDailyReset();
    popup = OpenStamina();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfGem), "3/3");
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), "5/5");
}

}  // namespace
}  // namespace tz::test
