// The hero's weapon objects and signature skills: orbiting blades (placement, speed by variant, contact
// damage), the cooldown refresh, the spawn operations of the skills and the skills' placement rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/GBlock.h"
#include "battle/GDamageArea.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileBoomerang.h"
#include "battle/GWeaponAbilityCollider.h"
#include "battle/HeroFixture.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Node.h"

namespace tz::test {
namespace {

// No fight is started here, because each test passes its own weapon list to StartFight and the
// weapons decide which skills and orbits exist.
class SignatureSkillTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        PlayerValues::ClearAbilityValues();
        // This average is a static table shared by the whole test program, so TearDown puts the
        // entry back to 0. The 7 is the base for the damage and star size checks below.
        BalanceFormulas::weaponKindAverageDamage.SetAt(kShuriken, 7);
    }
    void TearDown() override {
        BalanceFormulas::weaponKindAverageDamage.SetAt(kShuriken, 0);
        HeroFixture::TearDown();
    }
    static constexpr int kShuriken = static_cast<int>(WeaponType::Shuriken);
    // Active objects the controller holds under `key` (the pool's name of a template).
    template <class T>
    std::vector<T*> Active(const std::string& key) {
        std::vector<T*> all;
        play->GetNode()->GetComponentsInChildren<T>(all, false);
        // The whole name is compared, so variants such as 5401 and 5402 are never mixed.
        std::erase_if(all, [&](T* t) { return t->GetNode()->Name() != key; });
        return all;
    }
    // Returns the first block of that weapon, or null if the hero has none. Callers use the result
    // directly, so the id must be in the list last given to StartFight.
    GBlock* BlockOf(int weaponId) {
        for (GBlock* b : hero->allWeapons())
            if (b->m_kind == weaponId) return b;
        return nullptr;
    }
};

