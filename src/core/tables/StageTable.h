#pragma once
// Every stage ("Data/StageTable": waves, enemies per wave, enemy kinds with weights, per-wave health
// and speed rates, clear rewards, world) and the stage-progress rewards ("Data/StageReward").
// Stages the battle could not run are refused when the table loads.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/player/ProtectedValues.h"
#include "core/tables/SmallRecords.h"
#include "core/tables/WeightedRandomTable.h"

// One stage. Per-wave arrays are indexed wave - 1; a position past the end reads 0.
class StageRow {
  public:
    int32_t Id = 0;
    int32_t wave = 0;  // number of waves
    // World: landscape "Prefabs/02 Landscape/" + wrd, lobby picture and chapter name by the same number.
    int32_t wrd = 0;
    ProtectedIntArray mobCnt{0};   // enemies to kill per wave
    ProtectedIntArray rateHp{0};   // health rate per wave
    ProtectedIntArray rateSpd{0};  // speed rate per wave
    std::vector<ValuePair> mobs;   // (enemy id, weight) of the ordinary enemies
    std::vector<ValuePair> boss;   // (enemy id, weight) of the bosses
    ProtectedInt stone;
    ProtectedInt gold;

    int GetTotalMobCount() const;
    // A draw out of 100 over `mobs`; the draw table is filled from the list on first use only, so
    // pairs added later never take part. 0 when the draw falls past the weights.
    int32_t PickMob();
    // The same over `boss`.
    int32_t PickBoss();
    int32_t GetStone() const { return stone.GetValue(); }
    void SetStone(int32_t value) { stone.SetValue(value); }
    int32_t GetGold() const { return gold.GetValue(); }
    void SetGold(int32_t value) { gold.SetValue(value); }

  private:
    WeightedRandomTable mobDraw_;
    WeightedRandomTable bossDraw_;
};

// One stage-progress reward. Kinds: 1 to 3 copies of a random base weapon of that grade, 4 stamina,
// 5 gems, 6 summon stones. Open to claim once the stage reached is above `stage`.
class StageRewardRow {
  public:
    int32_t Id = 0;  // not used for look-up; rows are addressed by position
    ProtectedInt stage;
    ProtectedInt rtype;
    ProtectedInt rcount;

    int32_t GetStage() const { return stage.GetValue(); }
    void SetStage(int32_t value) { stage.SetValue(value); }
    int32_t GetRewardType() const { return rtype.GetValue(); }
    void SetRewardType(int32_t value) { rtype.SetValue(value); }
    int32_t GetRewardCount() const { return rcount.GetValue(); }
    void SetRewardCount(int32_t value) { rcount.SetValue(value); }
};

class StageTable {
  public:
    // The battle's per-wave pacing tables (spawn counts, time limits) cover this many waves.
    static constexpr int kMaxWaves = 20;

    // Loads the stage table, then the reward table; a missing resource leaves that part empty.
    // Throws TableError on a resource that cannot be read, a malformed integer, a duplicate stage id,
    // or a stage the battle cannot run (no waves, more than kMaxWaves, a wave without enemies to
    // kill, no ordinary enemy to draw), naming the stage.
    StageTable();
    static StageTable& GetInstance();

    // Throws std::out_of_range for an id the table lacks.
    StageRow& GetStageRow(int32_t stageId);
    // The reward row at a position in file order; throws std::out_of_range outside 0 to count - 1.
    const StageRewardRow& GetStageReward(int position) const;
    int GetStageRewardCount() const { return static_cast<int>(rewards_.size()); }
    const std::map<int32_t, StageRow>& GetStages() const { return stages_; }
    // Why a battle of the stage cannot start (its row, or the row of an enemy kind it draws, is
    // missing); empty when it can.
    std::string WhyBattleCannotStart(int32_t stageId) const;

  private:
    void LoadStages();
    void LoadRewards();

    std::map<int32_t, StageRow> stages_;
    std::vector<StageRewardRow> rewards_;
};
