// The shipped quest, mission, wave event, ability, artifact, enemy and purchase tables, read from the
// build's packed resources, and the rules that hold across them and the other tables; and no text or
// clip named twice in its list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/GroupTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/PurchaseTable.h"
#include "core/tables/ShippedTablesFixture.h"
#include "core/tables/StageTable.h"
#include "core/tables/StaticTables.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Config.h"
#include "platform/engine/World.h"

namespace {

// The enemy ids the stage table names, as data/tables/ENEMY_IDS.md lists them ("| 3000 | ...").
std::set<int> ListedEnemyIds() {
    std::ifstream in(std::string(TZ_TEST_SOURCE_DIR) + "/data/tables/ENEMY_IDS.md");
    std::set<int> ids;
    std::string line;
    const std::regex row(R"(^\|\s*(\d+)\s*\|)");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, row)) ids.insert(std::stoi(m[1]));
    return ids;
}

// The keys that stand more than once in a "key<TAB>value" file: the loaders keep the last one
// silently, so a second definition would change a text or a clip without a word.
std::set<std::string> KeysDefinedTwice(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::set<std::string> seen, twice;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string key = line.substr(0, line.find('\t'));
        if (!seen.insert(key).second) twice.insert(key);
    }
    return twice;
}

class ShippedContent : public tz::test::ShippedTables {
  protected:
    void SetUp() override {
        OpenShipped({"Data/DailyQuestTable", "Data/MissionTableCSV", "Data/MobsEvt", "Data/AbilityTable",
                     "Data/ArtifactTable", "Data/EnemyTable", "Data/PurchaseTable", "Data/StageTable",
                     "Data/WeaponTable", "Data/PotentialTable"});
    }
};

TEST_F(ShippedContent, ArtifactsCoverTheFormulasAndTheirDropsAddUpTo100) {
    const ArtifactTable& table = ArtifactTable::GetInstance();
    std::set<int> wanted;
    for (int id = 5600; id <= 5605; ++id) wanted.insert(id);
    for (int id = 5700; id <= 5710; ++id) wanted.insert(id);
    for (int id = 5800; id <= 5805; ++id) wanted.insert(id);
    for (int id : wanted) EXPECT_NE(table.GetRow(id), nullptr) << id;

    double total = 0;
    std::set<int> indexes;
    for (const ArtifactRow& row : table.Rows()) {
        total += row.probability;
        EXPECT_GT(row.probability, 0.0f) << row.Id;
        EXPECT_TRUE(indexes.insert(row.index).second) << "index " << row.index << " twice";
        EXPECT_TRUE(row.index >= 0 && row.index < 30) << row.Id;  // the player's artifact arrays hold 30
        EXPECT_TRUE(row.GetRare() >= 1 && row.GetRare() <= 3) << row.Id;  // drops are named 1091 to 1093
        EXPECT_TRUE(row.GetMaxLevel() >= 1 && row.GetMaxLevel() <= 20) << row.Id;  // pieces are listed to 20
        EXPECT_EQ(row.point1.size(), 3u) << row.Id;
        EXPECT_EQ(row.point2.size(), 3u) << row.Id;
        EXPECT_GT(row.GetValue1(1), 0.0) << row.Id;
        EXPECT_GT(row.GetValue1(row.GetMaxLevel()), row.GetValue1(1)) << row.Id;
        // The grade-3 artifacts describe two values; their second curve must give one.
        if (row.GetRare() == 3) {
            EXPECT_GT(row.GetValue2(1), 0.0) << row.Id;
        }
    }
    EXPECT_NEAR(total, 100.0, 1e-3);
    // The first single summon guarantees 5600 through the artifact of index 0.
    EXPECT_EQ(table.GetRow(5600)->index, 0);
}