TEST_F(SignatureSkillTest, EveryAbilityAWeaponRowNamesHasItsTemplateOfTheRightKind) {
    int checked = 0;
    for (const auto& [id, info] : WeaponCatalog::Instance().GetWeapons()) {
        // Weapons without an ability have no template to look for.
        if (info.ability <= 0) continue;
        SCOPED_TRACE(info.ability);
        engine::Node* n = World().Instantiate("Prefabs/04 Ability/" + std::to_string(info.ability));
        ASSERT_NE(n, nullptr);
        // Integer division drops the variant digit: 5331 gives 31 / 10 = 3, the same family as
        // 5330, and 5402 gives 10.
        const int family = (info.ability - 5300) / 10;  // 0 dagger, 1 staff, ... 10 shuriken
        switch (family) {
            case 0:
            case 3:
                EXPECT_NE(n->GetComponent<GWeaponAbilityCollider>(), nullptr);
                break;
            case 1:
            case 5:
                EXPECT_NE(n->GetComponent<GDamageArea>(), nullptr);
                break;
            case 2:
            case 6: {
                auto* area = n->GetComponent<GDamageArea>();
                ASSERT_NE(area, nullptr);
                EXPECT_FALSE(area->m_autoActivateCollider) << "the skill ticks it";
                EXPECT_FALSE(area->m_doubleHitDisable);
                // The area must live longer than the skill that ticks it, or the last ticks would
                // find it gone. The bounds are 6 s for family 2 and 5.2 s for family 6.
                EXPECT_GT(area->m_lifetime, family == 2 ? 6.0f : 5.2f) << "outlasts its rain or fog";
                break;
            }
            case 7:
                EXPECT_NE(n->GetComponent<GProjectileBoomerang>(), nullptr);
                break;
            // The remaining families, among them axe (4), whip (8) and shuriken (10), leave a
            // plain projectile.
            default:
                EXPECT_NE(n->GetComponent<GProjectile>(), nullptr);
        }
        if (n->GetComponent<GDamageArea>()) {
            EXPECT_NE(n->LayerName().find("Player"), std::string::npos) << "hero areas look for enemies";
        }
        n->Destroy();
        ++checked;
    }
    // Without this an empty catalogue, or one with no abilities, would pass without checking
    // anything.
    EXPECT_GT(checked, 0);
    // These two areas are not named by any ability number, so the loop above can't reach them and
    // they are looked up by path.
    for (const char* name : {"Prefabs/00 Gen/EffFireRoadOfTornado", "Prefabs/00 Gen/EffExploAbility01"}) {
        engine::Node* n = World().Instantiate(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_NE(n->GetComponent<GDamageArea>(), nullptr) << name;
        n->Destroy();
    }
}

TEST_F(SignatureSkillTest, ThreeGreatSwordsCircleAtThirdsWithTheirTipsOutward) {
    StartFight({2330, 2330, 2330});
    ASSERT_EQ(hero->greatSwordOrbit.size(), 3u);
    const float cy = hero->greatSwordOrbit[0]->ownerBlock()->m_heroCenterY;
    for (int i = 0; i < 3; ++i) {
        GWeaponAbilityCollider* blade = hero->greatSwordOrbit[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(blade->rotationRadius(), 1.5f);
        // The arguments are the common angle, this blade's index and the blade count. Blade 1 of 3
        // at angle 0 stands at 120 degrees: x = -0.75 and y = 1.3 above the centre.
        blade->UpdateWeaponRotation(0, i, 3);
        const float a = i * 120.0f * 3.14159265f / 180;
        const engine::Vec3 p = blade->GetNode()->LocalPosition();
        EXPECT_NEAR(p.x, std::cos(a) * 1.5f, 1e-4f);
        EXPECT_NEAR(p.y, std::sin(a) * 1.5f + cy, 1e-4f);
        // The tip points straight away from the hero's centre.
        const engine::Vec3 out =
            GProjectile::Normalize(blade->GetNode()->Position() - engine::Vec3{0, cy, 0});
        // Both vectors are normalized, so only the direction is compared and the blade's length
        // doesn't matter. The centre used above assumes the hero stands at the world origin.
        const engine::Vec3 tip =
            GProjectile::Normalize(blade->m_headPosition->Position() - blade->GetNode()->Position());
        EXPECT_NEAR(tip.x, out.x, 1e-3f);
        EXPECT_NEAR(tip.y, out.y, 1e-3f);
    }
}

TEST_F(SignatureSkillTest, TheVariantDigitSetsTheCirclesSpeed) {
    struct Case {
        int weaponId;
        float speed;
    };
    // Dagger 5300 / 5301 / 5302, great sword 5330 / 5331.
    const Case cases[] = {{2300, 180}, {2500, 252}, {2700, 360}, {2330, 180}, {2730, 252}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weaponId);
        StartFight({k.weaponId});
        // A case has a single weapon and so fills one orbit. This relies on StartFight emptying
        // the dagger orbit before the great sword cases, or the old dagger would be measured
        // instead.
        auto& orbit = hero->daggerOrbit.empty() ? hero->greatSwordOrbit : hero->daggerOrbit;
        ASSERT_EQ(orbit.size(), 1u);
        EXPECT_FLOAT_EQ(orbit[0]->rotationSpeed(), k.speed);
    }
}

TEST_F(SignatureSkillTest, ActiveBladesTurnAndHurtWhatTheyTouchAndANewPhaseDestroysTheOldOnes) {
    StartFight({2300, 2300, 2300});
    GEnemy* enemy = MakeEnemy({1.5f, 0.3f, 0}, 100000);
    hero->abilityActive[WeaponType::Dagger] = true;
    hero->SetAbilityVisibility(WeaponType::Dagger, true);
    int style = 0;
    const int64_t each = BalanceFormulas::GetAbilityDamage(BlockOf(2300), style);
    // With zero damage the lower bound of three hits below would hold even if no blade touched the
    // enemy.
    ASSERT_GT(each, 0);
    // At 180 degrees a second, two seconds are one full turn, so each of the three blades passes
    // the enemy's place.
    H().StepSeconds(2.0f);
    EXPECT_GT(hero->daggerAngle, 0);
    const int lost = enemy->healthPointMax() - enemy->healthPoint();
    EXPECT_GE(lost, 3 * each) << "each blade passes the enemy at least once in two seconds";
    // Contacts outside the fight do nothing.
    play->battleState = GameState::Ready;
    const int hp = enemy->healthPoint();
    H().StepSeconds(1.0f);
    EXPECT_EQ(enemy->healthPoint(), hp);

    play->battleState = GameState::Battle;
    // A handle reads null once its node is destroyed, which a raw pointer couldn't show.
    engine::Handle<engine::Node> old = hero->daggerOrbit[0]->GetNode()->GetHandle();
    StartFight({2300});
    H().Step();
    EXPECT_EQ(old.Get(), nullptr) << "the old phase's blades are destroyed, not left alive";
    EXPECT_EQ(hero->daggerOrbit.size(), 1u);
}

TEST_F(SignatureSkillTest, CooldownsShortenByTheAttackSpeedBonusDownToATenth) {
    StartFight({2310});
    struct Case {
        int bonus;
        float cooldown;  // of the staff, base 6 s
    };
    // The base of 6 s is divided by 1 + bonus / 100: a bonus of 50 gives 6 / 1.5 = 4. A negative
    // bonus doesn't lengthen it, and 10000 would give about 0.06 s but stops at 0.1 s.
    const Case cases[] = {{0, 6}, {50, 4}, {-20, 6}, {10000, 0.1f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bonus);
        PlayerValues::abilityValues[5001].SetValue(k.bonus);
        hero->RefreshAbilityCooldowns();
        EXPECT_NEAR(hero->GetSignatureAbilityCooldownTime(WeaponType::Staff), k.cooldown, 1e-5f);
    }
    // The refresh keeps running every second, also through the board phase when the hero is hidden.
    hero->GetNode()->SetActive(false);
    // The cooldown still holds 0.1 s from the last case, and nothing calls the refresh by hand
    // here. Reading 4 afterwards proves that the periodic refresh survived the hero being switched
    // off and on.
    PlayerValues::abilityValues[5001].SetValue(50);
    hero->GetNode()->SetActive(true);
    H().StepSeconds(1.1f);
    EXPECT_NEAR(hero->GetSignatureAbilityCooldownTime(WeaponType::Staff), 4, 1e-5f);
}

TEST_F(SignatureSkillTest, AStrikeTakesItsDamageFromTheStrikingBlockNeverFromThePooledArea) {
    // The staff with an ability decides the kind's area; the plain staff beside it has no ability damage.
    StartFight({2310, 2110});
    // Beyond the blocks' own reach, so only the areas touch it.
    const engine::Vec3 at{8, 0, 0};
    GEnemy* enemy = MakeEnemy(at, 100000);
    GDamageArea* first = hero->SpawnAbilityArea(BlockOf(2310), at, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->damage(), 1);
    H().StepSeconds(1.0f);  // hit and back in the pool
    // The area has to be back in the pool before the next spawn, or the pool would have to hand
    // out a different one and the reuse would go untested.
    ASSERT_FALSE(first->GetNode()->ActiveSelf());
    const int before = enemy->healthPoint();
    GDamageArea* again = hero->SpawnAbilityArea(BlockOf(2110), at, 0);
    ASSERT_EQ(again, first) << "the same pooled area comes back";
    // The reused area carried the first staff's damage a moment ago; zero shows that each spawn
    // writes its own value over it.
    EXPECT_EQ(again->damage(), 0);
    H().StepSeconds(1.0f);
    EXPECT_EQ(before - enemy->healthPoint(), 1) << "no ability damage deals the least hit";
}

TEST_F(SignatureSkillTest, ArrowRainPlacesOneArrowPerCellAndNoMore) {
    // Ten bows against nine cells: the tenth finds no free cell and places nothing.
    StartFight(std::vector<int>(10, 2320));
    MakeEnemy({0, 0, 0});
    hero->abilityActive[WeaponType::Bow] = true;
    hero->SetAbilityVisibility(WeaponType::Bow, true);
    const auto arrows = Active<GDamageArea>("04Ability_5320");
    EXPECT_EQ(arrows.size(), 9u);
    std::vector<std::pair<float, float>> cells;
    for (GDamageArea* a : arrows) cells.push_back({a->GetNode()->Position().x, a->GetNode()->Position().y});
    // std::unique compares only neighbours, so equal cells must first be sorted next to each
    // other.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end()) << "each arrow has its own cell";
    EXPECT_FLOAT_EQ(hero->itemGainRangeRateOfArrowRain(), 45);
    // The pickup bonus belongs to the rain and has to be gone once the rain is over.
    H().StepSeconds(6.5f);
    EXPECT_FLOAT_EQ(hero->itemGainRangeRateOfArrowRain(), 0);
}

TEST_F(SignatureSkillTest, AbilityShotsTakeTheKindsAverageTimesTheMultiplier) {
    StartFight({2400});
    struct Case {
        double multiplier;
        int damage;
    };
    // The product is rounded: 7 * 1.5 = 10.5 gives 11. A multiplier below one doesn't weaken the
    // shot, so 0.5 still gives 7 and not 4.
    const Case cases[] = {{1, 7}, {2, 14}, {1.5, 11}, {0.5, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.multiplier);
        GProjectile* p = hero->FireAbilityProjectile(BlockOf(2400), {0, 0, 0}, {1, 0, 0}, k.multiplier);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->damage(), k.damage);
    }
}

