// The stage reward popup through the lobby's button: only stages below the highest unlocked one claim, each
// reward type pays into its counter within its cap while the received items list the full amount, a claim
// is taken once, and a reward of an unknown type is neither paid nor marked.
#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "core/tables/StageTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelStageReward.h"
#include "progression/UIPanelStageRewardContent.h"

namespace tz::test {
namespace {

class StageRewardTest : public GrowthFixture {
  protected:
    UIPanelStageReward* Open() {
        EXPECT_TRUE(Click(Lobby()->m_btnStageReward));
        return Screen<UIPanelStageReward>("PanelStageReward");
    }
    // The reward screen over the list is closed before the next claim.
    bool Claim(UIPanelStageRewardContent* row) {
        const bool clicked = Click(row->m_btnGet);
        GameBasic::Instance()->ClosePanel("PanelMainShopGetItems");
        return clicked;
    }
    static StageRewardRow& RewardRow(int position) {
        // The shipped table holds no broken row; a test makes one.
        return const_cast<StageRewardRow&>(StageTable::GetInstance().GetStageReward(position));
    }
};

TEST_F(StageRewardTest, ClearedStagesClaimEachRewardTypeOnce) {
    // Rows: stage 1 stones 35, stage 2 gems 50, stage 3 stamina 10, stage 5 three grade-1 weapons.
    PlayerCounters::SetStageProgress(6);
    PlayerCounters::SetGems(19990);
    PlayerCounters::SetSummonStones(9990);
    EnterLobby();
    UIPanelStageReward* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(static_cast<int>(screen->rows.size()), StageTable::GetInstance().GetStageRewardCount());
    UIPanelStageRewardContent* weapon = screen->rows[3];
    EXPECT_EQ(weapon->m_indexOfWeapon->spriteName, "SummonBox_InfoWeapon1");
    EXPECT_FALSE(Shown(weapon->m_indexOfCurrency->GetNode()));
    EXPECT_EQ(TextOf(weapon->m_strNo), "5");
    EXPECT_EQ(screen->rows[0]->m_sprLine->spriteName, "Reward_Line1");
    EXPECT_EQ(screen->rows[4]->m_sprLine->spriteName, "Reward_Line0");
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(screen->rows[4]->m_btnGet)) << "stage 7 is not cleared";

    ASSERT_TRUE(Claim(screen->rows[0]));
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 9999);
    EXPECT_EQ(StoredInt("A2"), 9999);
    ASSERT_TRUE(Claim(screen->rows[1]));
    EXPECT_EQ(PlayerCounters::GetGems(), 20000);
    ASSERT_TRUE(Claim(screen->rows[2]));
    EXPECT_EQ(PlayerCounters::GetStamina(), 35) << "rewards go above the regeneration cap";
    EXPECT_EQ(PlayerCounters::staminaRegenStart, 0);
    ASSERT_TRUE(Claim(weapon));
    ASSERT_EQ(link.received.size(), 4u);
    EXPECT_EQ(link.received[0], (std::map<int, int64_t>{{1003, 35}}));
    EXPECT_EQ(link.received[1], (std::map<int, int64_t>{{1002, 50}}));
    EXPECT_EQ(link.received[2], (std::map<int, int64_t>{{1000, 10}}));
    ASSERT_EQ(link.received[3].size(), 1u);
    const int weaponId = link.received[3].begin()->first;
    EXPECT_EQ(link.received[3].begin()->second, 3);
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeapons().count(weaponId)
                                 ? &WeaponCatalog::Instance().GetWeapons().at(weaponId)
                                 : nullptr;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetGrade(), 1);
    EXPECT_GT(PlayerCounters::weaponLevels.GetAt(info->index), 0);

    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PlayerCounters::stageRewardClaimed.GetAt(k), 1) << k;
        EXPECT_TRUE(Shown(screen->rows[static_cast<size_t>(k)]->m_checked)) << k;
        EXPECT_FALSE(Shown(screen->rows[static_cast<size_t>(k)]->m_btnGet)) << k;
    }
    // Claimed is claimed, however the handler is reached.
    screen->rows[1]->onClickGet(nullptr);
    EXPECT_EQ(link.received.size(), 4u);
}

TEST_F(StageRewardTest, AStageMustBeClearedNotMerelyUnlocked) {
    PlayerCounters::SetStageProgress(5);
    EnterLobby();
    UIPanelStageReward* screen = Open();
    ASSERT_NE(screen, nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(GameDefine::Define::isButtonEnable(screen->rows[static_cast<size_t>(k)]->m_btnGet));
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(screen->rows[3]->m_btnGet)) << "the stage 5 reward";
    screen->rows[3]->onClickGet(nullptr);
    EXPECT_EQ(PlayerCounters::stageRewardClaimed.GetAt(3), 0);
    EXPECT_TRUE(link.received.empty());
}

TEST_F(StageRewardTest, AnUnknownRewardTypeIsNotClaimed) {
    PlayerCounters::SetStageProgress(5);
    EnterLobby();
    UIPanelStageReward* screen = Open();
    ASSERT_NE(screen, nullptr);
    StageRewardRow& row = RewardRow(0);
    const int kept = row.GetRewardType();
    row.SetRewardType(9);
    screen->rows[0]->onClickGet(nullptr);
    row.SetRewardType(kept);
    EXPECT_EQ(PlayerCounters::stageRewardClaimed.GetAt(0), 0);
    EXPECT_TRUE(link.received.empty());
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 0);
}

}  // namespace
}  // namespace tz::test
