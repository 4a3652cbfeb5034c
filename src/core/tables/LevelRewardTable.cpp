/*
 * Loads one level table from the path given at construction and keeps its largest exp alongside
 * the rows. The constructor runs Load, which parses the text into field lists, converts each into
 * a record and stores it by level. Errors gain the resource path on the way out, since several
 * tables can share this code.
 */
#include "core/tables/LevelRewardTable.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/tables/TableText.h"

LevelRewardTable::LevelRewardTable(std::string resourcePath) : path_(std::move(resourcePath)) {
    Load();
}

void LevelRewardTable::Load() {
    // Rows already present end the call, so a repeated load can't report every level as a
    // duplicate.
    if (!rows_.empty()) return;
    auto text = LoadTableText(path_);
    if (!text) return;
    std::vector<TableXmlRow> rows;
    try {
        rows = TableXml::ReadRows(*text);
    } catch (const TableError& e) {
        throw TableError(fmt::format("{}: {}", path_, e.what()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        ProtectedStatRecord r;
        try {
            for (const auto& [field, value] : rows[i]) {
                if (field == "Lv")
                    r.Lv = TableXml::ToInt(field, value);
                else if (field == "exp")
                    r.SetExp(TableXml::ToInt(field, value));
                else if (field == "gem")
                    r.SetGem(TableXml::ToInt(field, value));
                else if (field == "coin")
                    r.SetCoin(TableXml::ToInt(field, value));
                else if (field == "prob")
                    r.SetProb(TableXml::ToInt(field, value));
                else if (field == "box01")
                    r.SetBox01(TableXml::ToInt(field, value));
                else if (field == "box02")
                    r.SetBox02(TableXml::ToInt(field, value));
                else if (field == "box03")
                    r.SetBox03(TableXml::ToInt(field, value));
            }
        } catch (const TableError& e) {
            // Adds the row's position, counted from 1, because a malformed integer may occur
            // before the level is known.
            throw TableError(fmt::format("{}: row {}: {}", path_, i + 1, e.what()));
        }
        // Level and exp are read before the record is moved into the map, as both are needed
        // afterwards.
        const int32_t level = r.Lv;
        const int32_t exp = r.GetExp();
        if (!rows_.emplace(level, std::move(r)).second)
            throw TableError(fmt::format("{}: level {} is listed twice", path_, level));
        // Rows may come in any order: exps 10, 50, 30 leave 50.
        if (exp > maxExp_) maxExp_ = exp;
    }
}

const ProtectedStatRecord& LevelRewardTable::GetRow(int32_t level) const {
    auto it = rows_.find(level);
    if (it == rows_.end()) throw std::out_of_range(fmt::format("{}: no level {}", path_, level));
    return it->second;
}
