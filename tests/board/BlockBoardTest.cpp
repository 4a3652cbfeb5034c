// The board driven through the touches and buttons a player uses: batches bought with the create button,
// items dragged with one finger onto cells, twins merged, cell pieces confirmed or cancelled.
#include <gtest/gtest.h>

#include "battle/GItemDrop.h"
#include "board/BoardFixture.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/widgets/Label.h"

namespace tz::test {
namespace {

using BlockBoard = BoardFixture;

// The amounts form a chain: the label asks 50, the batch leaves a total of 0, so the phase must
// begin with exactly 50 SP, and the refreshed label then asks 60. A change to the starting SP or
// to the price steps breaks this test first.
TEST_F(BlockBoard, TheFirstBatchOffersTwoWeaponsAndADropOnACentreCellPlacesOne) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play && Board());
    // Nine cells start open, columns 1 to 3 in rows 2 to 4, and read 1; the closed rest reads 0.
    // Column 5 lies off the grid and reads -1, so a caller can tell a closed cell from no cell.
    for (int y = 0; y < GBlockBoard::kRows; ++y)
        for (int x = 0; x < GBlockBoard::kColumns; ++x)
            EXPECT_EQ(Board()->GetPlatState(x, y), x >= 1 && x <= 3 && y >= 2 && y <= 4 ? 1 : 0)
                << x << "," << y;
    EXPECT_EQ(Board()->GetPlatState(5, 0), -1);
    EXPECT_EQ(LabelText(Ready()->m_strCostOfSP), "50");
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(Ready()->m_btnStart)) << "nothing placed yet";

    BuyBatch();
    ASSERT_EQ(Board()->waitingBlocks().size(), 2u);
    GBlock* a = Board()->waitingBlocks()[0];
    GBlock* b = Board()->waitingBlocks()[1];
    EXPECT_NE(a->Kind(), b->Kind()) << "an empty board gets two different weapons";
    EXPECT_GE(a->Kind(), 2100);
    // The index in the waiting list picks the spawn point: item 0 stands on point 0 and item 1 on
    // point 1.
    EXPECT_EQ(a->GetNode()->Position().x, Board()->m_posOfCreateBlock[0]->Position().x);
    EXPECT_EQ(b->GetNode()->Position().x, Board()->m_posOfCreateBlock[1]->Position().x);
    EXPECT_EQ(play->GetTotalSP(), 0) << "the first paid batch costs 50";
    // The window is refreshed before its label is read, because the price shown is what the last
    // update wrote.
    Ready()->UpdateWindow();
    EXPECT_EQ(LabelText(Ready()->m_strCostOfSP), "60");

    // A drop off the grid outside the ready box sends it back; on a closed cell too.
    const engine::Vec3 origin = a->GetNode()->Position();
    // Cell (0, 0) is on the grid but closed, so the drop must leave the grid empty and return the
    // block to the x it had before the drag.
    DragBlock(a, CellPosition(0, 0));
    EXPECT_EQ(Board()->GetBattleBlocksCount(), 0);
    EXPECT_EQ(a->GetNode()->Position().x, origin.x);
    // The sound count is read after the failed drop, so the later difference of one belongs to the
    // successful placement alone.
    const int equips = Plays("BagEquip00");
    PlaceOn(a, 2, 3);
    EXPECT_EQ(Board()->GetBattleBlocksCount(), 1);
    EXPECT_EQ(Plays("BagEquip00"), equips + 1);
    EXPECT_EQ(a->GetNode()->Position().x, CellPosition(2, 3).x);
    Ready()->UpdateWindow();
    EXPECT_TRUE(GameDefine::Define::isButtonEnable(Ready()->m_btnStart));
}