TEST_F(SignatureSkillTest, TheFireRoadTakesAFifthOfATwentiethWithinItsBounds) {
    StartFight({2780});
    GProjectile* p = hero->FireAbilityProjectile(BlockOf(2780), {0, 0, 0}, {1, 0, 0}, 1);
    ASSERT_NE(p, nullptr);
    struct Case {
        int shot;
        int road;
    };
    // The road takes a twentieth of the shot's damage, held between 1 and 99999: 1000 gives 50, 10
    // gives 0.5 and is raised to 1, and 4000000 gives 200000 and is cut to 99999.
    const Case cases[] = {{10, 1}, {1000, 50}, {4000000, 99999}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shot);
        p->SetDamage(k.shot);
        // 1000 is the number a horizontal lash carries, as the whip test below shows; the road for
        // it lies turned by 90 degrees.
        p->m_idnr = 1000;
        hero->SpawnFireRoad(*p);
        const auto roads = Active<GDamageArea>("EffFireRoadOfTornado");
        ASSERT_FALSE(roads.empty());
        GDamageArea* road = roads.back();
        EXPECT_EQ(road->damage(), k.road);
        EXPECT_FLOAT_EQ(road->GetNode()->EulerAngles().z, 90);
        // Ending the road keeps the next case from finding it among the active ones.
        road->DestroyDamageArea();
    }
}

