// The chain lightning: its jagged lines, the jumps that hurt every enemy after the first, where it stops,
// and the sample scene that sends it along its row on the Z key.
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/GChainLightning.h"
#include "battle/HeroFixture.h"
#include "battle/SampleScene.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/widgets/WorldRenderers.h"

namespace tz::test {
namespace {

TEST(ChainLightningLine, PointsByDistanceBetweenTwoAndEight) {
    struct Case {
        float distance;
        int points;
    };
    const Case cases[] = {{0, 2}, {0.2f, 2}, {1, 3}, {3, 8}, {10, 8}};
    for (const Case& k : cases) EXPECT_EQ(GChainLightning::SegmentCount(k.distance), k.points) << k.distance;
}

class ChainLightningTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        StartFight();
        engine::Node* node = World().CreateNode("Lightning");
        lightning = node->AddComponent<GChainLightning>();
        engine::Node* line = node->CreateChild("Line");
        line->AddComponent<widgets::LineRenderer>();
        line->SetActive(false);
        lightning->lightningEffectTemplate = line;
        for (int i = 0; i < 4; ++i) {
            GEnemy* e = MakeEnemy({i * 1.0f, 3, 0}, 100);
            row.push_back(e);
            targets.push_back(e->HandleAs<GEnemy>());
        }
    }
    // Lines on the field now (the template itself stays hidden).
    int Lines() {
        std::vector<widgets::LineRenderer*> all;
        lightning->GetNode()->GetComponentsInChildren<widgets::LineRenderer>(all, false);
        return static_cast<int>(all.size());
    }
    int Lost(int i) const {
        return row[static_cast<size_t>(i)]->healthPointMax() - row[static_cast<size_t>(i)]->healthPoint();
    }

    GChainLightning* lightning = nullptr;
    std::vector<GEnemy*> row;
    ChainTargets targets;
};

TEST_F(ChainLightningTest, JumpsAlongTheRowHurtingAllButTheFirstWithAGrowingLineEachTime) {
    lightning->Trigger(targets, 20);
    // One unit apart: three points revealed one per 0.01 s, shown 0.2 s, then the jump's damage.
    H().Step();
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(Lost(1), 0);
    H().StepSeconds(0.3f);
    EXPECT_EQ(Lost(0), 0) << "the first enemy is the origin";
    EXPECT_EQ(Lost(1), 20);
    EXPECT_EQ(Lost(2), 0);
    H().StepSeconds(1.2f);
    EXPECT_EQ(Lost(2), 20);
    EXPECT_EQ(Lost(3), 20);
    EXPECT_EQ(Lines(), 0) << "each line is destroyed after its jump";
    // Every point of a line stays within the jitter of the straight line.
    for (const engine::Vec3& p : lightning->linePoints)
        if (p.x != 0 || p.y != 0) {
            EXPECT_NEAR(p.y, 3, lightning->shakePower + 1e-5f);
        }
}

TEST_F(ChainLightningTest, OneTargetDoesNothingAndAMissingOneEndsTheChainThere) {
    lightning->Trigger({targets[0]}, 20);
    H().StepSeconds(1);
    EXPECT_EQ(Lines(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Lost(i), 0);

    std::erase(play->enemies, row[2]);
    row[2]->GetNode()->Destroy();
    H().Step();
    lightning->Trigger(targets, 20);
    H().StepSeconds(2);
    EXPECT_EQ(Lost(1), 20);
    EXPECT_EQ(Lost(3), 0) << "the chain stops at the missing enemy";
}

using SampleSceneTest = BattleFixture;

TEST_F(SampleSceneTest, TheZKeySendsTheLightningAlongTheRow) {
    ASSERT_TRUE(World().LoadSceneNow("SampleScene"));
    H().Step(2);
    auto* sample = dynamic_cast<SampleScene*>(GameBasic::Instance());
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(sample->targets.size(), 5u);
    ASSERT_NE(sample->chainLightning, nullptr);
    H().StepSeconds(1);
    World().GetInput().TapKey(engine::Key::Z);
    H().StepSeconds(3);
    for (size_t i = 0; i < sample->targets.size(); ++i) {
        GEnemy* e = sample->targets[i].Get();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->healthPointMax() - e->healthPoint(), i == 0 ? 0 : 20) << i;
    }
}

}  // namespace
}  // namespace tz::test
