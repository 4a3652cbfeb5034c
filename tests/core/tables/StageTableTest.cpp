// Stage rows and stage rewards from encrypted fixtures: fields, draws, look-ups, and the loads that
// must fail.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "core/tables/EncryptedTableRoot.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/StageTable.h"
#include "core/tables/TableText.h"
#include "platform/engine/Random.h"

namespace {

using tz::test::XmlRow;
using tz::test::XmlTable;

// Checks the loading of stage rows and rewards, the weighted draws of mobs and bosses, and the
// check that a battle can start. Tests write the resources, let the first GetInstance parse them,
// and then work on row references that point into the kept table. The battle check also reads the
// enemy table, a separate singleton with its own Reset. The builder lists the fields in a fixed
// order because tests change some of them by position.
XmlRow Stage(const std::string& id, const std::string& wave, const std::string& mobCnt,
             const std::string& mobs, const std::string& boss = "3500_100") {
    return {{"Id", id},           {"wave", wave},  {"mobCnt", mobCnt},
            {"mobs", mobs},       {"boss", boss},  {"rateHp", "10,10,10"},
            {"rateSpd", "1,2,3"}, {"gold", "300"}, {"stone", "25"},
            {"wrd", "1"}};
}

class StageTableTest : public ::testing::Test {
  protected:
    // Both singletons outlive a test, and the battle check reads both, so a leftover of either
    // could change a result.
    void SetUp() override {
        TableInstance<StageTable>::Reset();
        TableInstance<EnemyTable>::Reset();
    }
    void TearDown() override {
        TableInstance<StageTable>::Reset();
        TableInstance<EnemyTable>::Reset();
    }
    tz::test::EncryptedTableRoot root;
};

TEST_F(StageTableTest, LoadsStagesAndRewards) {
    XmlRow second = Stage("2", "3", "[4, 5, 6]", "3000_60,3001");  // the second piece lacks its weight
    // Entry 5 is rateHp in the order Stage lists the fields.
    second[5].second = "5, 6, 7";
    root.Write("Data/StageTable", XmlTable({Stage("1", "2", "8,10", "3000_70,3001_30", ""), second}));
    root.Write("Data/StageReward",
               XmlTable({{{"Id", "1"}, {"stage", "2"}, {"rtype", "5"}, {"rcount", "50"}},
                         {{"Id", "1"}, {"stage", "3"}, {"rtype", "1"}, {"rcount", "4"}}}));
    StageTable& t = StageTable::GetInstance();
    StageRow& s1 = t.GetStageRow(1);
    EXPECT_EQ(s1.wave, 2);
    EXPECT_EQ(s1.wrd, 1);
    // 8 + 10 over the two waves.
    EXPECT_EQ(s1.GetTotalMobCount(), 18);
    EXPECT_EQ(s1.mobCnt.GetAt(2), 0);  // past the end
    ASSERT_EQ(s1.mobs.size(), 2u);
    EXPECT_EQ(s1.mobs[1].first.GetValue(), 3001);
    EXPECT_EQ(s1.mobs[1].second.GetValue(), 30);
    EXPECT_TRUE(s1.boss.empty());
    // With no boss listed the draw gives 0, which stands for no enemy.
    EXPECT_EQ(s1.PickBoss(), 0);
    EXPECT_EQ(s1.GetGold(), 300);
    EXPECT_EQ(s1.GetStone(), 25);
    // GetStageRow returns a reference into the table, so a change stays visible to each later
    // look-up until the table is reset.
    s1.SetGold(10);
    EXPECT_EQ(t.GetStageRow(1).GetGold(), 10);

    StageRow& s2 = t.GetStageRow(2);
    // "3000_60" is kept and "3001" is dropped without failing the load.
    ASSERT_EQ(s2.mobs.size(), 1u);
    EXPECT_EQ(s2.rateHp.ToJson(), "[5,6,7]");  // blanks after the commas do not matter
    EXPECT_EQ(s2.mobCnt.ToJson(), "[4,5,6]");
    EXPECT_EQ(s2.rateSpd.GetAt(2), 3);

    // Rewards stay in file order, both rows with Id 1 kept.
    ASSERT_EQ(t.GetStageRewardCount(), 2);
    EXPECT_EQ(t.GetStageReward(0).GetRewardType(), 5);
    EXPECT_EQ(t.GetStageReward(1).GetStage(), 3);
    EXPECT_EQ(t.GetStageReward(1).GetRewardCount(), 4);
    EXPECT_EQ(t.GetStageReward(1).Id, 1);

    EXPECT_THROW(t.GetStageRow(3), std::out_of_range);
    // Two rewards make 0 and 1 the valid positions; both sides of that range throw.
    EXPECT_THROW(t.GetStageReward(2), std::out_of_range);
    EXPECT_THROW(t.GetStageReward(-1), std::out_of_range);
}

TEST_F(StageTableTest, DrawTablesFillOnceFromThePairs) {
    // 3000 repeats: its first weight (30) counts; 3002 has weight 0 and is left out.
    root.Write("Data/StageTable",
               XmlTable({Stage("1", "1", "5", "3000_30,3000_70,3001_20,3002_0", "3500_50")}));
    StageRow& s = StageTable::GetInstance().GetStageRow(1);
    // A fixed seed gives the same draws on every run, so the shares checked below cannot vary from
    // run to run.
    engine::Random::Gameplay().Seed(11);
    std::map<int, int> mobs, bosses;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // Weights are shares of 100, not of their sum: 30 + 20 leaves 50, and that rest draws 0.
        ++mobs[s.PickMob()];
        ++bosses[s.PickBoss()];
        if (i == 0) s.mobs.emplace_back(3009, 100);  // added after the first draw: never drawn
    }
    // The three keys are 3000, 3001 and 0. Neither 3002 with weight 0 nor the late 3009 may
    // appear.
    EXPECT_EQ(mobs.size(), 3u);
    // With 20000 draws the standard deviation of a share is below 0.004, so a margin of 0.02
    // leaves ample room and still tells 0.3 from the 0.7 of the repeated pair.
    EXPECT_NEAR(mobs[3000] / double(n), 0.3, 0.02);
    EXPECT_NEAR(mobs[3001] / double(n), 0.2, 0.02);
    EXPECT_NEAR(mobs[0] / double(n), 0.5, 0.02);
    EXPECT_NEAR(bosses[3500] / double(n), 0.5, 0.02);
}