// Buying again has a fixed order: the leftover item becomes an SP pickup at once, the new items
// and the charge come only after a delay, and the next price follows. The prices run 50, 60, 80
// over the first three batches.
TEST_F(BlockBoard, APaidBatchTurnsTheWaitingItemIntoSPWaitsAndPaysTheNextPrice) {
    GamePlay* play = EnterWithABlock();
    ASSERT_TRUE(play);
    ASSERT_EQ(Board()->waitingBlocks().size(), 1u);
    // The purchase needs 60 SP, so 200 keeps a lack of SP from being the reason that nothing
    // appears during the wait.
    play->AddSP(200);
    Ready()->UpdateWindow();
    ASSERT_TRUE(ClickNode(Ready()->m_btnCreateBlock));
    EXPECT_TRUE(Board()->waitingBlocks().empty()) << "converted at once";
    int pickups = 0;
    std::vector<GItemDrop*> drops;
    // The converted item is looked for as a drop under the pool's node, before time is stepped,
    // while the pickup is still there to be counted.
    play->m_mpoolOfItemDropSP->GetNode()->GetComponentsInChildren(drops);
    for (GItemDrop* d : drops) pickups += d->value() == 2;
    EXPECT_EQ(pickups, 1) << "a rank-0 weapon block is worth 2 SP";
    // 1.3 s stops just short of the 1.5 s delay, so the batch is still being created and the
    // waiting list must be empty.
    H().StepSeconds(1.3f);
    EXPECT_TRUE(Board()->isCreatingBlock);
    EXPECT_TRUE(Board()->waitingBlocks().empty()) << "new items wait 1.5 s";
    // The total is read during the wait, after the click. The check below can hold only if the 60
    // SP are taken later than this moment, not by the click itself.
    const int before = play->GetTotalSP();
    SettleBatch();
    EXPECT_GE(Board()->waitingBlocks().size(), 2u);
    EXPECT_LE(Board()->waitingBlocks().size(), 4u);
    EXPECT_EQ(Board()->waitingBlocks()[0]->cltType(), ObjectKind::Block) << "a batch opens with a weapon";
    // The 2 added to the bound leaves room for the converted block's pickup reaching the total
    // between the two readings: from 150, say, the result may be at most 92.
    EXPECT_LE(play->GetTotalSP(), before - 60 + 2);
    EXPECT_EQ(play->GetCreateBlockCount(), 3);
    Ready()->UpdateWindow();
    EXPECT_EQ(LabelText(Ready()->m_strCostOfSP), "80");
}

// A merge keeps the placed block and raises its rank from 0 to 1, while the dragged one
// disappears. The grid count therefore stays at 1, and one drop moves the quest, the mission and
// both sounds by one step.
TEST_F(BlockBoard, ATwinDroppedOnTheSameBlockMergesAndCounts) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    play->AddSP(100000);
    GBlock* placed = PlaceFirstBlock();
    ASSERT_TRUE(placed);
    GBlock* twin = nullptr;
    // Draws are random, so batches are bought until a twin turns up, with a limit of 40 so that
    // bad luck ends in a failed assertion and not an endless loop. The search stops at the batch
    // holding the twin, since another purchase would turn it into SP.
    for (int batch = 0; batch < 40 && !twin; ++batch) {
        Ready()->UpdateWindow();
        BuyBatch();
        for (GBlock* w : Board()->waitingBlocks())
            if (w->Kind() == placed->Kind() && w->rank() == 0) twin = w;
    }
    ASSERT_TRUE(twin);
    // The counters are static and may already hold progress, so the checks compare against values
    // read just before the drop. SlotOf turns the quest id into the index the counter array uses.
    const int quest = PlayerCounters::questProgress.GetAt(DailyQuestTable::SlotOf(1304));
    const int mission = PlayerCounters::missionProgress.GetAt(3);
    const int merges = Plays("Merge");
    const int equips = Plays("BagEquip00");
    PlaceOn(twin, 2, 3);
    EXPECT_EQ(Board()->GetBattleBlocksCount(), 1);
    EXPECT_EQ(placed->rank(), 1);
    EXPECT_EQ(std::count(Board()->waitingBlocks().begin(), Board()->waitingBlocks().end(), twin), 0)
        << "the dragged twin is gone";
    EXPECT_EQ(PlayerCounters::questProgress.GetAt(DailyQuestTable::SlotOf(1304)), quest + 1);
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(3), mission + 1);
    EXPECT_EQ(Plays("Merge"), merges + 1);
    EXPECT_EQ(Plays("BagEquip00"), equips + 1);
}

