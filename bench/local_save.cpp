// The local save of a well-played account: one save of all 32 counter keys (text form, AES, stored
// setting), and the start-up load of all of them (decrypt, parse, collection bonus, player values).
// Runs on the build's packed tables when they are there (build tz_resources), else on empty tables.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Config.h"
#include "platform/engine/World.h"

namespace {

using PC = PlayerCounters;

// Every array filled, so the texts are as long as they get in play.
void FillAccount() {
    engine::Config::Global().LoadFile(
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "config" / "game.json").string());
    PC::ResetStatics();
    PlayerValues::ResetStatics();
    SaveDataManager::ResetInstance();
    BalanceFormulas::Initialize();
    PC::ApplyNewGameDefaults();
    PC::SetGold(123456789012);
    PC::SetGems(15000);
    PC::SetSummonStones(4321);
    PC::SetStamina(17);
    PC::totalPlayTime = 987654.5;
    PC::SetStageProgress(41);
    PC::lastDailyReset = GameDefine::Define::GetCurrentTime().ToBinary();  // no reset while loading
    PC::attendance.SetAt(0, PC::lastDailyReset);
    PC::attendance.SetAt(1, 120);
    for (int i = 0; i < 50; ++i) {
        PC::weaponLevels.SetAt(i, 1 + i % 20);
        PC::weaponPieces.SetAt(i, 1000 + 37 * i);
    }
    for (auto* array :
         {&PC::stageRewardClaimed, &PC::questProgress, &PC::questClaimed, &PC::missionProgress,
          &PC::missionClaimedSteps, &PC::potentialLevels, &PC::artifactLevels, &PC::artifactCopies})
        for (int i = 0; i < array->Length(); ++i) array->SetAt(i, 1 + (i * 7) % 13);
}

struct Stores {
    engine::World world;
    Stores() {
        world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        FillAccount();
    }
};

void BM_SaveEveryKey(benchmark::State& state) {
    Stores stores;
    SaveDataManager& save = SaveDataManager::GetInstance();
    for (auto _ : state) save.SaveFields(SaveDataManager::kAllKeys);
    state.SetItemsProcessed(state.iterations() * SaveDataManager::kKeyCount);
}
BENCHMARK(BM_SaveEveryKey);

void BM_LoadAllSaveData(benchmark::State& state) {
    Stores stores;
    SaveDataManager::GetInstance().SaveFields(SaveDataManager::kAllKeys);
    SaveDataManager::GetInstance().LoadAllSaveData();  // the tables load once a run, not per load
    for (auto _ : state) {
        SaveDataManager::ResetInstance();
        SaveDataManager::GetInstance().LoadAllSaveData();
    }
    state.SetItemsProcessed(state.iterations() * SaveDataManager::kKeyCount);
}
BENCHMARK(BM_LoadAllSaveData);

}  // namespace
