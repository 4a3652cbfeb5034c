/*
 * Reads the enemy rows into a map keyed by id and hands them out by that id. All parsing happens
 * in the constructor, which matches fields by name, so their order in a row doesn't matter and
 * unknown names are ignored. A field absent from a row keeps the default from EnemyInfo.
 */
#include "core/tables/EnemyTable.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"

namespace {
constexpr std::string_view kPath = "Data/EnemyTable";
}

EnemyTable::EnemyTable() {
    auto rows = LoadTableRows(kPath);
    if (!rows) return;
    ReadNamedTable(kPath, [&] {
        for (const auto& fields : *rows) {
            EnemyInfo row;
            for (const auto& [name, value] : fields) {
                if (name == "Id")
                    row.Id = TableXml::ToInt(name, value);
                else if (name == "type")
                    row.type = TableXml::ToInt(name, value);
                else if (name == "bullet")
                    row.bullet = TableXml::ToInt(name, value);
                else if (name == "att")
                    row.SetAtt(TableXml::ToInt(name, value));
                else if (name == "hpp")
                    row.SetHpp(TableXml::ToInt(name, value));
                else if (name == "move")
                    row.move = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "knockres")
                    row.knockres = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "DropArtifact00")
                    row.DropArtifact00 = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "DropArtifact01")
                    row.DropArtifact01 = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "Die")
                    row.Die = value;
            }
            // Copied out first because the emplace below may move the row's contents away, and the
            // error message still needs the id.
            const int id = row.Id;
            // emplace never overwrites, so a repeated id is reported instead of replacing the
            // earlier row. Rows without an Id all count as 0 and collide here too.
            if (!rows_.emplace(id, std::move(row)).second)
                throw TableError(fmt::format("enemy {} listed twice", id));
        }
    });
}

EnemyTable& EnemyTable::GetInstance() {
    return TableInstance<EnemyTable>::Get();
}

// The reference is to the stored row and is not const, so a change made through it alters what
// later lookups return.
EnemyInfo& EnemyTable::GetEnemyInfo(int id) {
    auto it = rows_.find(id);
    if (it == rows_.end()) throw std::out_of_range(fmt::format("no enemy {}", id));
    return it->second;
}