// Twins waiting in the ready box merge there too, counted as a merge on the grid is.
TEST_F(BlockBoard, TwinsInTheReadyBoxMergeThere) {
    GamePlay* play = EnterWithABlock(100000);
    ASSERT_TRUE(play);
    GBlock* dragged = nullptr;
    GBlock* kept = nullptr;
    for (int batch = 0; batch < 60 && !kept; ++batch) {
        Ready()->UpdateWindow();
        BuyBatch();
        // The list is fetched again for each batch, and its pointers are used before the next
        // purchase, which converts whatever still waits.
        const std::vector<GBlock*>& waiting = Board()->waitingBlocks();
        // Starting j at i + 1 looks at each pair once and never pairs a block with itself. Setting
        // kept ends both inner loops and the batch loop.
        for (size_t i = 0; i < waiting.size() && !kept; ++i)
            for (size_t j = i + 1; j < waiting.size() && !kept; ++j)
                if (waiting[i]->cltType() == ObjectKind::Block &&
                    GBlockBoard::CanMerge(*waiting[i], *waiting[j])) {
                    // The earlier block of the pair is the drop target and survives with a higher
                    // rank; the later one is dragged and must vanish.
                    kept = waiting[i];
                    dragged = waiting[j];
                }
    }
    ASSERT_TRUE(kept);
    const int rank = kept->rank();
    const int quest = PlayerCounters::questProgress.GetAt(DailyQuestTable::SlotOf(1304));
    const int merges = Plays("Merge");
    // The drop point is the other block's position in the ready box, not a grid cell, so this
    // takes the merge path outside the grid.
    DragBlock(dragged, kept->GetNode()->Position());
    EXPECT_EQ(kept->rank(), rank + 1);
    const std::vector<GBlock*>& waiting = Board()->waitingBlocks();
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), dragged), 0) << "the dragged twin is gone";
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), kept), 1);
    // The one block on the grid was placed during setup; a merge in the ready box must neither add
    // to it nor remove it.
    EXPECT_EQ(Board()->GetBattleBlocksCount(), 1);
    EXPECT_EQ(PlayerCounters::questProgress.GetAt(DailyQuestTable::SlotOf(1304)), quest + 1);
    EXPECT_EQ(Plays("Merge"), merges + 1);
}

// A dropped piece opens its cells provisionally while the question is shown. Cancel closes them
// and returns a piece of the same kind to its old place; confirm leaves them open.
TEST_F(BlockBoard, APieceOnClosedCellsAsksToConfirmAndCancelPutsItBack) {
    GamePlay* play = EnterWithABlock(1000);
    ASSERT_TRUE(play);
    Ready()->UpdateWindow();
    BuyBatch();
    Ready()->UpdateWindow();
    BuyBatch();
    // Setup made the first batch and the two purchases above made the second and third, which is
    // the first batch forced to bring a piece.
    ASSERT_EQ(Board()->batchCounter(), 3);
    GBlock* piece = Waiting(ObjectKind::Plat);
    ASSERT_TRUE(piece) << "the third batch brings a cell piece";
    ASSERT_EQ(Board()->waitingBlocks()[1], piece);
    const int kind = piece->Kind();
    // The tiles are copied because the piece leaves the waiting list when dropped. They are
    // offsets from the drop cell, so with a drop on (0, 0) the offset (1, 0) is also the grid cell
    // (1, 0).
    const std::vector<std::pair<int, int>> tiles = piece->tiles();
    const engine::Vec3 origin = piece->GetNode()->Position();

    // On an open cell it goes back.
    DragBlock(piece, CellPosition(2, 2));
    EXPECT_EQ(Waiting(ObjectKind::Plat), piece);
    EXPECT_FALSE(Ready()->isActivityConfirmPlatMode());

    DragBlock(piece, CellPosition(0, 0));
    EXPECT_TRUE(Ready()->isActivityConfirmPlatMode());
    EXPECT_FALSE(Waiting(ObjectKind::Plat));
    // The cells already read as open before any button is pressed, which is why cancelling has to
    // close them again.
    for (const auto& [dx, dy] : tiles) EXPECT_EQ(Board()->GetPlatState(dx, dy), 1);
    ASSERT_TRUE(ClickNode(Ready()->m_btnConfirmPlatCancel));
    EXPECT_FALSE(Ready()->isActivityConfirmPlatMode());
    for (const auto& [dx, dy] : tiles) EXPECT_EQ(Board()->GetPlatState(dx, dy), 0);
    // The returned piece is looked up anew and compared by kind and position, so the test does not
    // depend on it being the same object as before.
    GBlock* back = Waiting(ObjectKind::Plat);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), kind);
    EXPECT_FLOAT_EQ(back->GetNode()->Position().x, origin.x);

    // The returned piece must be fully usable, so the confirm path is driven with it and not with
    // a fresh one.
    DragBlock(back, CellPosition(0, 0));
    ASSERT_TRUE(ClickNode(Ready()->m_btnConfirmPlatBatch));
    EXPECT_FALSE(Ready()->isActivityConfirmPlatMode());
    for (const auto& [dx, dy] : tiles) EXPECT_EQ(Board()->GetPlatState(dx, dy), 1) << "kept";
}

