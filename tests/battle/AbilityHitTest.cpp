// The weapon abilities' effects on the shots of a block and on what they hit: damage by hit, the extra
// shots, their directions and the attack interval. Every weapon is at level 1 with attack +900 %, so a
// shot deals ten times the table's level-1 attack (truncated first: 2.5 + 7.5 + 0.5 gives the dagger 10,
// so 100), and no shot is critical unless an ability forces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/GBlock.h"
#include "battle/GDamageArea.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileBoomerang.h"
#include "battle/HeroFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/AbilityTable.h"

namespace tz::test {
namespace {

class AbilityHitTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        Values();
    }
    static void Values() {
        PlayerValues::ClearAbilityValues();
        PlayerValues::critDamageBase.SetValue(50);
        PlayerValues::abilityValues[5000].SetValue(900);
        PlayerValues::collectionBonus.SetAt(0, 0);
        PlayerValues::abilityValues[5002].SetValue(-5);  // the base 5 % chance off: no rolled criticals
    }
    // The next case on an empty field: no enemy, no ability, every shot and blast of the last one ended.
    void Fresh() {
        StartFight();
        for (GEnemy* e : play->enemies) e->GetNode()->Destroy();
        play->enemies.clear();
        play->dicAbility.clear();
        Values();
        H().StepSeconds(3.5f);
    }
    // The fight with one block of `weaponId` at weapon level 1.
    GBlock* Arm(int weaponId) {
        const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
        PlayerCounters::weaponLevels.SetAt(info->index, 1);
        StartFight({weaponId});
        return hero->allWeapons().front();
    }
    // Ability `id` taken once with `value` per level and, when given, `param` as its table parameter.
    void Take(int id, int value, float param = -1) {
        auto& row = const_cast<StatTableRow&>(AbilityTable::GetInstance().GetRow(id));
        row.SetPoint(value);
        if (param >= 0) row.point2 = param;
        play->ApplyAbility(id);
    }
    // The damage of every hit `enemy` took, in order.
    std::vector<int64_t> HitsOn(const GEnemy* enemy) const {
        std::vector<int64_t> hits;
        for (const BattleLogRecord& r : play->battleLog.Records())
            if (r.kind == BattleEvent::Hit && r.a == enemy->Idnr()) hits.push_back(r.c);
        return hits;
    }
    GDamageArea* ActiveArea(const std::string& name) const {
        for (const PooledObject& p : play->PooledObjects())
            if (engine::Node* n = p.sceneObject.Get())
                if (auto* area = n->GetComponent<GDamageArea>();
                    area && area->isActive() && n->Name().find(name) != std::string::npos)
                    return area;
        return nullptr;
    }
    std::vector<GProjectile*> FirstAttack(const GBlock* block) {
        EXPECT_TRUE(H().StepUntil([&] { return !ShotsOf(block).empty(); }, 120)) << "no attack";
        return ShotsOf(block);
    }
    // One enemy at `offset` from the block and the block's first attack at it, which must be one shot.
    GProjectile* OneShotAt(const GBlock* block, engine::Vec3 offset, GEnemy*& target) {
        target = Enemies(block, {offset}).front();
        const auto shots = FirstAttack(block);
        EXPECT_EQ(shots.size(), 1u);
        return shots.size() == 1 ? shots[0] : nullptr;
    }
    // Enemies at `offsets` from the block, in this order.
    std::vector<GEnemy*> Enemies(const GBlock* block, std::vector<engine::Vec3> offsets) {
        std::vector<GEnemy*> out;
        for (engine::Vec3 o : offsets) out.push_back(MakeEnemy(block->GetNode()->Position() + o, 1000000));
        return out;
    }
    static float Degrees(engine::Vec3 d) { return std::atan2(d.y, d.x) * 180.0f / 3.14159265f; }
};

