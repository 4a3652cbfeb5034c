#pragma once
// The load step shared by the keyed tables of quests, missions, waves, abilities, artifacts, enemies
// and purchases: read the resource once, and name the table in every failure.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/TableText.h"

// Runs `read` and rethrows a TableError from it with the table's resource path in front.
template <class F>
void ReadNamedTable(std::string_view path, F&& read) {
    try {
        read();
    } catch (const TableError& e) {
        std::string what = e.what();
        if (what.rfind(path, 0) == 0) throw;  // already named (a resource that does not decrypt)
        throw TableError(std::string(path) + ": " + what);
    }
}

// The Table1 rows of an XML table resource; nullopt when the resource does not exist.
inline std::optional<std::vector<TableXmlRow>> LoadTableRows(std::string_view path) {
    std::optional<std::vector<TableXmlRow>> rows;
    ReadNamedTable(path, [&] {
        if (auto text = LoadTableText(path)) rows = TableXml::ReadRows(*text);
    });
    return rows;
}
