/*
 * Keeps running totals of the weights, so a draw is one walk to the first total above the random
 * number.
 */
#include "core/tables/WeightedRandomTable.h"

#include "platform/engine/Random.h"

bool WeightedRandomTable::WeightedAdd(int32_t id, float weight) {
    // Written as a negation so that NaN is refused too.
    if (!(weight > 0.0f)) return false;
    for (const auto& entry : entries_)
        if (entry.first == id) return false;
    const float before = entries_.empty() ? 0.0f : entries_.back().second;
    entries_.emplace_back(id, before + weight);
    return true;
}

int32_t WeightedRandomTable::WeightedPick(float total) const {
    return IdAt(engine::Random::Gameplay().Range(0.0f, total));
}

int32_t WeightedRandomTable::IdAt(float r) const {
    // Weights 30 and 20 are stored as 30 and 50: r = 30 gives the second id, r = 50 gives 0.
    for (const auto& entry : entries_)
        if (entry.second > r) return entry.first;
    return 0;
}
