// The shipped weapon, stage, summon and potential tables, read from the build's packed resources, and
// the rules that hold across them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/tables/ShippedTablesFixture.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/StageTable.h"
#include "core/tables/StaticTables.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Config.h"
#include "platform/engine/World.h"

namespace {


// The Id fields of another table's rows, or nothing when that table is not shipped (yet).
std::optional<std::set<int>> IdsOf(const char* resource) {
    auto text = LoadTableText(resource);
    if (!text) return std::nullopt;
    std::set<int> ids;
    for (const auto& row : TableXml::ReadRows(*text))
        for (const auto& [field, value] : row)
            if (field == "Id") ids.insert(TableXml::ToInt(field, value));
    return ids;
}

class ShippedWeaponStageTables : public tz::test::ShippedTables {
  protected:
    void SetUp() override {
        OpenShipped({"Data/WeaponTable", "Data/UpgradeGoldCSV", "Data/StageTable", "Data/StageReward",
                     "Data/WeaponBoxInfo", "Data/WeaponSummon01", "Data/WeaponSummon02", "Data/WeaponSummon03",
                     "Data/PotentialTable", "Data/PotentialGoldCSV"});
    }
};

TEST_F(ShippedWeaponStageTables, Weapons) {
    const WeaponCatalog& c = WeaponCatalog::Instance();
    const int starting[] = {2100, 2110, 2120, 2130, 2140};
    for (int i = 0; i < 5; ++i) {
        const WeaponInfo* w = c.GetWeaponInfo(starting[i]);
        ASSERT_NE(w, nullptr) << starting[i];
        EXPECT_EQ(w->index, i) << starting[i];
    }
    // The summon's starter rule gives 2300 while the weapon of index 9 is not owned.
    ASSERT_NE(c.GetWeaponInfo(2300), nullptr);
    EXPECT_EQ(c.GetWeaponInfo(2300)->index, 9);

    std::set<int> indexes, kinds;
    const auto abilities = IdsOf("Data/AbilityTable");
    for (const auto& [id, w] : c.GetWeapons()) {
        EXPECT_TRUE(indexes.insert(w.index).second) << "index " << w.index << " used twice";
        EXPECT_TRUE(w.index >= 0 && w.index < 50) << id;  // the per-weapon arrays hold 50 slots
        EXPECT_TRUE(w.type >= 0 && w.type <= 10) << id;
        kinds.insert(w.type);
        EXPECT_TRUE(w.bonusType >= 0 && w.bonusType <= 2) << id;
        EXPECT_GT(w.spd, 0.0f) << id;
        EXPECT_GT(w.range, 0.0f) << id;
        EXPECT_GT(w.GetAttack(1), 0) << id;
        EXPECT_GT(w.GetAttack(20), w.GetAttack(1)) << id;
        EXPECT_GT(w.GetBonus(1), 0.0f) << id;
        if (w.ability != 0) {
            // A kind's signature abilities are numbered from 5300 in steps of ten.
            EXPECT_EQ((w.ability - 5300) / 10, w.type) << id;
            if (abilities) {
                EXPECT_TRUE(abilities->count(w.ability)) << "ability " << w.ability << " of " << id;
            }
        }
    }
    EXPECT_EQ(kinds.size(), 11u);
    for (int g = 0; g < 4; ++g) {
        // A summon asks for up to 9 different weapons of a grade.
        EXPECT_GE(c.GetGradeWeaponIds(g)->size(), g < 3 ? 9u : 1u) << g;
        int64_t previous = 0;
        for (int level = 1; level < StaticTables::WeaponMaxLevel.GetValue(); ++level) {
            const int64_t gold = c.GetUpgradeGold(g, level);
            EXPECT_GE(gold, previous) << g << " " << level;
            EXPECT_GT(gold, 0) << g << " " << level;
            if (g > 0) {
                EXPECT_GE(gold, c.GetUpgradeGold(g - 1, level));
            }
            previous = gold;
        }
    }
    // A grade-3 scythe slows enemies in its fog only from 2760 on.
    ASSERT_NE(c.GetWeaponInfo(2760), nullptr);
    EXPECT_EQ(c.GetWeaponInfo(2760)->GetWeaponType(), WeaponType::Scythe);
}

TEST_F(ShippedWeaponStageTables, Stages) {
    StageTable& t = StageTable::GetInstance();
    const int last = StaticTables::LastStage.GetValue();
    ASSERT_EQ(static_cast<int>(t.GetStages().size()), last);
    std::set<int> enemies;
    int prevWaves = 0, prevHp = 0, prevKills = 0, prevGold = 0, prevStone = 0, prevWorld = 0;
    for (int id = 1; id <= last; ++id) {
        SCOPED_TRACE(id);
        const StageRow& s = t.GetStageRow(id);
        EXPECT_GE(s.mobCnt.Length(), s.wave);
        EXPECT_GE(s.rateHp.Length(), s.wave);
        EXPECT_GE(s.rateSpd.Length(), s.wave);
        int mobWeight = 0, bossWeight = 0;
        for (const auto& p : s.mobs) {
            mobWeight += p.second.GetValue();
            EXPECT_TRUE(p.first.GetValue() >= 3000 && p.first.GetValue() < 3100) << p.first.GetValue();
            enemies.insert(p.first.GetValue());
        }
        for (const auto& p : s.boss) {
            bossWeight += p.second.GetValue();
            EXPECT_GE(p.first.GetValue(), 3500);
            enemies.insert(p.first.GetValue());
        }
        EXPECT_EQ(mobWeight, 100);
        EXPECT_EQ(bossWeight, 100);
        // Each stage at least as hard and as rewarding as the one before.
        EXPECT_GE(s.wave, prevWaves);
        EXPECT_GE(s.rateHp.GetAt(0), prevHp);
        EXPECT_GE(s.GetTotalMobCount(), prevKills);
        EXPECT_GE(s.GetGold(), prevGold);
        EXPECT_GE(s.GetStone(), prevStone);
        EXPECT_GE(s.wrd, prevWorld);
        EXPECT_TRUE(s.wrd >= 1 && s.wrd <= 4);
        prevWaves = s.wave, prevHp = s.rateHp.GetAt(0), prevKills = s.GetTotalMobCount();
        prevGold = s.GetGold(), prevStone = s.GetStone(), prevWorld = s.wrd;
    }
    EXPECT_GT(prevGold, 0);
    EXPECT_GT(prevStone, 0);

    // The ids the stages name are the ids listed for the enemy table, and the enemy table has them.
    std::ifstream list(std::string(TZ_TEST_SOURCE_DIR) + "/data/tables/ENEMY_IDS.md");
    ASSERT_TRUE(list);
    std::set<int> listed;
    for (std::string line; std::getline(list, line);)
        if (line.rfind("| 3", 0) == 0) listed.insert(std::stoi(line.substr(2)));
    EXPECT_EQ(enemies, listed);
    if (auto table = IdsOf("Data/EnemyTable")) {
        for (int id : enemies) EXPECT_TRUE(table->count(id)) << "EnemyTable lacks " << id;
    }

    // 40 claimed marks; a reward needs its stage cleared, and the last stage never counts as cleared.
    ASSERT_GT(t.GetStageRewardCount(), 0);
    EXPECT_LE(t.GetStageRewardCount(), 40);
    int prevStage = 0;
    for (int i = 0; i < t.GetStageRewardCount(); ++i) {
        const StageRewardRow& r = t.GetStageReward(i);
        EXPECT_GE(r.GetStage(), prevStage) << i;
        EXPECT_TRUE(r.GetStage() >= 1 && r.GetStage() < last) << i;
        EXPECT_TRUE(r.GetRewardType() >= 1 && r.GetRewardType() <= 6) << i;
        EXPECT_GT(r.GetRewardCount(), 0) << i;
        prevStage = r.GetStage();
    }
}

TEST_F(ShippedWeaponStageTables, Summons) {
    const WeaponSummonTables& t = WeaponSummonTables::GetInstance();
    const LevelRewardTable& box = t.GetBoxTable();
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(box.HasRow(level));
        const ProtectedStatRecord& r = box.GetRow(level);
        EXPECT_GT(r.GetCoin(), 0);
        EXPECT_GT(r.GetBox01(), 0);
        EXPECT_TRUE(r.GetProb() >= 0 && r.GetProb() <= 1000);
        if (level < 10) {
            EXPECT_GT(r.GetExp(), level > 1 ? box.GetRow(level - 1).GetExp() : 0);
        }
        for (int kind = 0; kind < WeaponSummonTables::kBoxKinds; ++kind) {
            ASSERT_TRUE(t.GetSummonTable(kind).HasRow(level)) << kind;
            const ProtectedStatRecord& s = t.GetSummonRow(kind, level);
            EXPECT_GT(s.GetCoin(), 0) << kind;
            EXPECT_TRUE(s.GetProb() >= 0 && s.GetProb() <= 1000) << kind;
            if (kind > 0) {
                EXPECT_GE(s.GetBox02(), t.GetSummonRow(kind - 1, level).GetBox02()) << kind;
            }
        }
    }
    EXPECT_EQ(box.GetRows().size(), 10u);
    // The level rises when the boxes opened reach the row's exp and the count stops at the highest
    // exp, so the level stays at 10 only if level 9 already ends at that highest exp.
    EXPECT_EQ(box.GetRow(9).GetExp(), box.GetMaxExp());
    EXPECT_LE(box.GetRow(10).GetExp(), box.GetMaxExp());
    // The first grade-1 copies come at level 2, where the starter rule turns them into 2300.
    EXPECT_EQ(box.GetRow(1).GetBox02(), 0);
}

TEST_F(ShippedWeaponStageTables, Potentials) {
    const PotentialTable& t = PotentialTable::GetInstance();
    ASSERT_EQ(t.GetPotentials().size(), static_cast<size_t>(PotentialTable::kPotentialCount));
    for (int id = 5500; id < 5500 + PotentialTable::kPotentialCount; ++id) {
        SCOPED_TRACE(id);
        const FormulaHolder& p = t.GetPotentialInfo(id);
        EXPECT_GT(p.GetMaxLevel(), 0);
        EXPECT_GT(p.GetValue(1), 0.0);
        EXPECT_GT(p.GetValue(p.GetMaxLevel()), p.GetValue(1));
    }
    // Every upgrade up to the last has a price, and prices never fall.
    const auto& prices = t.GetPrices();
    ASSERT_GE(static_cast<int>(prices.size()), t.GetTotalMaxLevel());
    for (size_t i = 0; i < prices.size(); ++i) {
        EXPECT_GT(prices[i], 0) << i;
        if (i > 0) {
            EXPECT_GE(prices[i], prices[i - 1]) << i;
        }
    }
}

}  // namespace
