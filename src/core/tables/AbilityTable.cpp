/*
 * Reads the ability rows once into a vector in file order, with a map from id to position beside
 * it, and answers look-ups from the two. The deck-based filter has two forms: one takes weapon
 * kinds directly, the other collects them from the player's current deck and calls the first. Both
 * fill one shared result list, so a caller that needs the ids for longer must copy them.
 */
#include "core/tables/AbilityTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/player/CollectionDataAccess.h"
#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"

namespace {
constexpr std::string_view kPath = "Data/AbilityTable";
}

AbilityTable::AbilityTable() {
    auto rows = LoadTableRows(kPath);
    if (!rows) return;
    ReadNamedTable(kPath, [&] {
        for (const auto& fields : *rows) {
            StatTableRow row;
            for (const auto& [name, value] : fields) {
                if (name == "Id")
                    row.Id = TableXml::ToInt(name, value);
                else if (name == "weapon")
                    row.weapon = TableXml::ToInt(name, value);
                else if (name == "point")
                    row.SetPoint(TableXml::ToInt(name, value));
                else if (name == "maxLv")
                    row.SetMaxLevel(TableXml::ToInt(name, value));
                else if (name == "point2")
                    row.point2 = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "cooltime")
                    row.cooltime = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "keeptime")
                    row.keeptime = ParseUtil::GetFloat(std::string_view(value));
            }
            if (byId_.contains(row.Id)) throw TableError(fmt::format("ability {} listed twice", row.Id));
            // The position is taken before the push, so it is the index the new row will get. An
            // index stays right when the vector grows and moves its rows; a pointer would not.
            byId_.emplace(row.Id, rows_.size());
            rows_.push_back(std::move(row));
        }
    });
}

AbilityTable& AbilityTable::GetInstance() {
    return TableInstance<AbilityTable>::Get();
}

const StatTableRow& AbilityTable::GetRow(int id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) throw std::out_of_range(fmt::format("no ability {}", id));
    return rows_[it->second];
}

float AbilityTable::GetFloatValue(int id) const {
    return GetRow(id).point2;
}

int AbilityTable::GetValue(int id, int level) const {
    // Linear in the level: a point of 20 at level 3 gives 60, and level 0 gives 0.
    return level * GetRow(id).GetPoint();
}

const std::vector<int>& AbilityTable::GetDrawableAbilities(std::span<const int> deckWeaponKinds) {
    drawable_.clear();
    for (const auto& row : rows_) {
        if (row.Id >= 5300) continue;
        // Table weapons count from 0 and deck kinds from 1, so a row with weapon 2 fits a deck
        // that holds kind 3. Repeated kinds in the deck do not repeat an id, since each row is
        // tested once.
        bool fits = row.weapon == kAnyWeapon || std::find(deckWeaponKinds.begin(), deckWeaponKinds.end(),
                                                          row.weapon + 1) != deckWeaponKinds.end();
        if (fits) drawable_.push_back(row.Id);
    }
    return drawable_;
}

const std::vector<int>& AbilityTable::GetDrawableAbilities() {
    CollectionDataAccess& player = CollectionData();
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    std::vector<int> kinds;
    // Decks lie one after another in a flat slot array, five slots each, so deck 2 covers slots 10
    // to 14. A slot whose weapon the catalog does not know adds no kind.
    const int first = 5 * player.GetDeckIndex();
    for (int i = first; i < first + 5; ++i)
        if (const WeaponInfo* info = catalog.GetWeaponInfo(player.deckSlots().GetAt(i)))
            kinds.push_back(static_cast<int>(info->GetWeaponType()));
    return GetDrawableAbilities(kinds);
}
