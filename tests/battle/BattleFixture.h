#pragma once
// A fresh game for each battle test: the main road's fresh statics, settings and packed resources, every
// table read afresh, the battle scene registered, and helpers to run a seeded stage headless.
#include <gtest/gtest.h>

#include "battle/BattleLink.h"
#include "battle/BattleRunner.h"
#include "battle/BattleScene.h"
#include "battle/GEnemy.h"
#include "battle/GamePlay.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/GroupTable.h"
#include "core/tables/StageTable.h"
#include "frame/MainRoadFixture.h"

namespace tz::test {

class BattleFixture : public MainRoadFixture {
  protected:
    void SetUp() override {
        MainRoadFixture::SetUp();
        ResetBattleTables();
        RegisterBattleScene(World());
    }
    void TearDown() override {
        BattleLink::Install(nullptr);
        GamePlay::frameTrace = nullptr;
        MainRoadFixture::TearDown();
        ResetBattleTables();
    }
    static void ResetBattleTables() {
        TableInstance<EnemyTable>::Reset();
        TableInstance<GroupTable>::Reset();
        TableInstance<AbilityTable>::Reset();
    }
    // Stage 1 cut to `waves` waves of `count` enemies each.
    static StageRow& ShortStage(int waves, int count) {
        StageRow& row = StageTable::GetInstance().GetStageRow(1);
        row.wave = waves;
        row.mobCnt = ProtectedIntArray(waves);
        row.rateHp = ProtectedIntArray(waves);
        row.rateSpd = ProtectedIntArray(waves);
        for (int w = 0; w < waves; ++w) row.mobCnt.SetAt(w, count);
        return row;
    }
    BattleRunResult Run(const BattleRunConfig& config) { return RunBattle(World(), config); }

    // The battle scene in a wave that spawns nothing by itself: the test places the enemies.
    GamePlay* EnterQuietBattle() {
        if (!World().LoadSceneNow("GamePlay")) return nullptr;
        if (!H().StepUntil([] { return GamePlay::get() && GamePlay::get()->stageData; }, 120)) return nullptr;
        GamePlay* play = GamePlay::get();
        play->SetBattleWeapons({});
        play->SetGameState(GameState::Battle);
        play->isStageEnded = true;
        H().Step();
        return play;
    }
    // An enemy of `kind` from its pool at `position`, set up as the controller would.
    GEnemy* SpawnEnemy(int kind, engine::Vec3 position, int hpRate = 0) {
        GamePlay* play = GamePlay::get();
        engine::Node* n =
            play->CreateObjectOfPool("Prefabs/03 Enemies/m" + std::to_string(kind), play->GetNode());
        if (!n) return nullptr;
        n->SetParent(play->GetNode(), false);
        n->SetLocalScale({1, 1, 1});
        n->SetLocalPosition(position);
        auto* enemy = n->GetComponent<GEnemy>();
        enemy->Initialize(play->nextEnemyIdnr++, hpRate, 0, false);
        play->enemies.push_back(enemy);
        return enemy;
    }
    // A new run of the game in this process on the same settings.
    void Fresh() {
        Restart();
        World().GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        ResetMainRoad();
        ResetBattleTables();
        RegisterMainRoadScenes(World());
        RegisterBattleScene(World());
    }
};

// Frames of the records of one kind.
inline std::vector<uint32_t> FramesOf(const std::vector<BattleLogRecord>& log, BattleEvent kind) {
    std::vector<uint32_t> frames;
    for (const BattleLogRecord& r : log)
        if (r.kind == kind) frames.push_back(r.frame);
    return frames;
}

}  // namespace tz::test
