#include <gtest/gtest.h>

#include "battle/BattleLog.h"

namespace {

// A long fight fills the log: it stops keeping records at its reserve instead of growing, while the
// hash, the counts and the last frame still take every record.
TEST(BattleLog, PastItsReserveKeepsHashingAndCountingWithoutGrowing) {
    BattleLog full, longer;
    const size_t capacity = full.Records().capacity();
    for (size_t i = 0; i < BattleLog::kKept; ++i) {
        full.Record(BattleEvent::Hit, static_cast<int32_t>(i), 1, 5);
        longer.Record(BattleEvent::Hit, static_cast<int32_t>(i), 1, 5);
    }
    EXPECT_EQ(full.Hash(), longer.Hash());
    longer.Record(BattleEvent::Kill, 7, 3000);
    longer.Record(BattleEvent::Result, 1);

    EXPECT_EQ(longer.Records().size(), BattleLog::kKept);
    EXPECT_EQ(longer.Records().capacity(), capacity) << "a full log must not reallocate";
    EXPECT_EQ(longer.Total(), BattleLog::kKept + 2);
    EXPECT_EQ(longer.Count(BattleEvent::Hit), BattleLog::kKept);
    EXPECT_EQ(longer.Count(BattleEvent::Kill), 1u);
    EXPECT_EQ(longer.Count(BattleEvent::Result), 1u);
    EXPECT_NE(longer.Hash(), full.Hash()) << "records past the reserve still go into the hash";

    longer.Clear();
    EXPECT_EQ(longer.Total(), 0u);
    EXPECT_EQ(longer.Count(BattleEvent::Hit), 0u);
    EXPECT_EQ(longer.Hash(), BattleLog::kSeed);
    longer.Record(BattleEvent::Spawn, 1, 3000);
    EXPECT_EQ(longer.Records().size(), 1u) << "a cleared log keeps records again";
}

}  // namespace
