#pragma once
// Draws an id at random, each id in proportion to its weight. Entries are only ever added; the
// draw walks them in insertion order. Every caller in the game draws with a total of 100, so the
// weights read as percentages and whatever share they leave falls to id 0.
#include <cstdint>
#include <utility>
#include <vector>

class WeightedRandomTable {
  public:
    // Refused (false, nothing changes) when weight is not above 0 or the id is already present.
    bool WeightedAdd(int32_t id, float weight);
    // A uniform r in [0, total] from the gameplay random stream, then IdAt(r).
    int32_t WeightedPick(float total) const;
    // The id of the first entry whose cumulative weight is above r; 0 when none is.
    int32_t IdAt(float r) const;
    int WeightedCount() const { return static_cast<int>(entries_.size()); }

  private:
    // (id, cumulative weight of this entry and all before it), rising along insertion order.
    std::vector<std::pair<int32_t, float>> entries_;
};