TEST_F(ShippedContent, AbilitiesCoverTheFormulasTheBattleAndEveryWeapon) {
    const AbilityTable& table = AbilityTable::GetInstance();
    for (int id = 5000; id <= 5019; ++id) EXPECT_NO_THROW(table.GetRow(id)) << id;
    for (int kind = 1; kind <= 11; ++kind)
        for (int j = 0; j < 4; ++j) {
            const int id = 5100 + 4 * (kind - 1) + j;
            ASSERT_NO_THROW(table.GetRow(id)) << id;
            EXPECT_EQ(table.GetRow(id).weapon + 1, kind) << id;
            EXPECT_GT(table.GetRow(id).GetMaxLevel(), 0) << id;
            EXPECT_GT(table.GetRow(id).GetPoint(), 0) << id;
        }
    // The offered level-up abilities.
    for (int id = 5001; id <= 5014; ++id) {
        EXPECT_EQ(table.GetRow(id).weapon, AbilityTable::kAnyWeapon) << id;
        EXPECT_GT(table.GetRow(id).GetMaxLevel(), 0) << id;
    }
    // The shield effects exist for levels 1 to 3 only.
    EXPECT_LE(table.GetRow(5008).GetMaxLevel(), 3);
    // Every weapon kind's signature timing row.
    for (int id : {5300, 5310, 5320, 5330, 5340, 5350, 5360, 5370, 5380, 5391, 5401}) {
        ASSERT_NO_THROW(table.GetRow(id)) << id;
        EXPECT_GT(table.GetRow(id).cooltime, 0.0f) << id;
        EXPECT_GT(table.GetRow(id).keeptime, 0.0f) << id;
    }
    // Every weapon's signature ability deals damage.
    for (const auto& [weaponId, w] : WeaponCatalog::Instance().GetWeapons()) {
        if (w.ability == 0) continue;
        ASSERT_NO_THROW(table.GetRow(w.ability)) << "weapon " << weaponId << " ability " << w.ability;
        EXPECT_GT(table.GetRow(w.ability).GetPoint(), 0) << w.ability;
        EXPECT_EQ(table.GetRow(w.ability).weapon, w.type) << w.ability;
    }
}

TEST_F(ShippedContent, EveryLevelUpOfABattleFindsThreeAbilitiesToOffer) {
    AbilityTable& table = AbilityTable::GetInstance();
    // With 5004 the hero can reach level 17: 16 choices. Even if they max out the smallest abilities
    // first, three must stay below their maximum for the last choice.
    const int choices = StaticTables::maxBattleLevel.GetValue() + 2 - 1;
    for (int kind = 1; kind <= 11; ++kind) {
        const int deck[] = {kind};
        std::vector<int> levels;
        for (int id : table.GetDrawableAbilities(deck)) levels.push_back(table.GetRow(id).GetMaxLevel());
        std::sort(levels.begin(), levels.end());
        int picks = choices - 1;
        size_t maxed = 0;
        while (maxed < levels.size() && picks >= levels[maxed]) picks -= levels[maxed++];
        EXPECT_GE(levels.size() - maxed, 3u) << "kind " << kind;
    }
}

TEST_F(ShippedContent, DailyQuestsAndMissions) {
    const DailyQuestTable& quests = DailyQuestTable::GetInstance();
    std::set<int> ids;
    for (const auto& q : quests.Rows()) {
        ids.insert(q.Id);
        EXPECT_GT(q.GetCount(), 0) << q.Id;
        EXPECT_TRUE(q.rtype >= 0 && q.rtype <= 2) << q.Id;
        // Gems are paid as written.
        if (q.rtype == 0) {
            EXPECT_GT(q.GetRewardAmount(), 0) << q.Id;
        }
    }
    EXPECT_EQ(ids, (std::set<int>{1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1399}));

    const MissionBook& book = MissionBook::GetInstance();
    for (int id : book.missionIds()) {
        const int steps = book.GetMissionStepCount(id);
        ASSERT_GT(steps, 0) << id;
        for (int s = 0; s < steps; ++s) {
            EXPECT_GT(book.GetMissionStep(id, s).second.GetValue(), 0) << id << " step " << s;
            if (s > 0) {
                EXPECT_GT(book.GetMissionStep(id, s).first.GetValue(),
                          book.GetMissionStep(id, s - 1).first.GetValue())
                    << id << " step " << s;
            }
        }
    }
    // Missions that track a level stop where the level does.
    auto lastGoal = [&](int id) {
        return book.GetMissionStep(id, book.GetMissionStepCount(id) - 1).first.GetValue();
    };
    for (int id = 1606; id <= 1609; ++id)
        EXPECT_LE(lastGoal(id), StaticTables::WeaponMaxLevel.GetValue()) << id;
    EXPECT_LE(lastGoal(1612), 10);  // the highest summon box level
    EXPECT_LE(lastGoal(1613), PotentialTable::GetInstance().GetTotalMaxLevel());
}