TEST_F(AbilityHitTest, TheAxesChainGivesTheSecondEnemyAThirdAndTheThirdASixthOfTheShot) {
    GBlock* axe = Arm(2140);  // 5.5 + 16.5 + 0.5: 22, so 220 a shot
    Take(5119, 1);
    // The target nearest the block, and two more within 2.5 of it.
    const auto e = Enemies(axe, {{1.0f, 0, 0}, {1.0f, 1.5f, 0}, {1.0f, -1.5f, 0}});
    H().StepSeconds(1.0f);
    const std::vector<std::vector<int64_t>> want = {{220}, {220 * 33 / 100}, {220 * 17 / 100}};
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(HitsOn(e[i]), want[i]) << "enemy " << i;
}

TEST_F(AbilityHitTest, TheSwordGainsByPierceCountUpToItsCapPerHit) {
    GBlock* sword = Arm(2390);  // 7.65 + 22.95 + 0.5: 31, so 310 a shot
    Take(5139, 30, 50);         // +30 % per enemy pierced before, at most +50 % a hit
    const auto e = Enemies(sword, {{0.9f, 0, 0}, {1.5f, 0, 0}, {2.1f, 0, 0}, {2.7f, 0, 0}, {3.3f, 0, 0}});
    H().StepSeconds(0.7f);
    // 310, then +30 %, then +50 % (60 capped) at each later hit.
    const int64_t want[] = {310, 310 + 93, 310 + 93 + 155, 310 + 93 + 155 + 155, 310 + 93 + 155 + 155 + 155};
    for (size_t i = 0; i < e.size(); ++i) {
        const auto hits = HitsOn(e[i]);
        ASSERT_FALSE(hits.empty()) << "enemy " << i;
        EXPECT_EQ(hits.front(), want[i]) << "enemy " << i;
    }
}

TEST_F(AbilityHitTest, AShurikenThatWinsItsDrawDealsDoubleAtOnePointSixTimesItsSize) {
    struct Case {
        int chance;
        int64_t damage;
        float scale;
    };
    // 4.05 + 12.15 + 0.5: 16, so 160 a star.
    for (const Case& c : {Case{100, 320, 1.6f}, Case{0, 160, 1.0f}}) {
        SCOPED_TRACE(c.chance);
        GBlock* shuriken = Arm(2400);
        Take(5142, c.chance);
        const auto stars = FirstAttack(shuriken);
        ASSERT_EQ(stars.size(), 4u);
        for (GProjectile* s : stars) {
            EXPECT_EQ(s->damage(), c.damage);
            EXPECT_FLOAT_EQ(s->GetNode()->LocalScale().x, c.scale);
        }
        Fresh();
    }
}

TEST_F(AbilityHitTest, AFireballIsAlwaysCriticalAndSoIsItsExplosion) {
    struct Case {
        int chance;
        int64_t damage;  // 6.5 + 19.5 + 0.5: 26, so 260; a critical +50 %
        int critical;
    };
    for (const Case& c : {Case{100, 390, 1}, Case{0, 260, 0}}) {
        SCOPED_TRACE(c.chance);
        GBlock* staff = Arm(2110);
        if (c.chance > 0) Take(5107, c.chance);
        GEnemy* target = nullptr;
        GProjectile* shot = OneShotAt(staff, {1.2f, 0, 0}, target);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->isCritical(), c.critical);
        ASSERT_TRUE(H().StepUntil([&] { return HitsOn(target).size() >= 2; }, 60));
        EXPECT_EQ(HitsOn(target), (std::vector<int64_t>{c.damage, c.damage}))
            << "the shot, then its explosion";
        GDamageArea* blast = ActiveArea("EffExploAbility01");
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->damageFontStyle(), c.critical);
        Fresh();
    }
}

TEST_F(AbilityHitTest, ASpearThatWinsItsDrawAddsTwoShotsThirtyDegreesEitherSide) {
    GBlock* spear = Arm(2150);  // 5 + 15 + 0.5: 20, so 200 a shot
    Take(5123, 100);
    const auto e = Enemies(spear, {{1.5f, 0.5f, 0}});
    const float aim = Degrees(e[0]->GetNode()->Position() - spear->GetNode()->Position());
    const auto shots = FirstAttack(spear);
    ASSERT_EQ(shots.size(), 3u);
    std::vector<float> turns;
    for (GProjectile* s : shots) {
        EXPECT_EQ(s->damage(), 200);
        turns.push_back(std::round(Degrees(s->direction()) - aim));
    }
    std::sort(turns.begin(), turns.end());
    EXPECT_EQ(turns, (std::vector<float>{-30, 0, 30}));
}