TEST_F(SignatureSkillTest, AStrongShurikenThrowsFiveStarsAroundItsAim) {
    StartFight({2800});
    MakeEnemy({0, 3, 0});  // within 3.5: the aim points up
    hero->abilityActive[WeaponType::Shuriken] = true;
    hero->SetAbilityVisibility(WeaponType::Shuriken, true);
    const auto stars = Active<GProjectile>("04Ability_5402");
    ASSERT_EQ(stars.size(), 5u);
    std::vector<int> angles;
    for (GProjectile* s : stars) {
        const engine::Vec3 d = s->direction();
        // atan2 gives -180 to 180 degrees; adding 360 and taking the remainder maps that to 0 to
        // 359, and rounding first absorbs small float errors.
        angles.push_back((static_cast<int>(std::lround(std::atan2(d.y, d.x) * 180 / 3.14159265)) + 360) %
                         360);
        // A star that deals more than the average of 7 is drawn 1.3 times as large.
        EXPECT_EQ(s->GetNode()->LocalScale().x, s->damage() > 7 ? 1.3f : 1.0f);
    }
    std::sort(angles.begin(), angles.end());
    // The aim is 90 degrees, towards the enemy straight above, with two stars on each side at
    // steps of 30. The angles are sorted because the order in which the objects are found says
    // nothing about their direction.
    const std::vector<int> want = {30, 60, 90, 120, 150};
    EXPECT_EQ(angles, want);
}

TEST_F(SignatureSkillTest, WhipLashesGoBothWaysAndOnlyTheFireWhipLeavesRoads) {
    struct Case {
        int weaponId;
        bool roads;
    };
    const Case cases[] = {{2380, false}, {2780, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weaponId);
        hero->abilityIdByKind.clear();  // the first whip of a battle decides the kind's object
        StartFight({k.weaponId});
        MakeEnemy({0, 3, 0});
        hero->abilityActive[WeaponType::Whip] = true;
        hero->SetAbilityVisibility(WeaponType::Whip, true);
        const int ability = k.roads ? 5382 : 5380;
        const auto lashes = Active<GProjectile>("04Ability_" + std::to_string(ability));
        ASSERT_EQ(lashes.size(), 2u);
        const engine::Vec3 sum = lashes[0]->direction() + lashes[1]->direction();
        EXPECT_NEAR(sum.Length(), 0, 1e-5f) << "two opposite lashes";
        // The pair may lie along either axis, so the expected number is derived from the direction
        // the lashes really took.
        const bool horizontal = std::abs(lashes[0]->direction().x) > 0.5f;
        for (GProjectile* l : lashes) {
            EXPECT_EQ(l->m_idnr, horizontal ? 1000 : 2000);
            // The repeating callback is what drops the roads, so the plain whip must leave it
            // empty.
            EXPECT_EQ(static_cast<bool>(l->callbackOfRepeatLifeTime), k.roads);
            l->DestroyProjectile();
        }
        play->enemies.clear();
    }
}

