// The quick battle from the lobby's button: its rewards by the highest stage, the one video claim and the
// five stamina claims of a day, and their reset at 00:00 UTC.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ProgressionFixture.h"
#include "core/player/PlayerValues.h"
#include "core/tables/StaticTables.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "progression/UIPanelQuickBattle.h"

namespace tz::test {
namespace {

// Drives the quick battle in two ways: by showing the popup directly for chosen stages, and
// through the lobby's button as a player would, comparing counters, saved keys and received items
// after each claim. SetUp leaves progress at stage 21 with today's reset already recorded, so the
// claim counts hold until a test moves the clock and calls the daily reset. A successful claim
// closes the popup, so OpenQuickBattle has to fetch it again before the next one.
class QuickBattleTest : public ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // At progress 21 a claim is expected to bring 31 stones, 602 gold and 21 pieces, the
        // numbers the daily claim test multiplies.
        PlayerCounters::SetStageProgress(21);
        PlayerCounters::lastDailyReset = GameDefine::Define::GetCurrentTime().ToBinary();
        EnterLobby();
    }
    // Taps the lobby's quick-battle button, once any reward screen on top is put away.
    UIPanelQuickBattle* OpenQuickBattle() {
        if (auto* received = Panel<UIPanelMainShopGetItems>()) received->OnOut(false);
        H().StepSeconds(0.2f);
        // EXPECT is used because ASSERT returns void and cannot stand in a helper that returns a
        // pointer; a failed open comes back as nullptr instead.
        EXPECT_TRUE(Click(Lobby()->m_btnQuickBattle));
        return Open<UIPanelQuickBattle>() ? Panel<UIPanelQuickBattle>() : nullptr;
    }
    static std::string Remaining(int left, int of) {
        return widgets::LocalText::GetText("RemainCount") + ": " + std::to_string(left) + "/" +
               std::to_string(of);
    }
};

TEST_F(QuickBattleTest, RewardsFollowTheHighestStage) {
    struct Row {
        int stage, stones, gold, pieces;
    };
    // Stages 20 and 21 sit on both sides of the point where pieces begin: none at 20, then 21 of
    // them at 21.
    const Row rows[] = {
        {1, 25, 285, 0}, {20, 30, 585, 0}, {21, 31, 602, 21}, {40, 36, 940, 28}, {65, 44, 1440, 41}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        EXPECT_EQ(UIPanelQuickBattle::StonesOf(row.stage), row.stones);
        EXPECT_EQ(UIPanelQuickBattle::GoldOf(row.stage), row.gold);
        EXPECT_EQ(UIPanelQuickBattle::PiecesOf(row.stage), row.pieces);

        PlayerCounters::SetStageProgress(row.stage);
        auto* popup = GameBasic::Instance()->GetPanel<UIPanelQuickBattle>();
        popup->Show(10);
        // The two layouts exclude each other: the first shows when the stage gives no pieces, the
        // second when it does.
        EXPECT_EQ(Shown(popup->m_obType[0]), row.pieces == 0);
        EXPECT_EQ(Shown(popup->m_obType[1]), row.pieces > 0);
        // The label names the stage below the progress value, so progress 21 reads 20 and progress
        // 1 reads 0.
        EXPECT_EQ(TextOf(popup->m_strBestStage),
                  engine::Format(widgets::LocalText::GetText("Text043"), row.stage - 1));
        EXPECT_EQ(TextOf(popup->m_strSummonStone02), "x" + std::to_string(row.stones));
        EXPECT_EQ(TextOf(popup->m_strCoin), "x" + std::to_string(row.gold));
        EXPECT_EQ(TextOf(popup->m_strArtifactPiece), "x" + std::to_string(row.pieces));
        EXPECT_EQ(TextOf(popup->m_strCostOfStamina), "#c 10");
        popup->OnOut(false);
    }
}

