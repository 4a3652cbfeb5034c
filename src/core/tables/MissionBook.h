#pragma once
// The fifteen missions ("Data/MissionTableCSV"): each counts one kind of event and names, step by
// step, the running totals that pay gems. The one place where game events advance missions;
// progress and claimed steps live in the player counters.
#include <cstdint>
#include <map>
#include <vector>

#include "core/tables/SmallRecords.h"

class MissionBook {
  public:
    static constexpr int kFirstMission = 1600;
    static constexpr int kMissionCount = 15;

    // Starts with an empty step list for every mission, then loads; a missing resource leaves them
    // empty. Throws TableError on a bad resource or a cell that is not an integer.
    MissionBook();
    static MissionBook& GetInstance();

    // 1600 to 1614 in order.
    const std::vector<int>& missionIds() const { return missionIds_; }
    // (goal, reward). Throws std::out_of_range for an unknown id or a step outside the list.
    const ValuePair& GetMissionStep(int id, int step) const;
    // Throws std::out_of_range for an unknown id.
    int GetMissionStepCount(int id) const;

    // Adds to the mission's progress; with save, "F4" is written at once. Unknown ids do nothing.
    void AddMissionProgress(int id, int amount, bool save);
    // Raises the progress to at least value; with save, "F4" is queued for 1 second. Unknown ids do
    // nothing.
    void RaiseMissionProgress(int id, int value, bool save);
    // Some mission has reached an unclaimed step (never before stage 5).
    bool HasClaimableMission() const;

    static bool IsMissionId(int id) { return id >= kFirstMission && id < kFirstMission + kMissionCount; }

  private:
    const std::vector<ValuePair>& StepsOf(int id) const;

    std::vector<int> missionIds_;
    std::map<int, std::vector<ValuePair>> steps_;
};
