/*
 * Turns the quest rows into a list in file order plus an index by id, and measures the player's
 * counters against them. The constructor fills both; afterwards the rows only serve as goals,
 * while progress and claimed marks stay in the player data. SlotOf links the two sides, so
 * AddQuestProgress and HasClaimableQuest must address counters through it.
 */
#include "core/tables/DailyQuestTable.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/player/PlayerDataAccess.h"
#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"

namespace {
constexpr std::string_view kPath = "Data/DailyQuestTable";
}

DailyQuestTable::DailyQuestTable() {
    auto rows = LoadTableRows(kPath);
    if (!rows) return;
    ReadNamedTable(kPath, [&] {
        for (const auto& fields : *rows) {
            IntValueRecord row;
            for (const auto& [name, value] : fields) {
                if (name == "Id")
                    row.Id = TableXml::ToInt(name, value);
                else if (name == "count")
                    row.SetCount(TableXml::ToInt(name, value));
                else if (name == "rtype")
                    row.rtype = TableXml::ToInt(name, value);
                else if (name == "rcount")
                    row.SetRewardAmount(TableXml::ToInt(name, value));
            }
            if (byId_.contains(row.Id)) throw TableError(fmt::format("quest {} listed twice", row.Id));
            // Stores the position the row is about to take, so this must run before the push_back;
            // a position also stays valid when the vector reallocates.
            byId_.emplace(row.Id, rows_.size());
            rows_.push_back(std::move(row));
        }
    });
}

DailyQuestTable& DailyQuestTable::GetInstance() {
    return TableInstance<DailyQuestTable>::Get();
}

const IntValueRecord& DailyQuestTable::GetQuest(int id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) throw std::out_of_range(fmt::format("no daily quest {}", id));
    return rows_[it->second];
}

void DailyQuestTable::AddQuestProgress(int id, int amount, bool) {
    PlayerDataAccess& player = PlayerData();
    ProtectedIntArray& progress = player.questProgress();
    progress.AddAt(SlotOf(id), amount);
    // Once slot 19 is set the scan is skipped. Until then one unfinished quest is enough to stop
    // it.
    if (progress.GetAt(19) == 0) {
        bool allDone = true;
        for (const auto& row : rows_) {
            // Quests from 1399 up share slot 19, the very slot being decided here, so they can't
            // be a condition for it.
            if (row.Id > kAllDoneQuest - 1) continue;
            if (progress.GetAt(SlotOf(row.Id)) < row.GetCount()) {
                allDone = false;
                break;
            }
        }
        if (allDone) progress.SetAt(19, 1);
    }
    player.SaveField("F2");
}

bool DailyQuestTable::HasClaimableQuest() const {
    PlayerDataAccess& player = PlayerData();
    if (player.GetStageProgress() < 5) return false;
    for (const auto& row : rows_) {
        int slot = SlotOf(row.Id);
        // A claimed quest is passed over even with its goal reached; quest 1303, for example, is
        // looked up in slot 3 of both arrays.
        if (player.questClaimed().GetAt(slot) != 0) continue;
        if (player.questProgress().GetAt(slot) >= row.GetCount()) return true;
    }
    return false;
}