TEST_F(StageTableTest, MissingResourcesLeaveTablesEmpty) {
    // Nothing was written, so both lists are empty and the load succeeds; the error comes from
    // asking for a stage that is not there.
    StageTable& t = StageTable::GetInstance();
    EXPECT_TRUE(t.GetStages().empty());
    EXPECT_EQ(t.GetStageRewardCount(), 0);
    EXPECT_THROW(t.GetStageRow(1), std::out_of_range);

    // An empty text and a root element without rows both count as no rewards. The Reset makes each
    // pass load again.
    for (const char* empty : {"", "<NewDataSet/>"}) {
        TableInstance<StageTable>::Reset();
        root.Write("Data/StageReward", empty);
        EXPECT_EQ(StageTable::GetInstance().GetStageRewardCount(), 0) << empty;
    }
}

TEST_F(StageTableTest, UnreadableResourceFailsAndTheNextAccessRetries) {
    // The star is no Base64 character, so the text fails before decryption.
    root.WriteStored("Data/StageTable", "not*base64");
    EXPECT_THROW(StageTable::GetInstance(), TableError);
    EXPECT_FALSE(TableInstance<StageTable>::Loaded());
    // The failed load kept no instance, so this access reads the new text without a Reset. Weight
    // 100 covers the whole range, which makes the single draw below certain.
    root.Write("Data/StageTable", XmlTable({Stage("1", "1", "5", "3000_100")}));
    EXPECT_EQ(StageTable::GetInstance().GetStageRow(1).PickMob(), 3000);
}

