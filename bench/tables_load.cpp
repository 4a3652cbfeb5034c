// Loading and parsing every balance table from the packed resources of the build.
#include <benchmark/benchmark.h>

#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/GroupTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/PurchaseTable.h"
#include "core/tables/StageTable.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Config.h"
#include "platform/engine/World.h"

namespace {

// Times cold loads: every pass drops the eleven table singletons with one fold over
// TableInstance<T>::Reset, then asks for each again, so the accessors have to build the tables
// anew. The resource root and the global config are set once, before the timed loop.
template <class... T>
void ResetAll() {
    (TableInstance<T>::Reset(), ...);
}

void BM_LoadEveryTable(benchmark::State& state) {
    engine::World world;
    world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // what keeps the loop from being reached.
    if (!engine::Config::Global().LoadFile(TZ_CONFIG_FILE)) {
        state.SkipWithError("config/game.json not found");
        return;
    }
    for (auto _ : state) {
        // Keep this list in step with the accessor calls below: a table left out here would stay
        // loaded after the first pass, and later passes would time only its lookup.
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
