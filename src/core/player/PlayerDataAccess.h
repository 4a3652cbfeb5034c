#pragma once
// The player counters and save calls that the balance tables read and change: daily quest and
// mission progress, artifact levels and copies, the stage reached, the mailbox and the game clock.
// The player stores install their access at set-up (SetPlayerDataAccess); until one is installed
// the tables work on a built-in LocalPlayerData with new-player values, so they never lack a place
// to count. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tables/MailboxData.h"
#include "core/player/ProtectedValues.h"

class PlayerDataAccess {
  public:
    virtual ~PlayerDataAccess() = default;

    // Daily quest progress and claimed marks by quest slot ("F2", "F3"; 20 slots).
    virtual ProtectedIntArray& questProgress() = 0;
    virtual ProtectedIntArray& questClaimed() = 0;
    // Mission progress and claimed steps by mission id - 1600 ("F4", "F5"; 20 slots).
    virtual ProtectedIntArray& missionProgress() = 0;
    virtual ProtectedIntArray& missionClaimedSteps() = 0;
    // Artifact levels and copies by artifact index ("F9", "G0"; 30 slots).
    virtual ProtectedIntArray& artifactLevels() = 0;
    virtual ProtectedIntArray& artifactCopies() = 0;
    virtual int32_t GetStageProgress() const = 0;
    virtual int32_t GetArtifactPieces() const = 0;
    virtual Mailbox& mailbox() = 0;

    // Writes the counter saved under key now, or after the given seconds.
    virtual void SaveField(std::string_view key) = 0;
    virtual void QueueSave(std::string_view key, float seconds) = 0;
    // The game clock as a packed moment.
    virtual int64_t GetCurrentTime() const = 0;
};

// Holds its own counters and records the saves asked for instead of writing them. The clock is the
// device clock in UTC (engine::Clock(), which tests can replace).
class LocalPlayerData : public PlayerDataAccess {
  public:
    ProtectedIntArray quests{20};
    ProtectedIntArray questsClaimed{20};
    ProtectedIntArray missions{20};
    ProtectedIntArray missionSteps{20};
    ProtectedIntArray levels{30};
    ProtectedIntArray copies{30};
    int32_t stageProgress = 1;
    int32_t artifactPieces = 0;
    Mailbox mails;
    std::vector<std::string> savedKeys;
    std::vector<std::pair<std::string, float>> queuedSaves;

    ProtectedIntArray& questProgress() override { return quests; }
    ProtectedIntArray& questClaimed() override { return questsClaimed; }
    ProtectedIntArray& missionProgress() override { return missions; }
    ProtectedIntArray& missionClaimedSteps() override { return missionSteps; }
    ProtectedIntArray& artifactLevels() override { return levels; }
    ProtectedIntArray& artifactCopies() override { return copies; }
    int32_t GetStageProgress() const override { return stageProgress; }
    int32_t GetArtifactPieces() const override { return artifactPieces; }
    Mailbox& mailbox() override { return mails; }
    void SaveField(std::string_view key) override { savedKeys.emplace_back(key); }
    void QueueSave(std::string_view key, float seconds) override { queuedSaves.emplace_back(key, seconds); }
    int64_t GetCurrentTime() const override;
};

// The installed access, or the built-in LocalPlayerData.
PlayerDataAccess& PlayerData();
// The caller keeps ownership; nullptr returns to the built-in one.
void SetPlayerDataAccess(PlayerDataAccess* access);
