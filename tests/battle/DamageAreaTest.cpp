/*
 * Checks when a damage area hits and when it stops, reading the hits back from the health an enemy
 * lost. The fixture registers the area's template and starts the fight; each check then takes an
 * area from the pool, sets its timing fields, activates it and steps the game to the moment of
 * interest.
 */
#include <gtest/gtest.h>

#include "battle/GDamageArea.h"
#include "battle/HeroFixture.h"

namespace tz::test {
namespace {

class DamageAreaTest : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        RegisterTestTemplate<GDamageArea>("TestArea", 1);
        StartFight();
        // Out of the way of the enemies that stand at the origin, so no contact mixes with the
        // area's hits.
        hero->GetNode()->SetPosition({0, -4, 0});
    }
};

TEST_F(DamageAreaTest, TheFirstHitWaitsItsDelayRepeatsOnTheirClockAndTheLifetimeEndsIt) {
    struct Case {
        const char* name;
        float repeat;
        bool doubleHitDisable;
        float at;  // seconds after activation
        int hits;
    };
    const Case cases[] = {
        {"defaults, before the delay", 0, true, 0.45f, 0},
        {"defaults, after the delay", 0, true, 0.6f, 1},
        {"defaults, long after", 0, true, 1.9f, 1},
        {"repeating every 0.5 s", 0.5f, false, 1.6f, 3},  // 0.3, 1.0 and 1.5; the 0.5 tick only clears
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        play->enemies.clear();
        GEnemy* enemy = MakeEnemy({0, 0, 0}, 1000);
        auto* area = play->CreateObjectOfPool("TestArea", {0, 0, 0}, nullptr)->GetComponent<GDamageArea>();
        area->m_repeatHitTime = k.repeat;
        area->m_doubleHitDisable = k.doubleHitDisable;
        area->m_damageDelay = k.repeat > 0 ? 0.3f : 0.5f;
        area->ActivateDamageArea({0, 0, 0}, nullptr, 10, 0);
        H().StepSeconds(k.at);
        // Each hit takes 10 of the 1000 health, so three hits leave 970 and 30 / 10 gives 3.
        EXPECT_EQ((enemy->healthPointMax() - enemy->healthPoint()) / 10, k.hits);
        area->DestroyDamageArea();
        // Clearing the list does not remove the node; left active, this enemy would still stand
        // where the next case puts its own.
        enemy->GetNode()->SetActive(false);
    }
    // An area whose lifetime ends before its delay never hits, and hides itself.
    GEnemy* enemy = MakeEnemy({0, 0, 0}, 1000);
    auto* area = play->CreateObjectOfPool("TestArea", {0, 0, 0}, nullptr)->GetComponent<GDamageArea>();
    area->m_damageDelay = 1;
    area->m_lifetime = 0.5f;
    area->ActivateDamageArea({0, 0, 0}, nullptr, 10, 0);
    H().StepSeconds(1.5f);
    EXPECT_EQ(enemy->healthPoint(), enemy->healthPointMax());
    EXPECT_FALSE(area->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace tz::test
