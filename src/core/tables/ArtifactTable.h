#pragma once
// The artifacts ("Data/ArtifactTable"): slot in the player's artifact arrays, rarity, level cap,
// drop weight and two quadratic value curves over the artifact level. The battle draws drops from
// it, the stat formulas read the curves at the player's levels, the lobby asks what can be advanced.
#include <cstdint>
#include <map>
#include <vector>

#include "core/player/ProtectedValues.h"
#include "core/tables/WeightedRandomTable.h"

class ArtifactRow {
  public:
    int32_t Id = 0;
    int32_t type1 = 0;
    int32_t type2 = 0;
    int32_t index = 0;           // slot in the player's artifact levels and copies
    std::vector<double> point1;  // (a, b, c) of the first curve
    std::vector<double> point2;  // (a, b, c) of the second curve
    float probability = 0.0f;    // drop weight out of 100

    int32_t GetMaxLevel() const { return maxLv.GetValue(); }
    void SetMaxLevel(int32_t value) { maxLv.SetValue(value); }
    // 1 to 3; the drop object is named 1090 + rare.
    int32_t GetRare() const { return rare.GetValue(); }
    void SetRare(int32_t value) { rare.SetValue(value); }

    // a L^2 + b L + c; 0 for a level of 0 or less or a curve with fewer than three coefficients.
    double GetValue1(int level) const { return Curve(point1, level); }
    double GetValue2(int level) const { return Curve(point2, level); }
    // The player's level of this artifact has reached maxLv.
    bool IsMaxLevel() const;

    static double Curve(const std::vector<double>& q, int level);

  private:
    ProtectedInt maxLv;
    ProtectedInt rare;
};

class ArtifactTable {
  public:
    // Loads the table; a missing resource leaves it empty. Throws TableError on a bad resource.
    ArtifactTable();
    static ArtifactTable& GetInstance();

    // Null for an id the table does not hold.
    const ArtifactRow* GetRow(int id) const;
    // A draw out of 100 over the probabilities; 0 (no artifact) for the share they leave free.
    int PickArtifactId();
    // The curves at the player's level of the artifact (0 while not owned). Throw std::out_of_range
    // for an id the table does not hold.
    double GetValue1(int id) const;
    double GetValue2(int id) const;
    // The index of the first artifact (table order) that can be obtained (level 0 with a copy) or
    // upgraded (copies enough for the next level); else 100 when 30 or more pieces wait to be
    // summoned, else -1.
    int FindUpgradable() const;

    // Pieces needed to raise an artifact from `level` to the next; 0 outside levels 0 to 19.
    static int PiecesNeeded(int level);

    // The rows in file order.
    const std::vector<ArtifactRow>& Rows() const { return rows_; }

  private:
    const ArtifactRow& RowOf(int id) const;

    std::vector<ArtifactRow> rows_;
    std::map<int, size_t> byId_;
    WeightedRandomTable weights_;
};
