// The chapter and stage popups opened from the lobby's chapter picture: locks by the highest stage, the
// focus on the lobby's stage, the choice stored in the lobby, locked stages refused, and the stages of a
// chapter listed in numeric order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "core/player/PlayerValues.h"
#include "core/tables/StageTable.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Table.h"
#include "progression/UIPanelStageSelect.h"

namespace tz::test {
namespace {

class StageSelectTest : public ProgressionFixture {
  protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        PlayerCounters::SetStageProgress(11);
        PlayerCounters::SetFrontierWave(3);
        EnterLobby();
        ASSERT_NE(Lobby(), nullptr);
    }
    // Taps the lobby's chapter picture, then the chapter.
    UIPanelStageSelectDiff* OpenChapter(int chapter) {
        if (!Open<UIPanelStageSelect>()) {
            EXPECT_TRUE(Click(Lobby()->m_texChapter->GetNode()));
        }
        EXPECT_TRUE(Click(Panel<UIPanelStageSelect>()->m_btnDetail[static_cast<size_t>(chapter)]));
        H().StepSeconds(0.1f);  // the focus shows a moment later
        return Panel<UIPanelStageSelectDiff>();
    }
    static engine::Node* Cell(UIPanelStageSelectDiff* list, int stage) {
        for (UIPanelStageSelectDiffContent* cell : list->activeCells)
            if (cell->stage == stage) return cell->GetNode();
        return nullptr;
    }
    static const engine::Node* FocusedCell(UIPanelStageSelectDiff* list) {
        return Shown(list->m_selectForcus) ? list->m_selectForcus->Parent() : nullptr;
    }
};

TEST_F(StageSelectTest, ChaptersShowTheirRangeAndLockUntilTheStageBeforeIsCleared) {
    ASSERT_TRUE(Click(Lobby()->m_texChapter->GetNode()));
    ASSERT_TRUE(Open<UIPanelStageSelect>());
    auto* chapters = Panel<UIPanelStageSelect>();
    const std::vector<bool> locked = {false, false, true, true, true, true};
    for (size_t i = 0; i < locked.size(); ++i) EXPECT_EQ(Shown(chapters->m_objLock[i]), locked[i]) << i;
    using widgets::LocalText;
    EXPECT_EQ(TextOf(chapters->m_strStage[1]), "11~25" + LocalText::GetText("Stage"));
    EXPECT_EQ(TextOf(chapters->m_strLock[2]),
              LocalText::GetText("Stage") + " 25" + LocalText::GetText("Clear"));
    EXPECT_EQ(Plays("PopUp"), 1);
}

TEST_F(StageSelectTest, TheListFocusesTheLobbysStageAndEnteringStoresTheChoice) {
    Lobby()->SetCurrStage(14);
    // A chapter without the lobby's stage focuses its first stage.
    UIPanelStageSelectDiff* list = OpenChapter(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedStage, 1);
    EXPECT_EQ(FocusedCell(list), Cell(list, 1));
    EXPECT_EQ(Cell(list, 1)->Name(), "01");
    EXPECT_EQ(Cell(list, 10)->Name(), "10");
    EXPECT_TRUE(GameDefine::Define::isButtonEnable(Cell(list, 10)));

    ASSERT_TRUE(Click(list->m_btnExit));
    list = OpenChapter(1);
    EXPECT_EQ(list->selectedStage, 14);
    EXPECT_EQ(FocusedCell(list), Cell(list, 14));
    EXPECT_EQ(list->activeCells.size(), 15u);

    // Tapping a playable stage moves the focus; entering stores it with its wave count and closes both.
    ASSERT_TRUE(Click(Cell(list, 11)));
    H().StepSeconds(0.1f);
    EXPECT_EQ(list->selectedStage, 11);
    EXPECT_EQ(FocusedCell(list), Cell(list, 11));
    ASSERT_TRUE(Click(list->m_btnEnterBattle));
    EXPECT_EQ(PlayerValues::selectedStage.GetAt(0), 11);
    EXPECT_EQ(PlayerValues::selectedStage.GetAt(1), 3) << "the highest stage shows the best wave";
    EXPECT_FALSE(Open<UIPanelStageSelectDiff>());
    EXPECT_FALSE(Open<UIPanelStageSelect>());
    EXPECT_EQ(TextOf(Lobby()->m_strStage), widgets::LocalText::GetText("Stage") + " 11");

    list = OpenChapter(0);
    ASSERT_TRUE(Click(Cell(list, 4)));
    ASSERT_TRUE(Click(list->m_btnEnterBattle));
    EXPECT_EQ(PlayerValues::selectedStage.GetAt(0), 4);
    EXPECT_EQ(PlayerValues::selectedStage.GetAt(1), StageTable::GetInstance().GetStageRow(4).wave);
}

TEST_F(StageSelectTest, LockedStagesAreRefused) {
    UIPanelStageSelectDiff* list = OpenChapter(1);
    const int button02 = Plays("Button02");
    EXPECT_EQ(Cell(list, 12)->GetComponent<widgets::Sprite>()->color, GameDefine::Define::kDisabledTint);
    ASSERT_TRUE(Click(Cell(list, 12)));
    H().StepSeconds(0.1f);
    EXPECT_EQ(list->selectedStage, 11);
    EXPECT_EQ(FocusedCell(list), Cell(list, 11));
    EXPECT_EQ(Plays("Button02"), button02);

    // A locked chapter's list focuses its first stage, which cannot be entered.
    ASSERT_TRUE(Click(list->m_btnExit));
    list = OpenChapter(2);
    EXPECT_EQ(list->selectedStage, 26);
    ASSERT_TRUE(Click(list->m_btnEnterBattle));
    EXPECT_TRUE(Open<UIPanelStageSelectDiff>());
    EXPECT_NE(PlayerValues::selectedStage.GetAt(0), 26);
}

TEST_F(StageSelectTest, StagesAreListedInNumericOrder) {
    UIPanelStageSelectDiff* list = OpenChapter(5);
    ASSERT_EQ(list->activeCells.size(), 30u);
    EXPECT_EQ(Cell(list, 100)->Name(), "100");
    std::vector<engine::Node*> order;
    list->m_table->GetChildList(order);
    std::vector<std::string> names;
    for (engine::Node* n : order)
        if (n->GetComponent<UIPanelStageSelectDiffContent>()) names.push_back(n->Name());
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "91");
    EXPECT_EQ(names[8], "99");
    EXPECT_EQ(names[9], "100");
    EXPECT_EQ(names.back(), "120");
    // The table lays them out in that order: 100 follows 99 in the same row.
    EXPECT_GT(Cell(list, 100)->LocalPosition().x, Cell(list, 99)->LocalPosition().x);
}

}  // namespace
}  // namespace tz::test
