#pragma once
// The single table of all weapons ("Data/WeaponTable") with their upgrade gold ("Data/UpgradeGoldCSV"),
// and the rules that change the player's weapon collection: random base weapons by grade, giving
// weapon copies and rebuilding the collection bonus. The player numbers it changes live behind
// CollectionData(); none of its operations saves.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/tables/WeaponInfo.h"

class WeaponCatalog {
  public:
    static constexpr int kGradeCount = 4;
    static constexpr int kFirstWeaponId = 2100;

    // Loads the weapon table, then the upgrade gold; a missing resource leaves that part empty.
    // Throws TableError on a resource that cannot be read, a malformed integer, a duplicate id or a
    // row with fewer than 2 attack or 3 bonus coefficients.
    WeaponCatalog();
    static WeaponCatalog& Instance();

    // Grade by id: below 2300 0, to 2499 1, to 2699 2, from 2700 3.
    static int32_t GradeOfId(int32_t weaponId);

    // Null when the id is not in the table.
    const WeaponInfo* GetWeaponInfo(int32_t weaponId) const;
    // Every weapon by id.
    const std::map<int32_t, WeaponInfo>& GetWeapons() const { return weapons_; }
    // The base weapons (ids ending in 0) of grade 0 to 3 in table order; null for another grade.
    const std::vector<int32_t>* GetGradeWeaponIds(int32_t grade) const;
    // count different base weapons of the grade in random order; all of them when the grade has
    // fewer, none for a grade outside 0 to 3.
    std::vector<int32_t> PickDistinctWeaponIds(int32_t grade, int count) const;
    // A random base weapon of the grade; 2100 for a grade outside 0 to 3 or without weapons.
    int32_t GetRandomBaseWeapon(int32_t grade) const;
    // Whether the weapon sits in one of the five slots of the current deck.
    bool IsEquipped(int32_t weaponId) const;
    // Gold to raise a weapon of the grade from level to level + 1; 0 for a grade without costs, a
    // level below 1, or a level at or past the number of cost rows (the last row is never used).
    int64_t GetUpgradeGold(int32_t grade, int32_t level) const;

    // Gives count copies: the first copy of a weapon not owned unlocks it at level 1 and marks it as
    // new, the rest become pieces. A grade-3 weapon advances mission 1610 by 1 (not saved). An id
    // outside the table is logged and ignored.
    void AddWeaponCopies(int32_t weaponId, int count) const;
    // Rebuilds the collection bonus (hundredths, by bonus type) from the owned weapons.
    void RecomputeWeaponBonuses() const;

  private:
    void LoadWeapons();
    void LoadUpgradeGold();

    std::map<int32_t, WeaponInfo> weapons_;
    std::array<std::vector<int32_t>, kGradeCount> gradeIds_;
    std::array<std::vector<int64_t>, kGradeCount> upgradeGold_;
};
