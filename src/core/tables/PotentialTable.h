#pragma once
// The twelve potentials, permanent stat upgrades bought with gold ("Data/PotentialTable", ids 5500 +
// slot of the player's potential levels), and the price of the next upgrade by the player's total
// potential level ("Data/PotentialGoldCSV").
#include <cstdint>
#include <map>
#include <vector>

#include "core/player/ProtectedValues.h"

// One potential: its level cap and the cubic curve of its bonus by level.
class FormulaHolder {
  public:
    int32_t Id = 0;
    int32_t type = 0;
    ProtectedInt maxLv;
    ProtectedInt rare;
    std::vector<double> point;  // p0, p1, p2, p3
    float probability = 0.0f;

    // p0 L^3 + p1 L^2 + p2 L + p3; 0 at level 0 or below.
    double GetValue(double level) const;
    int32_t GetMaxLevel() const { return maxLv.GetValue(); }
};

class PotentialTable {
  public:
    static constexpr int kFirstPotential = 5500;
    static constexpr int kPotentialCount = 12;

    // Loads the potentials, then the prices; a missing resource leaves that part empty. Throws
    // TableError on a resource that cannot be read, a malformed integer or price, a duplicate id or
    // a row with fewer than 4 curve coefficients.
    PotentialTable();
    static PotentialTable& GetInstance();

    // Throws std::out_of_range for an id the table lacks.
    const FormulaHolder& GetPotentialInfo(int32_t id) const;
    // The sum of maxLv over all rows.
    int32_t GetTotalMaxLevel() const { return totalMaxLevel_.GetValue(); }
    // The sum of the player's potential levels.
    int32_t GetTotalLevel() const;
    // The price at position GetTotalLevel(); 0 past the end of the price list.
    int64_t GetNextPotentialCost() const;
    const std::map<int32_t, FormulaHolder>& GetPotentials() const { return rows_; }
    const std::vector<int64_t>& GetPrices() const { return prices_; }

  private:
    void LoadPotentials();
    void LoadPrices();

    std::map<int32_t, FormulaHolder> rows_;
    ProtectedInt totalMaxLevel_;
    std::vector<int64_t> prices_;
};
