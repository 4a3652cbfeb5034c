#pragma once
// A level-keyed table of weapon box contents: per level the gold, gems and weapon copies of one box,
// the chance of a top-grade copy and the box count at which the level ends. The weapon summon
// tables hold four of them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/player/ProtectedValues.h"

// One level's row; every value is 0 until read.
class ProtectedStatRecord {
  public:
    int32_t Lv = 0;
    ProtectedInt exp;    // total boxes opened at which this level ends
    ProtectedInt gem;    // gems per box
    ProtectedInt coin;   // gold per box
    ProtectedInt prob;   // chance in thousandths of one grade-3 copy per summon action
    ProtectedInt box01;  // grade-0 copies per box
    ProtectedInt box02;  // grade-1 copies per box
    ProtectedInt box03;  // grade-2 copies per box

    int32_t GetExp() const { return exp.GetValue(); }
    void SetExp(int32_t v) { exp.SetValue(v); }
    int32_t GetGem() const { return gem.GetValue(); }
    void SetGem(int32_t v) { gem.SetValue(v); }
    int32_t GetCoin() const { return coin.GetValue(); }
    void SetCoin(int32_t v) { coin.SetValue(v); }
    int32_t GetProb() const { return prob.GetValue(); }
    void SetProb(int32_t v) { prob.SetValue(v); }
    int32_t GetBox01() const { return box01.GetValue(); }
    void SetBox01(int32_t v) { box01.SetValue(v); }
    int32_t GetBox02() const { return box02.GetValue(); }
    void SetBox02(int32_t v) { box02.SetValue(v); }
    int32_t GetBox03() const { return box03.GetValue(); }
    void SetBox03(int32_t v) { box03.SetValue(v); }
};

class LevelRewardTable {
  public:
    // Loads the resource at once; a missing resource leaves the table empty. Throws TableError on a
    // resource that cannot be read, a malformed integer or a level listed twice.
    explicit LevelRewardTable(std::string resourcePath);

    // Throws std::out_of_range for a level the table lacks.
    const ProtectedStatRecord& GetRow(int32_t level) const;
    bool HasRow(int32_t level) const { return rows_.count(level) != 0; }
    // The largest exp of all rows; 0 for an empty table.
    int32_t GetMaxExp() const { return maxExp_; }
    const std::map<int32_t, ProtectedStatRecord>& GetRows() const { return rows_; }
    const std::string& ResourcePath() const { return path_; }

  private:
    void Load();

    std::string path_;
    std::map<int32_t, ProtectedStatRecord> rows_;
    int32_t maxExp_ = 0;
};
