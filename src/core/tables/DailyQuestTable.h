#pragma once
// The daily quests ("Data/DailyQuestTable") and the one place where game events advance them.
// Progress and claimed marks live in the player counters; quest 1399 completes itself once every
// other quest is done.
#include <cstdint>
#include <map>
#include <vector>

#include "core/player/ProtectedValues.h"

// One daily quest: its goal and its reward (0 gems, 1 summon stones, 2 gold).
class IntValueRecord {
  public:
    int32_t Id = 0;
    int32_t rtype = 0;

    int32_t GetCount() const { return count.GetValue(); }
    void SetCount(int32_t value) { count.SetValue(value); }
    int32_t GetRewardAmount() const { return rcount.GetValue(); }
    void SetRewardAmount(int32_t value) { rcount.SetValue(value); }

  private:
    ProtectedInt count;
    ProtectedInt rcount;
};

class DailyQuestTable {
  public:
    static constexpr int kAllDoneQuest = 1399;

    // Loads the table; a missing resource leaves it empty. Throws TableError on a bad resource.
    DailyQuestTable();
    static DailyQuestTable& GetInstance();

    // Throws std::out_of_range for an id the table does not hold.
    const IntValueRecord& GetQuest(int id) const;
    // Adds to the quest's progress, completes quest 1399 when every quest up to 1398 is done, and
    // saves "F2" on every call. The flag is not read.
    void AddQuestProgress(int id, int amount, bool flag);
    // A completed quest waits to be claimed (never before stage 5).
    bool HasClaimableQuest() const;

    // Quest 1399 and above share slot 19.
    static int SlotOf(int id) { return id < kAllDoneQuest ? id - 1300 : 19; }
    // The rows in file order.
    const std::vector<IntValueRecord>& Rows() const { return rows_; }

  private:
    std::vector<IntValueRecord> rows_;
    std::map<int, size_t> byId_;
};
