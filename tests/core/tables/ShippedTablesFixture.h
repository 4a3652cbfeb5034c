#pragma once
// A world that reads the build's packed table resources with the build's keys, every table singleton
// reset around each test, for the tests of the shipped data.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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

namespace tz::test {

inline void ResetEveryTable() {
    []<class... T>() { (TableInstance<T>::Reset(), ...); }
        .template operator()<DailyQuestTable, MissionBook, GroupTable, AbilityTable, ArtifactTable, EnemyTable,
                             PurchaseTable, StageTable, WeaponCatalog, WeaponSummonTables, PotentialTable>();
}

class ShippedTables : public ::testing::Test {
  protected:
    // Points the world at the packed resources and checks that each named table was packed.
    void OpenShipped(std::initializer_list<const char*> resources) {
        ASSERT_TRUE(engine::Config::Global().LoadFile(std::string(TZ_TEST_SOURCE_DIR) + "/config/game.json"));
        world.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        ResetEveryTable();
        for (const char* r : resources)
            ASSERT_TRUE(world.GetResources().Exists(r)) << r << " is not packed; build tz_resources";
    }
    void TearDown() override { ResetEveryTable(); }
    engine::World world;
};

}  // namespace tz::test