// A battle needs its stage row and a row for every enemy kind it draws; a table left out of the
// resources leaves them missing.
TEST_F(StageTableTest, ABattleWithoutItsStageOrEnemyRowsCannotStart) {
    // Stage 1 draws 3000 and 3500, which both have enemy rows. Stage 2 also draws 3001, which has
    // none.
    root.Write("Data/StageTable", XmlTable({Stage("1", "1", "5", "3000_100", "3500_100"),
                                            Stage("2", "1", "5", "3000_60,3001_40", "3500_0,3501_100")}));
    // An enemy row with nothing but its Id is enough for this check.
    root.Write("Data/EnemyTable",
               "<NewDataSet><Table1><Id>3000</Id></Table1><Table1><Id>3500</Id></Table1></NewDataSet>");
    StageTable& t = StageTable::GetInstance();
    struct Case {
        int stage;
        const char* names;  // what the reason must name; empty: the battle can start
    };
    // Stage 3 has no row. The check reports that as a reason, whereas GetStageRow would throw.
    const Case cases[] = {{1, ""}, {2, "enemy 3001"}, {3, "no stage 3"}};
    for (const Case& c : cases) {
        const std::string why = t.WhyBattleCannotStart(c.stage);
        // The empty case needs its own comparison: find("") succeeds on any string, so a stage
        // wrongly refused would pass.
        if (*c.names == 0)
            EXPECT_EQ(why, "") << c.stage;
        else
            EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
    // Without the enemy table no battle starts.
    TableInstance<EnemyTable>::Reset();
    // The stage table stays loaded and t stays valid. Just the enemy table is read again, now
    // empty, so stage 1 fails on its first enemy.
    root.Remove("Data/EnemyTable");
    EXPECT_NE(t.WhyBattleCannotStart(1).find("enemy 3000"), std::string::npos);
}

TEST_F(StageTableTest, BadRowsFailTheLoadNamingTheStage) {
    XmlRow badInt = Stage("4", "1", "5", "3000_100");
    // The two letters O make the number malformed. Entry 7 is gold in the builder's order.
    badInt[7].second = "3OO";  // gold
    XmlRow badReward = {{"Id", "1"}, {"stage", "x"}};
    // Each case has one fault, in the stages or in the rewards, and gives the words the error must
    // contain: the field for a malformed number, the stage for a row that cannot be played.
    const struct {
        std::vector<XmlRow> stages;
        std::vector<XmlRow> rewards;
        const char* message;
    } cases[] = {
        {{badInt}, {}, "gold"},
        {{Stage("4", "1", "5", "3000_100"), Stage("4", "1", "5", "3000_100")}, {}, "stage 4 is listed twice"},
        {{Stage("5", "0", "5", "3000_100")}, {}, "stage 5"},      // no waves
        {{Stage("6", "21", "5", "3000_100")}, {}, "stage 6"},     // more than the pacing tables
        {{Stage("7", "3", "5,5", "3000_100")}, {}, "stage 7"},    // wave 3 has no count
        {{Stage("8", "3", "5,0,5", "3000_100")}, {}, "stage 8"},  // wave 2 has none to kill
        {{Stage("9", "1", "5", "")}, {}, "stage 9"},              // nothing to draw
        {{Stage("10", "1", "5", "3000_0")}, {}, "stage 10"},
        {{Stage("1", "1", "5", "3000_100")}, {badReward}, "stage"},
    };
    for (const auto& c : cases) {
        // Makes each case load anew even if the one before it wrongly succeeded and left an
        // instance.
        TableInstance<StageTable>::Reset();
        root.Write("Data/StageTable", XmlTable(c.stages));
        // Written even when the case has no rewards, so that no reward text of another case stays
        // behind.
        root.Write("Data/StageReward", XmlTable(c.rewards));
        // EXPECT_THROW would check the type alone; catching the error here lets its text be
        // compared too.
        try {
            StageTable::GetInstance();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
