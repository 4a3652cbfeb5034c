#pragma once
// The four level tables of weapon boxes: the stone summon's box info ("Data/WeaponBoxInfo") and the
// three bought box kinds ("Data/WeaponSummon01" to "03"), all keyed by the player's summon level;
// and the draw that fills, gives and shows one bought box.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/tables/LevelRewardTable.h"

// Item id -> amount in the order the items were first added; the screens list them in that order.
using RewardList = std::vector<std::pair<int32_t, int32_t>>;

class WeaponSummonTables {
  public:
    static constexpr int kBoxKinds = 3;

    // Creates and loads box info, then 01, 02, 03. Throws TableError as LevelRewardTable does.
    WeaponSummonTables();
    static WeaponSummonTables& GetInstance();

    // Throw std::out_of_range for a level the table lacks or a kind outside 0 to 2.
    const ProtectedStatRecord& GetBoxRow(int32_t level) const;
    const ProtectedStatRecord& GetSummonRow(int kind, int32_t level) const;
    const LevelRewardTable& GetBoxTable() const { return *boxInfo_; }
    const LevelRewardTable& GetSummonTable(int kind) const;

    // One box of kind 0 to 2 at the player's summon level: draws it, adds the gold (with the gold
    // bonus, under the cap) and the weapon copies, saves "A0", "E6", "E7" and hands the contents to
    // the box-opened handler with box number kind + 1. A kind outside 0 to 2 is logged and ignored;
    // a summon level without a row throws std::out_of_range before anything changes.
    void BuildSummonReward(int kind);
    // The draw alone: gold (1001, the coin raised by the gold bonus) first, then weapon copies. Grades
    // 0 to 2 give the row's box01 to box03 copies spread over a small random pool of that grade;
    // with chance prob / 1000 one grade-3 copy. The draw stops at the first grade without weapons.
    RewardList DrawSummonReward(int kind, int32_t level) const;

    // Distinct weapons a box's copies of a grade are spread over: count / divisor + 0.5 truncated,
    // within 1 to 9, with the balance formulas' box divisors by grade.
    static int GetBoxSummonPoolSize(int grade, int count);

    // The screen that plays a box opening (set by the shop). Without one the contents are only given.
    using BoxOpenedHandler = std::function<void(int boxNumber, const RewardList& rewards)>;
    static void SetBoxOpenedHandler(BoxOpenedHandler handler);

  private:
    std::unique_ptr<LevelRewardTable> boxInfo_;
    std::unique_ptr<LevelRewardTable> summons_[kBoxKinds];
};