TEST_F(AbilityHitTest, TheBowsBlastTakesHalfItsValueAndItsPiercingArrowsTheirRate) {
    {
        GBlock* bow = Arm(2120);  // 4.5 + 13.5 + 0.5: 18, so 180 an arrow
        Take(5110, 40);           // a blast of 40 / 2 = 20 % of the arrow
        GEnemy* target = Enemies(bow, {{1.5f, 0, 0}}).front();
        const float aim = Degrees(target->GetNode()->Position() - bow->GetNode()->Position());
        ASSERT_TRUE(H().StepUntil([&] { return HitsOn(target).size() >= 2; }, 120));
        EXPECT_EQ(HitsOn(target), (std::vector<int64_t>{180, 36}));
        GDamageArea* blast = ActiveArea("5110");
        ASSERT_NE(blast, nullptr);
        EXPECT_NEAR(blast->GetNode()->LocalEuler().z, aim, 2.0f) << "turned to the arrow's flight";
    }
    Fresh();
    {
        GBlock* bow = Arm(2120);
        Take(5111, 30);  // the long arrow: each enemy after the first takes 30 %
        const auto e = Enemies(bow, {{1.0f, 0, 0}, {1.8f, 0, 0}, {2.6f, 0, 0}});
        H().StepSeconds(0.5f);
        const int64_t want[] = {180, 54, 54};
        for (size_t i = 0; i < e.size(); ++i) {
            const auto hits = HitsOn(e[i]);
            ASSERT_FALSE(hits.empty()) << "enemy " << i;
            EXPECT_EQ(hits.front(), want[i]) << "enemy " << i;
        }
        EXPECT_EQ(bow->knockbackForce(), 0) << "the long arrow takes the block's knockback away";
    }
}

TEST_F(AbilityHitTest, ADaggerSplitsIntoTwoWeakerDaggersAndItsBlastTakesItsShare) {
    {
        GBlock* dagger = Arm(2100);  // 100 a dagger
        Take(5102, 30, 100);         // always splits; each split 30 % of the block's shot
        GEnemy* target = Enemies(dagger, {{1.2f, 0, 0}}).front();
        const float aim = Degrees(target->GetNode()->Position() - dagger->GetNode()->Position());
        ASSERT_TRUE(H().StepUntil([&] { return !HitsOn(target).empty(); }, 120));
        std::vector<float> turns;
        for (GProjectile* s : ShotsOf(dagger)) {
            ASSERT_EQ(s->m_idnr, 1);
            EXPECT_EQ(s->damage(), 30);
            turns.push_back(std::round(Degrees(s->direction()) - aim));
        }
        std::sort(turns.begin(), turns.end());
        EXPECT_EQ(turns, (std::vector<float>{-20, 20}));
        // An enemy in each split's way: a split hits it but never splits again (that would turn 0° or 40°).
        std::vector<GEnemy*> inTheWay;
        for (GProjectile* s : ShotsOf(dagger))
            inTheWay.push_back(MakeEnemy(s->GetNode()->Position() + s->direction() * 1.0f, 1000000));
        for (int frame = 0; frame < 40; ++frame) {
            H().Step();
            for (GProjectile* s : ShotsOf(dagger))
                if (s->m_idnr == 1) {
                    EXPECT_EQ(std::abs(std::round(Degrees(s->direction()) - aim)), 20) << frame;
                }
        }
        for (GEnemy* e : inTheWay) {
            const auto hits = HitsOn(e);
            EXPECT_FALSE(hits.empty());
            EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](int64_t h) { return h == 30; }));
        }
    }
    Fresh();
    {
        GBlock* dagger = Arm(2100);
        Take(5103, 40, 100);  // always a blast of 40 % of the dagger
        GEnemy* target = Enemies(dagger, {{1.2f, 0, 0}}).front();
        ASSERT_TRUE(H().StepUntil([&] { return HitsOn(target).size() >= 2; }, 120));
        EXPECT_EQ(HitsOn(target), (std::vector<int64_t>{100, 40}));
    }
}