TEST_F(ShippedContent, EnemiesAreExactlyTheListedOnesAndFitTheirRoles) {
    EnemyTable& table = EnemyTable::GetInstance();
    const std::set<int> listed = ListedEnemyIds();
    ASSERT_FALSE(listed.empty());
    std::set<int> rows;
    for (const auto& [id, e] : table.Rows()) rows.insert(id);
    EXPECT_EQ(rows, listed);

    std::set<std::string> clips;
    for (const auto& clip : engine::LoadAudioClips(world.GetResources())) clips.insert(clip->name);
    int strongestMob = 0, weakestBoss = INT32_MAX;
    for (const auto& [id, e] : table.Rows()) {
        EXPECT_GT(e.GetHpp(), 0) << id;
        EXPECT_GT(e.GetAtt(), 0) << id;
        EXPECT_GT(e.move, 0.0f) << id;
        EXPECT_TRUE(e.type == 0 || e.type == 1) << id;
        // Ranged kinds name a projectile.
        if (e.type == 1) {
            EXPECT_GT(e.bullet, 0) << id;
        }
        EXPECT_FALSE(e.Die.empty()) << id;
        EXPECT_TRUE(clips.count(e.Die)) << id << " dies with " << e.Die << ", which is no clip";
        EXPECT_TRUE(e.DropArtifact00 >= 0 && e.DropArtifact00 <= 100) << id;
        EXPECT_TRUE(e.DropArtifact01 >= 0 && e.DropArtifact01 <= 100) << id;
        if (id >= 3500) {
            weakestBoss = std::min(weakestBoss, e.GetHpp());
        } else {
            strongestMob = std::max(strongestMob, e.GetHpp());
        }
    }
    EXPECT_GT(weakestBoss, strongestMob);

    // Later worlds field stronger enemies: the average health of a stage's mob draw never drops by
    // more than a tenth from one stage to the next, and the last stage's is the highest.
    double previous = 0, highest = 0;
    for (const auto& [stageId, stage] : StageTable::GetInstance().GetStages()) {
        double hp = 0;
        for (const auto& m : stage.mobs)
            hp += table.GetEnemyInfo(m.first.GetValue()).GetHpp() * m.second.GetValue() / 100.0;
        EXPECT_GE(hp, previous * 0.9) << "stage " << stageId;
        previous = hp;
        highest = std::max(highest, hp);
    }
    EXPECT_DOUBLE_EQ(previous, highest);
}

TEST_F(ShippedContent, EveryWaveOfEveryStageBuildsItsRushesAndEveryStageMeetsABoss) {
    const GroupTable& groups = GroupTable::GetInstance();
    for (int wave = 1; wave <= StageTable::kMaxWaves; ++wave) EXPECT_EQ(groups.GetRow(wave).wave, wave);
    for (const auto& [stageId, stage] : StageTable::GetInstance().GetStages()) {
        int bosses = 0;
        for (int wave = 1; wave <= stage.wave; ++wave) {
            const int n = stage.mobCnt.GetAt(wave - 1);
            std::vector<IntTriple> rushes;
            ASSERT_NO_THROW(groups.GetRow(wave).BuildSpawns(stageId, rushes, n))
                << stageId << " wave " << wave;
            int threshold = -1;
            for (const auto& r : rushes) {
                EXPECT_GE(r[0], threshold) << stageId << " wave " << wave;  // in the order they fire
                EXPECT_LT(r[0], n) << stageId << " wave " << wave;          // reached before the wave ends
                threshold = r[0];
                bosses += r[2];
            }
        }
        EXPECT_GT(bosses, 0) << "stage " << stageId << " has no boss";
    }
}

TEST_F(ShippedContent, PurchasesOfTheShop) {
    const PurchaseTable& table = PurchaseTable::GetInstance();
    std::set<std::string> bundles;
    for (int key : {8900, 8901, 8902, 8903, 8904, 8910, 8911}) {
        ASSERT_NO_THROW(table.GetPurchaseInfo(key)) << key;
        const PurchaseInfo& p = table.GetPurchaseInfo(key);
        EXPECT_TRUE(bundles.insert(p.bundle).second) << p.bundle;
        for (const auto& price : p.prices) EXPECT_TRUE(price && !price->empty()) << key;
        EXPECT_EQ(table.FindByBundle(p.bundle), &p);
    }
    EXPECT_EQ(table.rows().size(), 7u);
}

TEST(ShippedKeyFiles, EveryTextAndEveryClipIsDefinedOnce) {
    const std::filesystem::path data = std::filesystem::path(TZ_TEST_SOURCE_DIR) / "data";
    std::vector<std::filesystem::path> files = {data / "Sound" / "clips.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(data / "Language"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    ASSERT_GT(files.size(), 1u);
    for (const auto& file : files) EXPECT_EQ(KeysDefinedTwice(file), std::set<std::string>{}) << file;
}

}  // namespace
