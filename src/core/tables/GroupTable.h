#pragma once
// The wave events ("Data/MobsEvt"): for each wave, the rushes that a share of kills sets off, with
// one event list per band of stages.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/tables/SmallRecords.h"

// (kill count that sets the rush off, normal enemies, bosses).
using IntTriple = std::array<int32_t, 3>;

class GroupTableRow {
  public:
    int32_t wave = 0;
    int32_t group = 0;  // 0 or less: the wave has no events
    // One list per mobsEvt element, in document order: list k serves the stages of EventListIndex k.
    std::vector<std::vector<ThreeValueRecord>> events;

    // Fills `list` with the rushes of this wave for the stage: each event (a, b, c) becomes
    // (count * a / 100, b, c), a being a percentage of the wave's enemy count. Throws TableError
    // when the row has no event list for the stage.
    void BuildSpawns(int stage, std::vector<IntTriple>& list, int count) const;
};

class GroupTable {
  public:
    // Loads the table; a missing resource leaves it empty. Throws TableError on a bad resource.
    GroupTable();
    static GroupTable& GetInstance();

    // The row of the wave, or of wave 1 when the wave is not in the table; throws
    // std::out_of_range when neither is.
    const GroupTableRow& GetRow(int wave) const;
    // 0 for stages 1 to 5, 1 for 6 to 10, k for 10k - 9 to 10k (k 2 to 12), 0 above 120.
    static int EventListIndex(int stage);

  private:
    std::map<int, GroupTableRow> rows_;
};