TEST_F(QuickBattleTest, OneVideoAndFiveStaminaClaimsADayUntilTheReset) {
    // 60 stamina would pay for six claims, so after five the remaining 10 still cover the price
    // and only the daily count can refuse.
    PlayerCounters::SetStamina(60);
    // Gold close to the cap stops at it; quick-battle gold takes no bonus.
    PlayerCounters::SetGold(StaticTables::GoldCap.GetValue() - 100);
    for (int claim = 1; claim <= 5; ++claim) {
        SCOPED_TRACE(claim);
        UIPanelQuickBattle* popup = OpenQuickBattle();
        ASSERT_NE(popup, nullptr);
        // The count is read before the tap: claim 1 sees 5/5 and claim 5 sees 1/5.
        EXPECT_EQ(TextOf(popup->m_strRemainCountOfStamina), Remaining(6 - claim, 5));
        // Clearing the record of saves here ties the keys checked below to this one claim.
        ForgetSaves();
        ASSERT_TRUE(Click(popup->m_btnStaminaStart));
        // Index 1 counts the stamina claims and index 0 the video claim.
        EXPECT_EQ(PlayerCounters::quickBattleCounts.GetAt(1), claim);
        EXPECT_EQ(PlayerCounters::GetStamina(), 60 - 10 * claim);
        EXPECT_EQ(PlayerCounters::GetSummonStones(), 31 * claim);
        EXPECT_EQ(PlayerCounters::GetArtifactPieces(), 21 * claim);
        for (const char* key : {"F7", "A0", "A2", "A4", "A3"}) EXPECT_TRUE(Saved(key)) << key;
        EXPECT_FALSE(Open<UIPanelQuickBattle>());
        ASSERT_TRUE(Open<UIPanelMainShopGetItems>());
        // The list keeps the full 602 gold although the counter had room for only 100 at the first
        // claim and for none after it.
        EXPECT_EQ(Panel<UIPanelMainShopGetItems>()->PageItems(),
                  (ShopItemList{{1003, 31}, {1001, 602}, {1007, 21}}));
    }
    EXPECT_EQ(PlayerCounters::GetGold(), StaticTables::GoldCap.GetValue());
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(2), 50) << "mission 1602 counts the stamina spent";

    UIPanelQuickBattle* popup = OpenQuickBattle();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfStamina), Remaining(0, 5));
    EXPECT_TRUE(Disabled(popup->m_btnStaminaStart));
    // Calling the handler directly goes round the disabled button, so the handler has to refuse by
    // itself.
    popup->onClickStaminaStart(nullptr);
    EXPECT_EQ(PlayerCounters::GetStamina(), 10);

    // The video claim, once.
    H().StepSeconds(1);
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), Remaining(1, 1));
    ASSERT_TRUE(Click(popup->m_btnVideoStart));
    // The reward arrives when the video has ended, not on the tap, so the test steps until the
    // popup closes or the limit of 600 is reached.
    ASSERT_TRUE(H().StepUntil([&] { return !Open<UIPanelQuickBattle>(); }, 600));
    EXPECT_EQ(PlayerCounters::quickBattleCounts.GetAt(0), 1);
    // The video pays the same 31 stones as a stamina claim: five of those and this one make 186.
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 31 * 6);
    popup = OpenQuickBattle();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), Remaining(0, 1));
    EXPECT_TRUE(Disabled(popup->m_btnVideoStart));
    ASSERT_TRUE(Click(popup->m_btnExit));

    // 00:00 UTC: both counts start again.
    clock_.Advance(std::chrono::hours{12});
    // Moving the clock alone leaves the counts as they are in this test; the reset is asked for
    // explicitly once the date has changed.
    PlayerValues::CheckDailyReset();
    popup = OpenQuickBattle();
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfVideo), Remaining(1, 1));
    EXPECT_EQ(TextOf(popup->m_strRemainCountOfStamina), Remaining(5, 5));
    EXPECT_FALSE(Disabled(popup->m_btnVideoStart));
    EXPECT_FALSE(Disabled(popup->m_btnStaminaStart));
}

TEST_F(QuickBattleTest, TooLittleStaminaDisablesTheStaminaClaim) {
    // One below the price of 10, with no claim used yet, so stamina is the only thing that stops
    // it.
    PlayerCounters::SetStamina(9);
    UIPanelQuickBattle* popup = OpenQuickBattle();
    EXPECT_TRUE(Disabled(popup->m_btnStaminaStart));
    popup->onClickStaminaStart(nullptr);
    EXPECT_EQ(PlayerCounters::quickBattleCounts.GetAt(1), 0);
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 0);
}

}  // namespace
}  // namespace tz::test
