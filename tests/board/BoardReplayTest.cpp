// The battle runner with the board's screens: a scripted player presses the ready screen's buttons, drags
// blocks onto the board and taps an ability at each level-up, one touch a frame through the real input.
// The replay hash holds through the screens: the same seeds give the same log, run after run.
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "battle/BattleRunner.h"
#include "board/BoardFixture.h"
#include "board/UIPanelSelectAbility.h"
#include "support/UiDriver.h"

namespace tz::test {
namespace {

// Plays the screens one input a frame: a tap is a press, a release and a free frame; a drag adds moves.
class ScreenPlayer {
  public:
    // A queued gesture is played to its end, one step a call, before the screens are looked at
    // again. Each decision below queues at most one gesture and returns, so the next one is based
    // on what the last one changed.
    void operator()(int, engine::Input& input) {
        if (!queue_.empty()) {
            const Step s = queue_.front();
            queue_.pop_front();
            if (s.phase) input.QueueTouch(0, s.point, *s.phase);
            return;
        }
        GamePlay* play = GamePlay::get();
        if (!play) return;
        auto* choice = dynamic_cast<UIPanelSelectAbility*>(play->FindPanel("PanelSelectAbility"));
        // Tested before the Ready check below, so a choice that shows in another game state is
        // still answered.
        if (choice && choice->GetNode()->ActiveSelf()) {
            Tap(choice->m_content[0]->GetNode());
            return;
        }
        UIPanelReady* ready = UIPanelReady::get();
        GBlockBoard* board = play->m_blockBoard;
        // While a start, a batch or a bonus box is still running nothing is queued; the next frame
        // asks again.
        if (play->GetCurrentGameState() != GameState::Ready || !ready || !ready->GetNode()->ActiveSelf() ||
            !board || ready->isStarting() || board->isCreatingBlock || ready->isOpeningBonusBox)
            return;
        if (ready->m_btnClearBonusBox->ActiveSelf()) {
            Tap(ready->m_btnClearBonusBox);
            return;
        }
        ready->UpdateWindow();
        if (board->waitingBlocks().empty() && GameDefine::Define::isButtonEnable(ready->m_btnCreateBlock)) {
            Tap(ready->m_btnCreateBlock);
            return;
        }
        // Indexed by the number of blocks already placed: with 0 placed the drag goes to {2, 3},
        // with 4 placed to {2, 4}. The `placed < 9` test below keeps the index inside the nine
        // entries.
        static const std::pair<int, int> cells[] = {{2, 3}, {1, 3}, {3, 3}, {2, 2}, {2, 4},
                                                    {1, 2}, {3, 2}, {1, 4}, {3, 4}};
        const auto placed = static_cast<size_t>(board->GetBattleBlocksCount());
        for (GBlock* w : board->waitingBlocks())
            if (w->cltType() == ObjectKind::Block && placed < 9) {
                const engine::Vec3 to =
                    board->CellCollider(cells[placed].first, cells[placed].second)->GetNode()->Position();
                Drag(play, w->GetNode()->Position(), to);
                return;
            }
        // Reached when there is nothing to buy and no block to place: no item waits and create is
        // disabled, the waiting items are of other kinds, or nine blocks stand.
        if (GameDefine::Define::isButtonEnable(ready->m_btnStart)) Tap(ready->m_btnStart);
    }

  private:
    struct Step {
        engine::Vec2 point;
        // Empty for a free frame: the step is taken off the queue and uses up its frame, but no
        // touch is sent.
        std::optional<engine::TouchPhase> phase;
    };
    void Tap(const engine::Node* n) {
        // A node without a screen point queues nothing, so the next frame decides afresh.
        const std::optional<engine::Vec2> p = n ? ScreenPointOf(*n) : std::nullopt;
        if (!p) return;
        queue_.push_back({*p, engine::TouchPhase::Began});
        queue_.push_back({*p, engine::TouchPhase::Ended});
        // The free frames give the screens time to act on the release before the player reads
        // their state again. A tap takes four frames in all.
        queue_.push_back({*p, std::nullopt});
        queue_.push_back({*p, std::nullopt});
    }
    // The screen points are worked out when the drag is queued, not as it plays. A drag takes
    // seven frames: the press, moves at 1/3, 2/3 and the full way, the release and two free ones.
    void Drag(GamePlay* play, engine::Vec3 from, engine::Vec3 to) {
        auto screen = [play](engine::Vec3 w) { return play->m_camera2d->WorldToScreenPoint(w).xy(); };
        queue_.push_back({screen(from), engine::TouchPhase::Began});
        for (int i = 1; i <= 3; ++i)
            queue_.push_back(
                {screen(from + (to - from) * (static_cast<float>(i) / 3)), engine::TouchPhase::Moved});
        queue_.push_back({screen(to), engine::TouchPhase::Ended});
        queue_.push_back({screen(to), std::nullopt});
        queue_.push_back({screen(to), std::nullopt});
    }
    std::deque<Step> queue_;
};

class BoardReplay : public BoardFixture {
  protected:
    BattleRunResult Play(uint64_t seed) {
        BattleRunConfig config;
        config.gameplaySeed = seed;
        config.cosmeticSeed = seed + 1;
        config.screens = true;
        // Held by a shared pointer so that copies of the callback work on one queue. Each run
        // makes its own player, so no gesture is carried over from the run before.
        auto player = std::make_shared<ScreenPlayer>();
        config.touches = [player](int frame, engine::Input& input) { (*player)(frame, input); };
        return RunBattle(World(), config);
    }
};

TEST_F(BoardReplay, TheRunnerThroughTheScreensReplaysItsHash) {
    const BattleRunResult first = Play(11);
    ASSERT_TRUE(first.ended);
    EXPECT_GT(first.log.size(), 50u);
    EXPECT_GE(FramesOf(first.log, BattleEvent::WaveStart).size(), 1u);
    EXPECT_GE(FramesOf(first.log, BattleEvent::Choice).size(), 1u) << "a level-up was taken on its screen";
    // The board link has to be installed again after each Fresh, just as SetUp installs it after
    // the base set-up.
    Fresh();
    InstallBoardLink();
    const BattleRunResult second = Play(11);
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(first.hash, second.hash);
    // Size and outcome are compared beside the hash to give a first hint of where two runs parted.
    EXPECT_EQ(first.log.size(), second.log.size());
    EXPECT_EQ(first.success, second.success);
    Fresh();
    InstallBoardLink();
    EXPECT_NE(Play(12).hash, first.hash) << "another seed, another fight";
}

}  // namespace
}  // namespace tz::test
