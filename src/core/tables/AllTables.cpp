/*
 * Touches each table's accessor in turn so that loading errors surface together at start-up. The
 * first exception ends the run, and its message becomes the result; tables later in the list are
 * then not requested.
 */
#include "core/tables/AllTables.h"

#include <exception>

#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/GroupTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/PurchaseTable.h"
#include "core/tables/StageTable.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"

std::string LoadAllTables() {
    try {
        StageTable::GetInstance();
        EnemyTable::GetInstance();
        GroupTable::GetInstance();
        WeaponCatalog::Instance();
        WeaponSummonTables::GetInstance();
        AbilityTable::GetInstance();
        ArtifactTable::GetInstance();
        PotentialTable::GetInstance();
        DailyQuestTable::GetInstance();
        MissionBook::GetInstance();
        PurchaseTable::GetInstance();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Empty text means success, so callers test the result for emptiness.
    return {};
}