TEST_F(SignatureSkillTest, FogSlowsTheEnemiesItHurtsOnlyWithTheLateScythes) {
    struct Case {
        int weaponId;
        bool slows;
    };
    const Case cases[] = {{2360, false}, {2760, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weaponId);
        StartFight({k.weaponId});
        GEnemy* enemy = MakeEnemy({0, 3, 0});
        // The fog's damage callback is called directly, so the slow is tested without waiting for
        // a fog to tick.
        hero->OnFogDamage(*enemy);
        EXPECT_EQ(enemy->isSlowed, k.slows);
        hero->OnFogDamage(*hero);  // the hero is no enemy: nothing
    }
}

}  // namespace
}  // namespace tz::test

namespace tz::test {
namespace {

// The unnamed namespace opened again here is the same one as above, since both are in one
// translation unit, so the fixture is visible.
TEST_F(SignatureSkillTest, EachSkillLooksForItsTargetWithinItsOwnReach) {
    struct Case {
        int weaponId;
        WeaponType kind;
        const char* key;  // what the skill leaves when it finds a target
        float reach;
    };
    const Case cases[] = {
        {2310, WeaponType::Staff, "04Ability_5310", 2.4f},
        {2340, WeaponType::Axe, "04Ability_5340", 2.5f},
    };
    for (const Case& c : cases) {
        // Each reach is tried 0.1 short and 0.1 beyond: for the staff's 2.4 an enemy at 2.3 is
        // struck and one at 2.5 is not.
        for (float off : {-0.1f, 0.1f}) {
            SCOPED_TRACE(std::string(c.key) + (off < 0 ? " inside" : " outside"));
            StartFight({c.weaponId});
            GEnemy* e = MakeEnemy(hero->GetNode()->Position() + engine::Vec3{0, c.reach + off, 0});
            hero->SetAbilityVisibility(c.kind, true);
            // The staff leaves a damage area and the axe a projectile. Adding both counts lets one
            // check serve either skill, with the other count at zero.
            const size_t areas = Active<GDamageArea>(c.key).size();
            const size_t shots = Active<GProjectile>(c.key).size();
            EXPECT_EQ(areas + shots, off < 0 ? 1u : 0u);
            for (GDamageArea* a : Active<GDamageArea>(c.key)) a->DestroyDamageArea();
            for (GProjectile* p : Active<GProjectile>(c.key)) p->GetNode()->SetActive(false);
            e->GetNode()->Destroy();
            // The list still refers to the destroyed enemy, so it is cleared before the next step
            // or search can use it.
            play->enemies.clear();
            H().Step();
        }
    }
    // The shuriken aims at an enemy within 3.5 and straight ahead otherwise: its middle star shows which.
    for (float off : {-0.1f, 0.1f}) {
        SCOPED_TRACE(off < 0 ? "stars inside" : "stars outside");
        StartFight({2400});
        GEnemy* e = MakeEnemy(hero->GetNode()->Position() + engine::Vec3{0, 3.5f + off, 0});
        hero->abilityActive[WeaponType::Shuriken] = true;
        hero->SetAbilityVisibility(WeaponType::Shuriken, true);
        const auto stars = Active<GProjectile>("04Ability_5401");
        // Three stars fly whether or not an enemy is in reach, so the count can't tell the cases
        // apart and the direction has to.
        ASSERT_EQ(stars.size(), 3u);
        // Any star may be the middle one in the list, so all are searched for one flying straight
        // up. The test on y rules out a star flying straight down.
        const bool up = std::any_of(stars.begin(), stars.end(), [](GProjectile* s) {
            return std::abs(s->direction().x) < 1e-4f && s->direction().y > 0.999f;
        });
        EXPECT_EQ(up, off < 0);
        for (GProjectile* s : stars) s->GetNode()->SetActive(false);
        e->GetNode()->Destroy();
        play->enemies.clear();
        H().Step();
    }
}

}  // namespace
}  // namespace tz::test