TEST_F(BlockBoard, ANinthBlockOfOneWeaponIsRefusedWithItsNotice) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    play->AddSP(1000000);
    // These are the nine cells open at the start. Eight take the allowed blocks and the last stays
    // free, so a refusal there cannot come from an occupied or closed cell.
    const std::pair<int, int> cells[] = {{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3},
                                         {3, 3}, {1, 4}, {2, 4}, {3, 4}};
    GBlock* ninth = nullptr;
    int kind = 0;
    for (int batch = 0; batch < 120 && !ninth; ++batch) {
        Ready()->UpdateWindow();
        BuyBatch();
        // A placed block leaves the waiting list, so skip stays put and the next one moves into
        // its index; skip grows only past a block that does not fit. With A, B, A waiting and A
        // wanted, the first A is placed, B raises skip to 1, and the second A is found there.
        for (size_t skip = 0; GBlock* w = Waiting(ObjectKind::Block, skip);) {
            // The count before the drop is also the index of the next free cell: with three blocks
            // placed, the next goes to cells[3], which is (1, 3). Separate cells keep these twins
            // from merging.
            const auto placed = static_cast<size_t>(Board()->GetBattleBlocksCount());
            // Zero means no weapon is chosen yet; the first block seen sets the kind that the rest
            // must match.
            if (!kind) kind = w->Kind();
            if (w->Kind() != kind || w->rank() != 0) {
                ++skip;
                continue;
            }
            if (placed == 8) {
                ninth = w;
                break;
            }
            PlaceOn(w, cells[placed].first, cells[placed].second);
            ASSERT_EQ(Board()->GetBattleBlocksCount(), static_cast<int>(placed + 1));
        }
    }
    ASSERT_TRUE(ninth);
    PlaceOn(ninth, cells[8].first, cells[8].second);
    EXPECT_EQ(Board()->GetBattleBlocksCount(), 8);
    EXPECT_EQ(std::count(Board()->waitingBlocks().begin(), Board()->waitingBlocks().end(), ninth), 1)
        << "it goes back to the waiting area";
    auto* box = dynamic_cast<UIPanelMessagebox*>(play->FindPanel("PanelMessagebox"));
    ASSERT_TRUE(box && box->GetNode()->ActiveSelf()) << "refused with a notice";
    EXPECT_EQ(LabelText(box->m_strContent), widgets::LocalText::GetText("Text002"));
    EXPECT_FALSE(Board()->CanPlaceBlock(ninth->weaponType()));
}

// Batches 3, 6, 9, 13, 18, 23 bring a cell piece second (a refused batch counts too); lucky ranks come
// from the second wave on.
TEST_F(BlockBoard, TheForcedPieceScheduleAndTheLuckyRankFromWaveTwo) {
    GamePlay* play = EnterWithABlock(10000000);
    ASSERT_TRUE(play);
    bool anyRank = false;
    // The count starts at 2 because setup already used the first batch, which keeps the loop
    // variable equal to the board's batch counter.
    for (int batch = 2; batch <= 23; ++batch) {
        SCOPED_TRACE(batch);
        if (batch == 5) {
            // Refused for want of SP: it still counts in the schedule.
            const int sp = play->GetTotalSP();
            // The total is brought to exactly 0 and the batch is requested directly from the
            // board, so the refusal comes from the board's own creation path. The SP are returned
            // afterwards so that later batches can be paid.
            play->AddSP(-sp);
            Board()->CreateRandomBlocks(false);
            SettleBatch();
            EXPECT_EQ(Board()->batchCounter(), 5);
            EXPECT_TRUE(Board()->waitingBlocks().empty());
            play->AddSP(sp);
            continue;
        }
        Ready()->UpdateWindow();
        BuyBatch();
        ASSERT_EQ(Board()->batchCounter(), batch);
        for (GBlock* w : Board()->waitingBlocks()) anyRank = anyRank || w->rank() > 0;
        if (batch == 3 || batch == 6 || batch == 9 || batch == 13 || batch == 18 || batch == 23) {
            ASSERT_GE(Board()->waitingBlocks().size(), 2u);
            EXPECT_EQ(Board()->waitingBlocks()[1]->cltType(), ObjectKind::Plat);
        }
    }
    EXPECT_FALSE(anyRank) << "no lucky rank in the first wave";
    play->SetWave(2);
    // With a highest weapon rank of 0, only rolls 0 to 4 out of 0..99 give a lucky rank, so many
    // batches may pass before one appears.
    for (int batch = 0; batch < 40 && !anyRank; ++batch) {
        Ready()->UpdateWindow();
        BuyBatch();
        for (GBlock* w : Board()->waitingBlocks())
            if (w->rank() > 0) {
                anyRank = true;
                EXPECT_EQ(w->cltType(), ObjectKind::Block);
                EXPECT_EQ(w->rank(), 1) << "the hero has no ranked weapon yet";
            }
    }
    EXPECT_TRUE(anyRank);
}

