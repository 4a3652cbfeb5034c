// A seeded stage played through the screens' buttons and the board's touches, twice: the battle's log hash
// is the same both times, so the screens add nothing that a replay could not repeat.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/UIPanelResult.h"
#include "board/UIPanelSelectAbility.h"
#include "platform/engine/Random.h"

namespace tz::test {
namespace {

class BoardReplay : public BoardFixture {
  protected:
    struct Run {
        uint64_t hash = 0;
        bool ended = false;
        size_t records = 0;
    };

    Run PlayStage(uint64_t seed) {
        // Counters that run across the process start as in a fresh one; a previous battle ended paused.
        GBlock::s_nextIdnr = 7000;
        GameBasic::_genIdnr = 1000;
        GameDefine::Define::isPause = false;
        GameDefine::Define::isAppReady = false;
        PlayerValues::selectedStage.SetAt(0, 1);
        PlayerValues::selectedStage.SetAt(1, 1);
        Run run;
        if (!World().LoadSceneNow("GamePlay")) return run;
        H().Step();
        // The scene's start-up may draw for the day's reset; the fight's own draws start from the seeds.
        engine::Random::Gameplay().Seed(seed);
        engine::Random::Cosmetic().Seed(seed + 1);
        GamePlay* play = GamePlay::get();
        if (!play) return run;
        for (int guard = 0; guard < 60 * 60 * 5; ++guard) {
            play = GamePlay::get();
            if (!play || play->GetCurrentGameState() == GameState::Result) break;
            auto* choice = dynamic_cast<UIPanelSelectAbility*>(play->FindPanel("PanelSelectAbility"));
            if (choice && choice->GetNode()->ActiveSelf()) {
                ClickNode(choice->m_content[0]->GetNode());
                continue;
            }
            UIPanelReady* ready = Ready();
            if (play->GetCurrentGameState() == GameState::Ready && ready && ready->GetNode()->ActiveSelf() &&
                !ready->isStarting() && !Board()->isCreatingBlock && !ready->isOpeningBonusBox) {
                if (ready->m_btnClearBonusBox->ActiveSelf()) {
                    ClickNode(ready->m_btnClearBonusBox);
                    continue;
                }
                ready->UpdateWindow();
                if (Board()->waitingBlocks().empty() &&
                    GameDefine::Define::isButtonEnable(ready->m_btnCreateBlock)) {
                    BuyBatch();
                    continue;
                }
                // Every waiting weapon onto the next centre cell that is free.
                static const std::pair<int, int> cells[] = {{2, 3}, {1, 3}, {3, 3}, {2, 2}, {2, 4},
                                                            {1, 2}, {3, 2}, {1, 4}, {3, 4}};
                const auto placed = static_cast<size_t>(Board()->GetBattleBlocksCount());
                if (GBlock* w = Waiting(ObjectKind::Block); w && placed < 9)
                    PlaceOn(w, cells[placed].first, cells[placed].second);
                ready->UpdateWindow();
                ClickNode(ready->m_btnStart);
            }
            H().Step();
        }
        play = GamePlay::get();
        if (!play) return run;
        run.ended = play->GetCurrentGameState() == GameState::Result;
        run.hash = play->battleLog.Hash();
        run.records = play->battleLog.Records().size();
        return run;
    }
};

TEST_F(BoardReplay, ASeededStageThroughTheScreensReplaysItsHash) {
    const Run first = PlayStage(11);
    ASSERT_TRUE(first.ended);
    EXPECT_GT(first.records, 50u);
    Fresh();
    InstallBoardLink();
    const Run second = PlayStage(11);
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.records, second.records);
}

}  // namespace
}  // namespace tz::test
