#pragma once
// Reading typed cells of a CSV table grid for the table loaders.
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/tables/TableText.h"
#include "platform/engine/TextFormat.h"

// The unsigned decimal integer in cell [column, line]. Throws TableError naming the table, line and
// column when the cell is absent (a line with too few columns) or not an unsigned integer.
inline int64_t ReadUnsignedCell(const CsvGrid& grid, int column, int line, std::string_view table) {
    const std::string* cell = grid.At(column, line);
    if (!cell) throw TableError(fmt::format("{}: line {} has no column {}", table, line + 1, column));
    auto value = engine::ParseInt64(*cell);
    if (!value || *value < 0 || cell->find('-') != std::string::npos)
        throw TableError(fmt::format("{}: line {} column {} is not an unsigned integer: \"{}\"", table,
                                     line + 1, column, *cell));
    return *value;
}