// A twin dropped on the same origin merges up to rank 4, and quest 1305 counts the merges that make a rank
// above 2; a rank-4 twin does not merge: the placed one is sent to the waiting area and the dragged one
// takes its cell.
TEST_F(BlockBoard, TwinsMergeOnTheGridUpToRankFourAndTheHighMergesCount) {
    GamePlay* play = EnterWithABlock(100000000);
    ASSERT_TRUE(play);
    ASSERT_EQ(Board()->GetBattleBlocksCount(), 1);
    GBlock* placed = Board()->battleWeapons[0];
    struct Case {
        int rank;
        bool merges;
        int highMerge;  // quest 1305's step
    };
    // The order matters: the same placed block serves the four merging cases, and the rank-4 case
    // comes last because it swaps that block off the grid. A merge at rank 1 makes rank 2 and does
    // not count for quest 1305; a merge at rank 2 makes rank 3 and does.
    const Case cases[] = {{0, true, 0}, {1, true, 0}, {2, true, 1}, {3, true, 1}, {4, false, 0}};
    auto quest = [](int id) { return PlayerCounters::questProgress.GetAt(DailyQuestTable::SlotOf(id)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        GBlock* twin = BuyUntil([&](const GBlock* w) { return w->Kind() == placed->Kind(); });
        ASSERT_TRUE(twin);
        // Both ranks are set by hand, so a twin bought at whatever rank still matches, and a case
        // does not rely on the rank left by the one before.
        placed->SetRankUpgradeOfCombine(c.rank);
        twin->SetRankUpgradeOfCombine(c.rank);
        const int merges = quest(1304), high = quest(1305);
        const int mission = PlayerCounters::missionProgress.GetAt(3);
        PlaceOn(twin, 2, 3);
        EXPECT_EQ(Board()->GetBattleBlocksCount(), 1);
        if (c.merges) {
            EXPECT_EQ(placed->rank(), c.rank + 1);
            EXPECT_FALSE(IsIn(Board()->waitingBlocks(), twin));
            EXPECT_FALSE(IsIn(Board()->battleWeapons, twin));
        } else {
            EXPECT_EQ(Board()->battleWeapons[0], twin) << "the dragged block takes the cell";
            EXPECT_TRUE(IsIn(Board()->waitingBlocks(), placed)) << "the covered one waits";
            EXPECT_EQ(placed->rank(), 4);
            EXPECT_EQ(twin->rank(), 4);
        }
        EXPECT_EQ(quest(1304), merges + (c.merges ? 1 : 0));
        EXPECT_EQ(PlayerCounters::missionProgress.GetAt(3), mission + (c.merges ? 1 : 0));
        EXPECT_EQ(quest(1305), high + c.highMerge);
    }
}

// A dropped block that is no twin of the block it covers sends that block to the first spawn point no
// waiting item stands on: here the dragged block's own, the first being taken.
TEST_F(BlockBoard, ACoveredBlockThatIsNoTwinGoesToTheFirstFreeSpawnPoint) {
    GamePlay* play = EnterWithABlock(100000000);
    ASSERT_TRUE(play);
    GBlock* placed = Board()->battleWeapons[0];
    GBlock* other = nullptr;
    for (int batch = 0; batch < 60 && !other; ++batch) {
        Ready()->UpdateWindow();
        BuyBatch();
        const std::vector<GBlock*>& waiting = Board()->waitingBlocks();
        // The second item is taken so that the first spawn point stays occupied, and with three or
        // more waiting an item remains after it too. Dragging it away leaves a gap at the second
        // point, which the covered block must fill.
        if (waiting.size() >= 3 && waiting[1]->cltType() == ObjectKind::Block &&
            waiting[1]->Kind() != placed->Kind())
            other = waiting[1];
    }
    ASSERT_TRUE(other);
    ASSERT_GE(Board()->m_posOfCreateBlock.size(), 3u);
    // The point's position is read before the drop, and the check after it confirms that the
    // chosen block really stands there.
    const engine::Vec3 second = Board()->m_posOfCreateBlock[1]->Position();
    ASSERT_FLOAT_EQ(other->GetNode()->Position().x, second.x);
    PlaceOn(other, 2, 3);
    ASSERT_EQ(Board()->GetBattleBlocksCount(), 1);
    EXPECT_EQ(Board()->battleWeapons[0], other);
    EXPECT_TRUE(IsIn(Board()->waitingBlocks(), placed));
    EXPECT_FLOAT_EQ(placed->GetNode()->Position().x, second.x);
    EXPECT_FLOAT_EQ(placed->GetNode()->Position().y, second.y);
}

// The third piece 2900 drawn in a row, counted across batches, becomes 2901 or 2902; another piece
// between starts the count again. With every draw after the first special, each batch brings one piece,
// second in the batch, whose id comes from a piece table of one entry.
TEST_F(BlockBoard, TheThirdSmallPieceInARowBecomesALargerOne) {
    GamePlay* play = EnterWithABlock(100000000);
    ASSERT_TRUE(play);
    // Both weight tables are static and shared, so copies are kept before they are replaced and
    // written back after the loop.
    const WeightedRandomTable kinds = BalanceFormulas::blockKindWeights;
    const WeightedRandomTable pieces = BalanceFormulas::luckyBlockWeights;
    BalanceFormulas::blockKindWeights = WeightedRandomTable();
    // A table with a single entry makes the draw certain, whatever the random number is.
    BalanceFormulas::blockKindWeights.WeightedAdd(1, 100);
    struct Batch {
        int drawn;
        bool swapped;
    };
    // The first three draws reach a count of three, so the third is swapped, and the swap restarts
    // the count. The fourth counts as one, then 2903 clears it; without that reset the seventh
    // would be swapped, not the eighth. The last three show that a new run starts straight after a
    // swap.
    const Batch batches[] = {{2900, false}, {2900, false}, {2900, true},  {2900, false},
                             {2903, false}, {2900, false}, {2900, false}, {2900, true},
                             {2900, false}, {2900, false}, {2900, true}};
    for (size_t i = 0; i < std::size(batches); ++i) {
        SCOPED_TRACE(i);
        // The table is rebuilt for each batch, since adding to the old one would leave the
        // previous piece in the draw.
        BalanceFormulas::luckyBlockWeights = WeightedRandomTable();
        BalanceFormulas::luckyBlockWeights.WeightedAdd(batches[i].drawn, 100);
        Ready()->UpdateWindow();
        BuyBatch();
        const std::vector<GBlock*>& waiting = Board()->waitingBlocks();
        ASSERT_GE(waiting.size(), 2u);
        ASSERT_EQ(waiting[1]->cltType(), ObjectKind::Plat);
        if (batches[i].swapped)
            EXPECT_TRUE(waiting[1]->Kind() == 2901 || waiting[1]->Kind() == 2902) << waiting[1]->Kind();
        else
            EXPECT_EQ(waiting[1]->Kind(), batches[i].drawn);
    }
    BalanceFormulas::blockKindWeights = kinds;
    BalanceFormulas::luckyBlockWeights = pieces;
}

// The lucky rank of a new weapon block by the hero's highest weapon rank and the roll of 0..99.
TEST(BlockBoardLuckyRank, ByTheHighestRankAndTheRoll) {
    struct Case {
        int highest, roll, rank;
    };
    // The rows sit on both sides of each limit. For a highest rank of 3, roll 2 gives rank 2,
    // rolls 3 and 7 give rank 1 and roll 8 gives none. Highest ranks of 5 and -1 give no lucky
    // rank even at roll 0, the best roll elsewhere.
    const Case cases[] = {{0, 4, 1}, {0, 5, 0},  {1, 5, 1},  {1, 6, 0}, {2, 6, 1}, {2, 7, 0},
                          {3, 2, 2}, {3, 3, 1},  {3, 7, 1},  {3, 8, 0}, {4, 3, 2}, {4, 4, 1},
                          {4, 9, 1}, {4, 10, 0}, {4, 99, 0}, {5, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GBlockBoard::LuckyRankFor(c.highest, c.roll), c.rank) << c.highest << " " << c.roll;
}

}  // namespace
}  // namespace tz::test
