/*
 * Loads the goal and reward steps of the missions and applies game events to the player's
 * progress. The constructor reads a grid in which each mission owns a pair of columns. Progress
 * and claimed steps are held by PlayerData(), in slots numbered from kFirstMission, so mission
 * 1603 uses slot 3. HasClaimableMission joins both sides by comparing that progress with the goal
 * of the next unclaimed step.
 */
#include "core/tables/MissionBook.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/player/PlayerDataAccess.h"
#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"

namespace {
constexpr std::string_view kPath = "Data/MissionTableCSV";
}

MissionBook::MissionBook() {
    // Each known id gets its list before loading, so StepsOf and the at() in HasClaimableMission
    // find it even when the resource is missing.
    for (int i = 0; i < kMissionCount; ++i) {
        missionIds_.push_back(kFirstMission + i);
        steps_[kFirstMission + i];
    }
    std::optional<std::string> text;
    ReadNamedTable(kPath, [&] { text = LoadTableText(kPath); });
    if (!text) return;
    ReadNamedTable(kPath, [&] {
        CsvGrid grid = TextTableHolder::ParseCsvGrid(*text);
        // Every mission owns two columns; a narrower file is not a mission table. The grid has one
        // column more than the widest line.
        const int columns = grid.Columns() - 1;
        // 15 missions need 30 columns.
        if (columns < 2 * kMissionCount)
            throw TableError(
                fmt::format("the file is {} columns wide, {} needed", columns, 2 * kMissionCount));
        for (int i = 0; i < kMissionCount; ++i) {
            auto& steps = steps_[kFirstMission + i];
            for (int line = TextTableHolder::FirstDataLine(); line <= TextTableHolder::LastDataLine(grid);
                 ++line) {
                // Columns 2i and 2i + 1 belong to mission i: 1602 reads columns 4 and 5.
                const std::string* goal = grid.At(2 * i, line);
                const std::string* reward = grid.At(2 * i + 1, line);
                // The first blank or absent cell ends this mission's list, so missions may differ
                // in length and lines below a gap are not read.
                if (!goal || !reward || goal->empty() || reward->empty()) break;
                const int id = kFirstMission + i;
                steps.emplace_back(
                    TableXml::ToInt(fmt::format("goal of mission {} on line {}", id, line + 1), *goal),
                    TableXml::ToInt(fmt::format("reward of mission {} on line {}", id, line + 1), *reward));
            }
        }
    });
}

MissionBook& MissionBook::GetInstance() {
    return TableInstance<MissionBook>::Get();
}

const std::vector<ValuePair>& MissionBook::StepsOf(int id) const {
    auto it = steps_.find(id);
    if (it == steps_.end()) throw std::out_of_range(fmt::format("no mission {}", id));
    return it->second;
}

const ValuePair& MissionBook::GetMissionStep(int id, int step) const {
    const auto& steps = StepsOf(id);
    if (step < 0 || step >= static_cast<int>(steps.size()))
        throw std::out_of_range(fmt::format("mission {} has no step {}", id, step));
    return steps[static_cast<size_t>(step)];
}

int MissionBook::GetMissionStepCount(int id) const {
    return static_cast<int>(StepsOf(id).size());
}

void MissionBook::AddMissionProgress(int id, int amount, bool save) {
    if (!IsMissionId(id)) return;
    PlayerDataAccess& player = PlayerData();
    player.missionProgress().AddAt(id - kFirstMission, amount);
    if (save) player.SaveField("F4");
}

void MissionBook::RaiseMissionProgress(int id, int value, bool save) {
    if (!IsMissionId(id)) return;
    PlayerDataAccess& player = PlayerData();
    ProtectedIntArray& progress = player.missionProgress();
    // Progress never drops here: with 7 stored, a value of 5 changes nothing, yet the save below
    // is still queued when asked for.
    if (progress.GetAt(id - kFirstMission) < value) progress.SetAt(id - kFirstMission, value);
    if (save) player.QueueSave("F4", 1.0f);
}

bool MissionBook::HasClaimableMission() const {
    PlayerDataAccess& player = PlayerData();
    if (player.GetStageProgress() < 5) return false;
    for (int id : missionIds_) {
        const auto& steps = steps_.at(id);
        int slot = id - kFirstMission;
        // The claimed number doubles as the index of the next step to pay. With goals 10 and 30
        // and 1 claimed, progress must reach 30; with 2 claimed the list is used up and the
        // mission is skipped.
        int claimed = player.missionClaimedSteps().GetAt(slot);
        if (claimed < 0 || claimed >= static_cast<int>(steps.size())) continue;
        if (player.missionProgress().GetAt(slot) >= steps[static_cast<size_t>(claimed)].first.GetValue())
            return true;
    }
    return false;
}
