/*
 * Loads the potentials and the upgrade prices, and works out a potential's bonus and the cost of
 * the next upgrade. Potentials come from XML rows keyed by id, prices from a CSV grid kept in line
 * order. The two meet through the player's levels: their sum, read afresh from CollectionData() on
 * each call, is the position in the price list.
 */
#include "core/tables/PotentialTable.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/player/CollectionDataAccess.h"
#include "core/tables/CsvCells.h"
#include "core/tables/TableText.h"

namespace {
constexpr const char* kPotentialTable = "Data/PotentialTable";
constexpr const char* kPotentialGold = "Data/PotentialGoldCSV";

// Unknown fields are ignored and absent ones keep their defaults, except point, whose length is
// checked after the loop because fields may come in any order.
FormulaHolder ReadPotential(const TableXmlRow& row) {
    FormulaHolder f;
    for (const auto& [field, text] : row) {
        if (field == "Id")
            f.Id = TableXml::ToInt(field, text);
        else if (field == "maxLv")
            f.maxLv.SetValue(TableXml::ToInt(field, text));
        else if (field == "rare")
            f.rare.SetValue(TableXml::ToInt(field, text));
        else if (field == "type")
            f.type = TableXml::ToInt(field, text);
        else if (field == "point")
            f.point = ParseUtil::ParseDoubleList(text, ',');
        else if (field == "probability")
            f.probability = ParseUtil::GetFloat(std::string_view(text));
    }
    // The curve reads four coefficients.
    if (f.point.size() < 4) throw TableError("point needs 4 coefficients");
    return f;
}
}  // namespace

double FormulaHolder::GetValue(double level) const {
    // Level 0 gives 0, not the constant term: with coefficients 0, 0, 2, 1 level 3 gives 7, but
    // level 0 gives 0 instead of 1. The size test covers a holder that was never filled.
    if (level <= 0.0 || point.size() < 4) return 0.0;
    return point[0] * level * level * level + point[1] * level * level + point[2] * level + point[3];
}

PotentialTable::PotentialTable() {
    LoadPotentials();
    LoadPrices();
}

PotentialTable& PotentialTable::GetInstance() {
    return TableInstance<PotentialTable>::Get();
}

void PotentialTable::LoadPotentials() {
    auto text = LoadTableText(kPotentialTable);
    if (!text) return;
    std::vector<TableXmlRow> rows;
    try {
        rows = TableXml::ReadRows(*text);
    } catch (const TableError& e) {
        throw TableError(fmt::format("{}: {}", kPotentialTable, e.what()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        FormulaHolder f;
        try {
            f = ReadPotential(rows[i]);
        } catch (const TableError& e) {
            throw TableError(fmt::format("{}: row {}: {}", kPotentialTable, i + 1, e.what()));
        }
        // Id and cap are taken out before the record is moved into the map, since both are needed
        // afterwards.
        const int32_t id = f.Id;
        const int32_t maxLv = f.GetMaxLevel();
        if (!rows_.emplace(id, std::move(f)).second)
            throw TableError(fmt::format("{}: potential {} is listed twice", kPotentialTable, id));
        totalMaxLevel_.SetValue(totalMaxLevel_.GetValue() + maxLv);
    }
}

void PotentialTable::LoadPrices() {
    auto text = LoadTableText(kPotentialGold);
    if (!text) return;
    // Line order is the key: the first data line is the price at total level 0. A grid that is too
    // short leaves the list empty.
    const CsvGrid grid = TextTableHolder::ParseCsvGrid(*text);
    // Two header lines, one price, and the empty piece after the final line feed.
    if (grid.Lines() - 1 < 4) return;
    for (int line = TextTableHolder::FirstDataLine(); line <= TextTableHolder::LastDataLine(grid); ++line)
        prices_.push_back(ReadUnsignedCell(grid, 1, line, kPotentialGold));
}

const FormulaHolder& PotentialTable::GetPotentialInfo(int32_t id) const {
    auto it = rows_.find(id);
    if (it == rows_.end()) throw std::out_of_range(fmt::format("{}: no potential {}", kPotentialTable, id));
    return it->second;
}

int32_t PotentialTable::GetTotalLevel() const {
    const ProtectedIntArray& levels = CollectionData().potentialLevels();
    int32_t total = 0;
    for (int i = 0; i < levels.Length(); ++i) total += levels.GetAt(i);
    return total;
}

int64_t PotentialTable::GetNextPotentialCost() const {
    const int32_t total = GetTotalLevel();
    // A total of 3 picks the fourth price. Past the end the result is 0, so callers must not take
    // 0 for a listed price without checking the total against GetPrices().
    if (total < 0 || total >= static_cast<int32_t>(prices_.size())) return 0;
    return prices_[total];
}
