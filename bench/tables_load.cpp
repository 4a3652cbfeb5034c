// Loading and parsing every balance table from the packed resources of the build.
#include <benchmark/benchmark.h>

#include "core/AbilityTable.h"
#include "core/ArtifactTable.h"
#include "core/DailyQuestTable.h"
#include "core/EnemyTable.h"
#include "core/GroupTable.h"
#include "core/MissionBook.h"
#include "core/PotentialTable.h"
#include "core/PurchaseTable.h"
#include "core/StageTable.h"
#include "core/TableText.h"
#include "core/WeaponCatalog.h"
#include "core/WeaponSummonTables.h"
#include "platform/engine/Config.h"
#include "platform/engine/World.h"

namespace {

template <class... T>
void ResetAll() {
    (TableInstance<T>::Reset(), ...);
}

void BM_LoadEveryTable(benchmark::State& state) {
    engine::World world;
    world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
    if (!engine::Config::Global().LoadFile(TZ_CONFIG_FILE)) {
        state.SkipWithError("config/game.json not found");
        return;
    }
    for (auto _ : state) {
        ResetAll<WeaponCatalog, StageTable, WeaponSummonTables, PotentialTable, DailyQuestTable, MissionBook,
                 GroupTable, AbilityTable, ArtifactTable, EnemyTable, PurchaseTable>();
        benchmark::DoNotOptimize(&WeaponCatalog::Instance());
        benchmark::DoNotOptimize(&StageTable::GetInstance());
        benchmark::DoNotOptimize(&WeaponSummonTables::GetInstance());
        benchmark::DoNotOptimize(&PotentialTable::GetInstance());
        benchmark::DoNotOptimize(&DailyQuestTable::GetInstance());
        benchmark::DoNotOptimize(&MissionBook::GetInstance());
        benchmark::DoNotOptimize(&GroupTable::GetInstance());
        benchmark::DoNotOptimize(&AbilityTable::GetInstance());
        benchmark::DoNotOptimize(&ArtifactTable::GetInstance());
        benchmark::DoNotOptimize(&EnemyTable::GetInstance());
        benchmark::DoNotOptimize(&PurchaseTable::GetInstance());
    }
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMillisecond);

}  // namespace