TEST_F(AbilityHitTest, TheBoomerangFliesFartherByItsAbilityAndTheScytheCarriesDeath) {
    struct Case {
        int value;
        float distance;
    };
    for (const Case& c : {Case{30, 3.9f}, Case{0, 3.0f}}) {
        SCOPED_TRACE(c.value);
        GBlock* boomerang = Arm(2170);
        if (c.value > 0) Take(5131, c.value);
        GEnemy* target = nullptr;
        auto* b = dynamic_cast<GProjectileBoomerang*>(OneShotAt(boomerang, {1.5f, 0, 0}, target));
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->maxDistance(), c.distance);
        ASSERT_TRUE(H().StepUntil([&] { return b->isReturning(); }, 120));
        EXPECT_GE(b->travelledDistance(), c.distance);
        EXPECT_LT(b->travelledDistance(), c.distance + 0.2f);
        EXPECT_NE(target, nullptr);
        Fresh();
    }
    Fresh();
    GBlock* scythe = Arm(2160);
    Take(5127, 5);
    const auto shots = FirstAttack(scythe);
    ASSERT_EQ(shots.size(), 2u);
    for (GProjectile* s : shots) {
        EXPECT_EQ(s->debuffType(), DebuffType::Death);
        EXPECT_EQ(s->debuffValue(), 5);
    }
}

TEST_F(AbilityHitTest, AttackSpeedShortensTheIntervalByItsPercentOnTop) {
    struct Case {
        int weaponId;
        std::vector<std::pair<int, int>> speeds;  // (ability, value)
        float interval;
    };
    const Case cases[] = {
        {2100, {{5001, 25}}, 0.5f / 1.25f},             // dagger 0.5 s
        {2120, {{5109, 60}}, 0.9f / 1.6f},              // bow 0.9 s, its own kind's speed
        {2110, {{5001, 20}, {5105, 30}}, 1.2f / 1.5f},  // staff 1.2 s, both add up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponId);
        GBlock* block = Arm(c.weaponId);
        for (auto [id, value] : c.speeds) Take(id, value);
        EXPECT_NEAR(block->attackCooldown(), c.interval, 1e-5);
        Enemies(block, {{0.8f, 0, 0}});
        // The frames a new shot of the block is in flight.
        std::vector<int> frames;
        std::vector<GProjectile*> flying;
        for (int frame = 0; frame < 60 * 2; ++frame) {
            H().Step();
            const std::vector<GProjectile*> now = ShotsOf(block);
            for (GProjectile* s : now)
                if (std::find(flying.begin(), flying.end(), s) == flying.end()) {
                    frames.push_back(frame);
                    break;
                }
            flying = now;
        }
        ASSERT_GE(frames.size(), 3u);
        EXPECT_NEAR(static_cast<float>(frames[1] - frames[0]), c.interval * 60, 1.01f);
        EXPECT_NEAR(static_cast<float>(frames[2] - frames[1]), c.interval * 60, 1.01f);
        Fresh();
    }
}

TEST_F(AbilityHitTest, TheMoreLevelsAbilityRaisesSoulIntakeByItsValueAndTheHighestLevelByTwo) {
    StartFight();
    play->AddSoul(25);
    EXPECT_EQ(play->totalSoul(), 25);
    Take(5004, 10);
    play->AddSoul(25);
    EXPECT_EQ(play->totalSoul(), 25 + 27) << "+10 % of 25, its integer part";
    play->dicAbility.clear();
    PlayerValues::abilityValues[5004].SetValue(0);
    EXPECT_EQ(play->GenerateMaxBattleLv(), 15);
    play->AddSoul(10000000);
    H().Step(2);
    EXPECT_EQ(play->Lv(), 15);
    ASSERT_TRUE(H().StepUntil([&] { return !play->isLevelUpPending; }, 60 * 20)) << "the level-ups shown";
    Take(5004, 10);
    EXPECT_EQ(play->GenerateMaxBattleLv(), 17);
    play->AddSoul(10000000);
    H().Step(2);
    EXPECT_EQ(play->Lv(), 17);
}

}  // namespace
}  // namespace tz::test
