#pragma once
// The player numbers that the weapon, summon and potential tables read and change: weapon levels and
// pieces, decks, the new-weapon marks, the collection bonus, the summon level, gold and potential
// levels, plus the gold bonus and save calls. The player stores install their access at set-up
// (SetCollectionDataAccess); until one is installed the tables work on a built-in
// LocalCollectionData with new-player values. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/player/ProtectedValues.h"

class CollectionDataAccess {
  public:
    virtual ~CollectionDataAccess() = default;

    // Weapon levels ("E6"; 0 = not owned) and pieces ("E7") by weapon index; 50 slots each.
    virtual ProtectedIntArray& weaponLevels() = 0;
    virtual ProtectedIntArray& weaponPieces() = 0;
    // The deck in use, 0 to 2 ("C8"), and the five weapon ids of each deck ("E5"; 15 slots).
    virtual int GetDeckIndex() const = 0;
    virtual ProtectedIntArray& deckSlots() = 0;
    // Weapons obtained and not yet seen: weapon id -> mark. The lobby shows a badge while not empty.
    virtual std::map<int32_t, int32_t>& newWeaponMarks() = 0;
    // Collection bonus in hundredths by bonus type (0 attack, 1 health, 2 healing); 3 slots.
    virtual ProtectedIntArray& collectionBonus() = 0;
    // Potential levels by potential id - 5500 ("F6"; 12 slots).
    virtual ProtectedIntArray& potentialLevels() = 0;
    // Weapon summon box level, 1 to 10 ("C9").
    virtual int32_t GetSummonLevel() const = 0;
    // Gold ("A0").
    virtual int64_t GetGold() const = 0;
    virtual void SetGold(int64_t gold) = 0;
    // The amount raised by the player's gold bonus (potentials and artifacts).
    virtual int64_t ApplyGoldBonus(int64_t amount) const = 0;
    // Gold + amount, at most the gold cap; only computes.
    virtual int64_t AddClamped(int64_t amount) const = 0;
    // Writes the counters saved under these keys.
    virtual void SaveFields(std::initializer_list<std::string_view> keys) = 0;
};

// Holds its own counters with new-player values (starting deck 2100..2140 in every deck, weapons of
// index 0 to 4 at level 1, summon level 1) and records the saves asked for instead of writing them.
// No gold bonus.
class LocalCollectionData : public CollectionDataAccess {
  public:
    LocalCollectionData();

    ProtectedIntArray levels{50};
    ProtectedIntArray pieces{50};
    int deckIndex = 0;
    ProtectedIntArray decks{15};
    std::map<int32_t, int32_t> marks;
    ProtectedIntArray bonus{3};
    ProtectedIntArray potentials{12};
    int32_t summonLevel = 1;
    int64_t gold = 0;
    std::vector<std::string> savedKeys;

    ProtectedIntArray& weaponLevels() override { return levels; }
    ProtectedIntArray& weaponPieces() override { return pieces; }
    int GetDeckIndex() const override { return deckIndex; }
    ProtectedIntArray& deckSlots() override { return decks; }
    std::map<int32_t, int32_t>& newWeaponMarks() override { return marks; }
    ProtectedIntArray& collectionBonus() override { return bonus; }
    ProtectedIntArray& potentialLevels() override { return potentials; }
    int32_t GetSummonLevel() const override { return summonLevel; }
    int64_t GetGold() const override { return gold; }
    void SetGold(int64_t value) override { gold = value; }
    int64_t ApplyGoldBonus(int64_t amount) const override { return amount; }
    int64_t AddClamped(int64_t amount) const override;
    void SaveFields(std::initializer_list<std::string_view> keys) override;
};

// The installed access, or the built-in LocalCollectionData.
CollectionDataAccess& CollectionData();
// The caller keeps ownership; nullptr returns to the built-in one.
void SetCollectionDataAccess(CollectionDataAccess* access);
