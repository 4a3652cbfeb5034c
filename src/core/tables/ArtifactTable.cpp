/*
 * Loads the artifact rows and feeds each row's probability into a weighted table as it goes, so a
 * draw returns an id that the look-ups here can resolve. The value methods combine a row's curves
 * with the player's level, found through the row's index, not its id. Player levels and copies are
 * read afresh on each call, so nothing here needs refreshing after an upgrade.
 */
#include "core/tables/ArtifactTable.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "core/player/PlayerDataAccess.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"

namespace {
constexpr std::string_view kPath = "Data/ArtifactTable";
// Enough pieces for one artifact summon.
constexpr int kSummonPieces = 30;
}  // namespace

double ArtifactRow::Curve(const std::vector<double>& q, int level) {
    // The level test makes an artifact that is not owned worth nothing, even when the constant
    // term is not zero. For coefficients 1, 2, 3 and level 2 the result is 4 + 4 + 3 = 11; at
    // level 0 it is 0, not 3.
    if (level <= 0 || q.size() < 3) return 0.0;
    const double l = level;
    return q[0] * l * l + q[1] * l + q[2];
}

bool ArtifactRow::IsMaxLevel() const {
    return PlayerData().artifactLevels().GetAt(index) >= GetMaxLevel();
}

int ArtifactTable::PiecesNeeded(int level) {
    return BalanceFormulas::GetArtifactPiecesNeeded(level);
}

ArtifactTable::ArtifactTable() {
    auto rows = LoadTableRows(kPath);
    if (!rows) return;
    ReadNamedTable(kPath, [&] {
        for (const auto& fields : *rows) {
            ArtifactRow row;
            for (const auto& [name, value] : fields) {
                if (name == "Id")
                    row.Id = TableXml::ToInt(name, value);
                else if (name == "index")
                    row.index = TableXml::ToInt(name, value);
                else if (name == "type1")
                    row.type1 = TableXml::ToInt(name, value);
                else if (name == "type2")
                    row.type2 = TableXml::ToInt(name, value);
                else if (name == "maxLv")
                    row.SetMaxLevel(TableXml::ToInt(name, value));
                else if (name == "rare")
                    row.SetRare(TableXml::ToInt(name, value));
                else if (name == "probability")
                    row.probability = ParseUtil::GetFloat(std::string_view(value));
                else if (name == "point1")
                    row.point1 = ParseUtil::ParseDoubleList(value, ',');
                else if (name == "point2")
                    row.point2 = ParseUtil::ParseDoubleList(value, ',');
            }
            // Checked before the weight is added, because a second entry for the same id would
            // otherwise change its chance of being drawn.
            if (byId_.contains(row.Id)) throw TableError(fmt::format("artifact {} listed twice", row.Id));
            weights_.WeightedAdd(row.Id, row.probability);  // a weight of 0 or less is refused: never drawn
            byId_.emplace(row.Id, rows_.size());
            rows_.push_back(std::move(row));
        }
    });
}

ArtifactTable& ArtifactTable::GetInstance() {
    return TableInstance<ArtifactTable>::Get();
}

const ArtifactRow* ArtifactTable::GetRow(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &rows_[it->second];
}

// The throwing counterpart of GetRow, for callers that have no sensible value to return for an
// unknown id. The reference points into rows_, which is filled only in the constructor.
const ArtifactRow& ArtifactTable::RowOf(int id) const {
    const ArtifactRow* row = GetRow(id);
    if (!row) throw std::out_of_range(fmt::format("no artifact {}", id));
    return *row;
}

int ArtifactTable::PickArtifactId() {
    return weights_.WeightedPick(100.0f);
}

double ArtifactTable::GetValue1(int id) const {
    const ArtifactRow& row = RowOf(id);
    return row.GetValue1(PlayerData().artifactLevels().GetAt(row.index));
}

double ArtifactTable::GetValue2(int id) const {
    const ArtifactRow& row = RowOf(id);
    return row.GetValue2(PlayerData().artifactLevels().GetAt(row.index));
}

// The first match in table order wins, so an upgrade on an early row hides a new artifact further
// down. The result is a row's index, which is the slot in the player's arrays, not its id.
int ArtifactTable::FindUpgradable() const {
    PlayerDataAccess& player = PlayerData();
    for (const auto& row : rows_) {
        const int level = player.artifactLevels().GetAt(row.index);
        const int copies = player.artifactCopies().GetAt(row.index);
        // Obtaining an artifact takes a single copy, whatever the piece table says for level 0.
        if (level == 0 && copies > 0) return row.index;
        // The cost is looked up by the current level, so an artifact at level 4 needs
        // PiecesNeeded(4) copies to reach level 5. At the level cap, spare copies no longer count.
        if (level < row.GetMaxLevel() && copies >= PiecesNeeded(level)) return row.index;
    }
    // Reached only when no row qualifies. The 100 is a signal for a possible summon and must not
    // be used as an array slot, so artifact indexes have to stay clear of it.
    return player.GetArtifactPieces() >= kSummonPieces ? 100 : -1;
}
