#pragma once
// A world that reads the build's packed table resources with the build's keys, every table singleton
// reset around each test, for the tests of the shipped data.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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
