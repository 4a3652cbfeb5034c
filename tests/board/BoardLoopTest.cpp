/*
 * Enters the first board phase, buys one batch, drags its first waiting item onto the centre cell
 * and starts the wave, printing counts, SP, positions and the wave label along the way. Only the
 * scene entry, the board and the two button clicks are asserted; the rest is there to be read in
 * the output.
 */
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "platform/widgets/Label.h"

namespace tz::test {
namespace {

using BoardLoop = BoardFixture;

TEST_F(BoardLoop, Explore) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    ASSERT_TRUE(Board());
    H().Step(30);
    std::printf("waiting %zu placed %d sp %d\n", Board()->waitingBlocks().size(),
                Board()->GetBattleBlocksCount(), play->GetTotalSP());
    ASSERT_TRUE(ClickNode(Ready()->m_btnCreateBlock));
    SettleBatch();
    std::printf("waiting %zu placed %d sp %d\n", Board()->waitingBlocks().size(),
                Board()->GetBattleBlocksCount(), play->GetTotalSP());
    for (GBlock* b : Board()->waitingBlocks()) {
        auto p = b->GetNode()->Position();
        // The same mapping DragWorld uses for its touches, so the printed point is where the
        // finger would land.
        auto s = ScreenOf(p);
        std::printf("item %d at %.2f %.2f screen %.0f %.0f\n", b->Kind(), p.x, p.y, s.x, s.y);
    }
    auto c = CellPosition(2, 3);
    std::printf("cell at %.2f %.2f screen %.0f %.0f\n", c.x, c.y, ScreenOf(c).x, ScreenOf(c).y);
    DragBlock(Board()->waitingBlocks()[0], c);
    std::printf("waiting %zu placed %d\n", Board()->waitingBlocks().size(), Board()->GetBattleBlocksCount());
    ASSERT_TRUE(ClickNode(Ready()->m_btnStart));
    H().StepSeconds(0.5f);
    std::printf("state %d\n", (int)play->GetCurrentGameState());
    H().StepSeconds(5);
    std::printf("wave label %s\n", UIPanelGame::get()->m_strWave->VisibleText().c_str());
}

}  // namespace
}  // namespace tz::test
