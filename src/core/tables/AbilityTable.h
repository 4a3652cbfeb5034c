#pragma once
// The balance rows of every ability ("Data/AbilityTable"): the level-up abilities (5000 to 5019),
// the weapon-kind abilities (5100 + 4 per kind) and the hero's signature skills (5300 and up).
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "core/tables/SmallRecords.h"

class AbilityTable {
  public:
    // An ability that any weapon kind may be offered.
    static constexpr int kAnyWeapon = 99;

    // Loads the table; a missing resource leaves it empty. Throws TableError on a bad resource.
    AbilityTable();
    static AbilityTable& GetInstance();

    // These throw std::out_of_range for an id the table does not hold.
    const StatTableRow& GetRow(int id) const;
    float GetFloatValue(int id) const;      // point2
    int GetValue(int id, int level) const;  // level x point

    // The ids below 5300 that a level-up may offer with this deck: those for any weapon (99) and
    // those whose weapon, plus one, is the weapon kind of one of the deck's weapons. Table order.
    // The result is kept until the next call.
    const std::vector<int>& GetDrawableAbilities(std::span<const int> deckWeaponKinds);
    // The same for the five weapons of the player's current deck (weapon catalog kinds).
    const std::vector<int>& GetDrawableAbilities();

    // The rows in file order.
    const std::vector<StatTableRow>& Rows() const { return rows_; }

  private:
    std::vector<StatTableRow> rows_;
    std::map<int, size_t> byId_;
    std::vector<int> drawable_;
};
