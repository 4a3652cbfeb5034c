/*
 * Loads the event lists of each wave and turns them into concrete kill counts for one stage.
 * GetRow picks the row by wave, then BuildSpawns picks the list by stage through EventListIndex
 * and scales it by the enemy count passed in. The order of the event fields in the resource
 * therefore decides which stages a list serves.
 */
#include "core/tables/GroupTable.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"

namespace {
constexpr std::string_view kPath = "Data/MobsEvt";

// Accepts the bare name or a two-digit suffix from 01 to 12; "mobsEvt1", "mobsEvt00" and
// "mobsEvt13" are ignored.
bool IsEventField(const std::string& name) {
    if (name == "mobsEvt") return true;
    if (name.size() != 9 || name.compare(0, 7, "mobsEvt") != 0) return false;
    int n = (name[7] - '0') * 10 + (name[8] - '0');
    return name[7] >= '0' && name[7] <= '9' && name[8] >= '0' && name[8] <= '9' && n >= 1 && n <= 12;
}
}  // namespace

void GroupTableRow::BuildSpawns(int stage, std::vector<IntTriple>& list, int count) const {
    // Cleared before the early return, so a wave without events also leaves no rushes from an
    // earlier call.
    list.clear();
    if (group <= 0) return;
    const int index = GroupTable::EventListIndex(stage);
    if (index >= static_cast<int>(events.size()))
        throw TableError(
            fmt::format("{}: wave {} has no event list {} for stage {}", kPath, wave, index, stage));
    // Integer division rounds the threshold down: 25 percent of 50 enemies gives 1250 / 100 = 12
    // kills.
    for (const auto& e : events[static_cast<size_t>(index)])
        list.push_back({count * e.first.GetValue() / 100, e.second.GetValue(), e.third.GetValue()});
}

GroupTable::GroupTable() {
    auto rows = LoadTableRows(kPath);
    if (!rows) return;
    ReadNamedTable(kPath, [&] {
        for (const auto& fields : *rows) {
            GroupTableRow row;
            for (const auto& [name, value] : fields) {
                if (name == "wave") {
                    row.wave = TableXml::ToInt(name, value);
                } else if (name == "group") {
                    row.group = TableXml::ToInt(name, value);
                } else if (IsEventField(name)) {
                    // The suffix is not used as an index; each matching field simply appends the
                    // next list.
                    auto& list = row.events.emplace_back();
                    ParseUtil::ParseTriples(value, '_', list);
                }
            }
            const int wave = row.wave;
            if (!rows_.emplace(wave, std::move(row)).second)
                throw TableError(fmt::format("wave {} listed twice", wave));
        }
    });
}

GroupTable& GroupTable::GetInstance() {
    return TableInstance<GroupTable>::Get();
}

const GroupTableRow& GroupTable::GetRow(int wave) const {
    auto it = rows_.find(wave);
    if (it == rows_.end()) it = rows_.find(1);
    if (it == rows_.end())
        throw std::out_of_range(fmt::format("Data/MobsEvt has neither wave {} nor wave 1", wave));
    return it->second;
}

int GroupTable::EventListIndex(int stage) {
    if (stage < 6) return 0;
    if (stage <= 10) return 1;
    // Subtracting 1 keeps the last stage of a band in it: 11 gives 10 / 10 + 1 = 2, 20 gives 19 /
    // 10 + 1 = 2, and 21 gives 3.
    if (stage <= 120) return (stage - 1) / 10 + 1;
    return 0;
}
