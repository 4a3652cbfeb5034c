/*
 * Steps the hero through real frames and checks its frame order, health, touch steering and the
 * rules for taking damage. Enemies placed by hand hit it through contact, or a test calls its
 * damage method directly; the outcome is read from its fields and from the battle log. The two
 * ways share one rule that shapes most timings here: after a landed hit, further hits are refused
 * for 0.5 s of real time. Pads reach the hero through a static finder that the fixture clears
 * after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/GProjectile.h"
#include "battle/HeroFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/EnemyTable.h"
#include "frame/ScreenBuild.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"

namespace tz::test {
namespace {

class HeroTest : public HeroFixture {
  protected:
    // The hero's hits as the log recorded them: (damage, result).
    std::vector<std::pair<int64_t, int>> HeroHits() const {
        // A result of 1 is a landed hit, also one that used up a revival, and 2 is the fatal one.
        // Hits refused by the window do not appear in the counts the tests expect.
        std::vector<std::pair<int64_t, int>> hits;
        for (const BattleLogRecord& r : play->battleLog.Records())
            if (r.kind == BattleEvent::HeroHit) hits.emplace_back(r.c, r.d);
        return hits;
    }
};

TEST_F(HeroTest, FrameStepsRunInTheirFixedOrderOnlyDuringAFight) {
    std::vector<std::string> trace;
    // The hook is static and refers to the local trace, so it must not outlive the test by any
    // frame; the fixture's TearDown clears it first.
    GPlayer::frameTrace = [&trace](const char* step) { trace.emplace_back(step); };
    H().Step();
    EXPECT_TRUE(trace.empty()) << "the board phase runs no hero step";
    StartFight();
    H().Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"touch", "action", "regen", "abilities", "contacts", "gauge",
                                               "power"}));
}

TEST_F(HeroTest, SetUpRefillsOnlyTheFirstWaveAndRegenerationRunsWhileEnemiesStand) {
    StartFight();
    const int full = hero->healthPointMax();
    ASSERT_GT(full, 100);
    EXPECT_EQ(hero->healthPoint(), full);
    // The missing 100 leaves room for both regeneration ticks below; at full health they could not
    // be seen.
    hero->SetHealthPoint(full - 100);
    hero->InitializePlayer({}, {}, 2);
    EXPECT_EQ(hero->healthPoint(), full - 100) << "later waves keep the health left";

    // Longer than the 5 s between ticks, so a tick that ignored the empty field would show.
    H().StepSeconds(6);
    EXPECT_EQ(hero->healthPoint(), full - 100) << "no enemy on the field, no regeneration";
    // Far enough away, and without speed, that it never touches the hero and changes its health.
    MakeEnemy({4, 4, 0});
    H().StepSeconds(5.05f);
    // Fractions carry over to the next tick.
    const float regen = PlayerValues::GetHealthRegen();
    ASSERT_GT(regen, 1);
    EXPECT_EQ(hero->healthPoint(), full - 100 + static_cast<int>(std::floor(regen)));
    H().StepSeconds(5.0f);
    // With a regeneration of 2.6, say, the first tick gives 2 and keeps 0.6; the second brings the
    // sum to 5.2, so 5 in all and not 4.
    EXPECT_EQ(hero->healthPoint(), full - 100 + static_cast<int>(std::floor(2 * regen)));
}

TEST_F(HeroTest, ThePowerIndicatorShowsAtFullHealthWithItsBonusFromATenthOfASecondIn) {
    PlayerValues::abilityValues[5012].SetValue(10);
    StartFight();
    H().StepSeconds(0.05f);
    EXPECT_EQ(hero->powerEffect, nullptr);
    H().StepSeconds(0.1f);
    ASSERT_NE(hero->powerEffect, nullptr);
    EXPECT_TRUE(hero->powerEffect->ActiveSelf());
    hero->SetHealthPoint(hero->healthPointMax() / 2);
    H().StepSeconds(1.0f);
    // Losing full health hides the effect but does not destroy it, so the pointer is still good to
    // read.
    EXPECT_FALSE(hero->powerEffect->ActiveSelf());
}

TEST_F(HeroTest, TouchPadStrengthKnobAndHeroSpeed) {
    engine::Node* padRoot = World().CreateNode("Pad");
    auto* pad = padRoot->AddComponent<UITouchPad>();
    pad->m_touchPadObject = padRoot->CreateChild("PadObject");
    pad->m_centerSprite = pad->m_touchPadObject->CreateChild("Knob")->AddComponent<widgets::Sprite>();
    UITouchPad::screenPadFinder = [pad] { return pad; };
    StartFight();
    H().Step();  // the hero starts and listens to the pad

    struct Case {
        float drag, strength, knobX, heroSpeed;
    };
    // The pad's radius is 50 and the hero's full speed 5. A drag of 30 gives 30 / 50 = 0.6 and
    // speed 3; 80 is held to the rim, so strength 1 and speed 5. A drag of 5 still reports 0.1,
    // but the knob stays centred and the hero does not move.
    const Case cases[] = {{30, 0.6f, 30, 3}, {80, 1, 50, 5}, {5, 0.1f, 0, 0}};
    engine::Input& input = World().GetInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        // No real strength is negative, so -1 left in place means that the pad reported nothing.
        float reported = -1;
        const widgets::ListenerId id = pad->OnTouchPadInput.Add([&](engine::Vec2, float s) { reported = s; });
        input.QueueTouch(0, {500, 800}, engine::TouchPhase::Began);
        H().Step();
        EXPECT_TRUE(pad->m_touchPadObject->ActiveSelf());
        EXPECT_FLOAT_EQ(reported, -1) << "the first frame of a touch reports nothing";
        input.QueueTouch(0, {500 + c.drag, 800}, engine::TouchPhase::Moved);
        H().Step();
        EXPECT_NEAR(reported, c.strength, 1e-5);
        EXPECT_NEAR(pad->m_centerSprite->GetNode()->LocalPosition().x, c.knobX, 1e-4);
        EXPECT_NEAR(hero->velocity().x, c.heroSpeed, 1e-4);
        EXPECT_NEAR(hero->velocity().y, 0, 1e-5);
        input.QueueTouch(0, {500 + c.drag, 800}, engine::TouchPhase::Ended);
        H().Step(2);
        EXPECT_FLOAT_EQ(reported, 0) << "lifting the finger reports a stop";
        EXPECT_FALSE(pad->m_touchPadObject->ActiveSelf());
        EXPECT_EQ(hero->velocity().Length(), 0);
        // The listener refers to a variable of this pass of the loop, so it has to go before the
        // pass ends.
        pad->OnTouchPadInput.Remove(id);
    }

    // A pad shrunk to nothing reports no strength (not a NaN), so the hero stays put.
    pad->SetMaxRadius(0);
    float reported = -1;
    pad->OnTouchPadInput.Add([&](engine::Vec2, float s) { reported = s; });
    input.QueueTouch(0, {500, 800}, engine::TouchPhase::Began);
    H().Step();
    input.QueueTouch(0, {530, 800}, engine::TouchPhase::Moved);
    H().Step();
    // An exact comparison also catches a NaN, which equals nothing.
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(hero->velocity().Length(), 0);

    // Leaving the fight while touching ends the touch.
    play->battleState = GameState::Ready;
    // No end of the touch was queued, so it is the change of state alone that releases the pad.
    H().Step();
    EXPECT_FALSE(pad->isPadTouching());
}

TEST_F(HeroTest, TouchesOnTheUINeitherPlaceNorMoveNorEndThePad) {
    auto* pad = World().CreateNode("Pad")->AddComponent<UITouchPad>();
    UITouchPad::screenPadFinder = [pad] { return pad; };
    StartFight();
    // A button in the middle of the screen.
    BuildButton(*play->panelNorm->GetNode(), "Button", "Common_Button", {300, 300}, 5, {0, 0, 0});
    const engine::Vec2 onButton{World().ScreenWidth() / 2, World().ScreenHeight() / 2};
    // Same x as the button but 600 away in y, clear of its 300 by 300 area.
    const engine::Vec2 offButton{onButton.x, onButton.y - 600};
    engine::Input& input = World().GetInput();
    input.QueueTouch(0, onButton, engine::TouchPhase::Began);
    H().Step(2);
    EXPECT_FALSE(pad->isPadTouching()) << "a touch that starts on a button does nothing";
    input.QueueTouch(0, onButton, engine::TouchPhase::Ended);
    H().Step();

    input.QueueTouch(0, offButton, engine::TouchPhase::Began);
    H().Step();
    ASSERT_TRUE(pad->isPadTouching());
    input.QueueTouch(0, onButton, engine::TouchPhase::Moved);
    H().Step();
    EXPECT_EQ(pad->currentPoint(), offButton) << "over the UI the pad does not update";
    input.QueueTouch(0, onButton, engine::TouchPhase::Ended);
    // The release is skipped just like the move before it, because the touch is still over the
    // button.
    H().Step();
    EXPECT_TRUE(pad->isPadTouching()) << "nor does it end while the touch is over the UI";
}

TEST_F(HeroTest, APadThatAppearsAfterTheHeroStartedStillSteersIt) {
    StartFight();
    // This frame has to run before the pad exists; otherwise the hero would find the pad as it
    // starts and the late case would not be tested.
    H().Step();  // the hero starts with no pad on screen
    engine::Node* padRoot = World().CreateNode("Pad");
    auto* pad = padRoot->AddComponent<UITouchPad>();
    UITouchPad::screenPadFinder = [pad] { return pad; };
    engine::Input& input = World().GetInput();
    input.QueueTouch(0, {500, 800}, engine::TouchPhase::Began);
    H().Step();
    // A drag of 50 is the whole radius, so the strength is 1 and the speed the full one.
    input.QueueTouch(0, {500, 850}, engine::TouchPhase::Moved);
    H().Step();
    EXPECT_NEAR(hero->velocity().y, hero->m_moveSpeed, 1e-4);
}

TEST_F(HeroTest, MeleeContactHitsOnEntryAndEverySecondWithinTheRealTimeWindow) {
    StartFight();
    const int full = hero->healthPoint();
    MakeEnemy({0, 0, 0}, 1000, 10);
    // Its attack of 7 differs from the other's 10, so a landed hit from it would show in the
    // damages below.
    GEnemy* late = MakeEnemy({3, 3, 0}, 1000, 7);
    H().StepSeconds(0.3f);
    ASSERT_EQ(HeroHits().size(), 1u) << "the entry hit";
    // A second enemy arriving 0.3 s after the first hit meets the 0.5 s window: its entry and its later
    // ticks (always 0.3 s after the first enemy's) are refused.
    late->GetNode()->SetPosition({0, 0, 0});
    H().StepSeconds(1.9f);
    const auto hits = HeroHits();
    // About 2.2 s in all: the first enemy hits on entry and again after 1 s and 2 s.
    ASSERT_EQ(hits.size(), 3u);
    for (const auto& [damage, result] : hits) {
        EXPECT_EQ(damage, 10);
        EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(hero->healthPoint(), full - 30);
    // Walking off ends the repeats.
    for (GEnemy* e : play->enemies) e->GetNode()->SetPosition({4, 4, 0});
    // Time enough for at least one more tick, had the contact not been dropped.
    H().StepSeconds(2.0f);
    EXPECT_EQ(HeroHits().size(), 3u);
    EXPECT_TRUE(hero->contacts.empty());
}

TEST_F(HeroTest, TheShieldAbsorbsTheNextEntryAndNoRepeatsFollow) {
    StartFight();
    hero->IncreaseShieldTrigger();
    MakeEnemy({0, 0, 0}, 1000, 10);
    // An unshielded hero would take three hits in this time, on entry and after 1 s and 2 s. The
    // shield uses up the whole contact, not just its first hit.
    H().StepSeconds(2.5f);
    EXPECT_TRUE(HeroHits().empty());
    EXPECT_EQ(hero->shieldTriggers, 0);
}

TEST_F(HeroTest, AFatalHitKillsStopsTheHeroAndTheDeathClipEndsTheBattleInADefeat) {
    // Steered by a pad, so nothing but the death stops the hero.
    auto* pad = World().CreateNode("Pad")->AddComponent<UITouchPad>();
    UITouchPad::screenPadFinder = [pad] { return pad; };
    StartFight();
    hero->SetHealthPoint(15);
    // Gives the hero a speed before the hit, so that the zero below is the work of its death.
    hero->OnPadInput({1, 0}, 1);
    MakeEnemy({0, 0, 0}, 1000, 50);
    H().StepSeconds(0.1f);
    ASSERT_EQ(HeroHits().size(), 1u);
    EXPECT_EQ(HeroHits()[0].second, 2);
    EXPECT_EQ(hero->healthPoint(), 0);
    EXPECT_EQ(hero->lifeState, -1);
    EXPECT_EQ(hero->action, 2);
    EXPECT_EQ(hero->anim()->GetInteger("action"), 2);
    EXPECT_EQ(hero->velocity().Length(), 0) << "a dead hero no longer moves";
    // The pad is still attached, so the hero itself must refuse the input once dead.
    hero->OnPadInput({1, 0}, 1);
    EXPECT_EQ(hero->velocity().Length(), 0);

    // The defeat comes at the end of the death clip, not with the hit, so the test waits up to 400
    // frames for it.
    ASSERT_TRUE(H().StepUntil([&] { return play->battleState == GameState::Result; }, 400));
    EXPECT_FALSE(play->isSuccessResult);
    EXPECT_EQ(Count(BattleEvent::Result), 1u);
    EXPECT_EQ(HeroHits().size(), 1u) << "a dead hero ignores every further hit";
}

TEST_F(HeroTest, AFatalHitWithARevivalLeftRefillsTheHero) {
    StartFight();
    hero->AddedReviveCount();
    hero->SetHealthPoint(15);
    MakeEnemy({0, 0, 0}, 1000, 50);
    H().StepSeconds(0.1f);
    ASSERT_EQ(HeroHits().size(), 1u);
    // The hit would have been fatal, but with a revival left it is recorded as an ordinary landed
    // hit, 1 and not 2.
    EXPECT_EQ(HeroHits()[0].second, 1);
    EXPECT_EQ(hero->healthPoint(), hero->healthPointMax());
    EXPECT_EQ(hero->reviveCount.GetValue(), 0);
    EXPECT_EQ(hero->lifeState, 1);
    // The red flash still runs for the revived hit, and ends 0.2 s later.
    EXPECT_EQ(hero->isColoringDamage(), 1);
    H().StepSeconds(0.25f);
    EXPECT_EQ(hero->isColoringDamage(), 0);
}

TEST_F(HeroTest, DamageIsRaisedReducedByTheAttackersKindAndNeverBelowOne) {
    StartFight();
    // Out of reach, so it serves as an attacker in the calls below without adding contact hits.
    GEnemy* melee = MakeEnemy({4, 4, 0});
    engine::Node* shotNode = World().CreateNode("Shot");
    auto* shot = shotNode->AddComponent<GProjectile>();
    struct Case {
        int raise, meleeCut, rangedCut;
        GObject* attacker;
        int64_t damage, dealt;
    };
    // The attacker's kind picks the cut: the shot ignores the melee 20 and takes 30 percent off,
    // 10 to 7, and without an attacker neither applies. A cut's fraction is dropped, so 20 percent
    // of 3, which is 0.6, takes nothing. Zero damage is lifted to 1.
    const Case cases[] = {
        {0, 0, 0, nullptr, 0, 1}, {50, 0, 0, nullptr, 10, 15}, {0, 20, 0, melee, 10, 8},
        {0, 20, 30, shot, 10, 7}, {0, 25, 0, nullptr, 10, 10}, {0, 20, 0, melee, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        PlayerValues::abilityValues[5003].SetValue(c.raise);
        PlayerValues::abilityValues[5015].SetValue(c.meleeCut);
        PlayerValues::abilityValues[5016].SetValue(c.rangedCut);
        hero->SetHealthPoint(hero->healthPointMax());
        // Passed by reference: the call replaces it with the damage dealt.
        int64_t damage = c.damage;
        EXPECT_EQ(hero->SetDamage(c.attacker, damage), 1);
        EXPECT_EQ(damage, c.dealt);
        EXPECT_EQ(hero->healthPoint(), hero->healthPointMax() - c.dealt);
        int64_t again = 5;
        EXPECT_EQ(hero->SetDamage(c.attacker, again), 0) << "within 0.5 s of real time";
        // Lets the window run out, or the next case's first hit would be refused too.
        H().StepSeconds(0.55f);
    }
}

TEST_F(HeroTest, TheDodgeChanceIsTheShareOfHitsMissedAndIsCappedAtHalf) {
    StartFight();
    GEnemy* melee = MakeEnemy({4, 4, 0});
    struct Case {
        int dodge;
        double share;
    };
    for (const Case& c : {Case{10, 0.10}, Case{80, 0.50}, Case{0, 0.0}}) {
        SCOPED_TRACE(c.dodge);
        PlayerValues::abilityValues[5017].SetValue(c.dodge);
        int dodged = 0;
        // With 2000 tries a share of one half strays by about 0.011, so 0.03 is a fair margin. The
        // fixture seeds the random streams, which keeps the count the same from run to run.
        constexpr int kHits = 2000;
        for (int i = 0; i < kHits; ++i) {
            hero->SetHealthPoint(hero->healthPointMax());
            // No frame runs between the hits, so without this the window would refuse them after
            // the first one landed.
            hero->lastHitTime = -1e9;
            int64_t damage = 5;
            if (hero->SetDamage(melee, damage) == -1) ++dodged;
        }
        EXPECT_NEAR(static_cast<double>(dodged) / kHits, c.share, 0.03);
    }
}

TEST_F(HeroTest, TheArtifactsFlatReductionCountsTwiceBeforeThePercent) {
    // The artifact at level 5: 0.025 x 25 + 0.5 x 5 = 3.125, so 3 a call and 6 in all.
    PlayerCounters::artifactLevels.SetAt(5, 5);
    StartFight();
    GEnemy* melee = MakeEnemy({4, 4, 0});
    struct Case {
        int meleeCut;
        int64_t damage, dealt;
    };
    // The flat 6 comes off first: 5 - 6 falls below zero and is lifted to 1. 10 - 6 = 4, and 20
    // percent of that is 0.8, dropped as a fraction. 20 - 6 = 14, halved to 7; taking the percent
    // first would give 10 - 6 = 4.
    const Case cases[] = {{0, 5, 1}, {20, 10, 4}, {0, 20, 14}, {50, 20, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage * 100 + c.meleeCut);
        PlayerValues::abilityValues[5015].SetValue(c.meleeCut);
        hero->SetHealthPoint(hero->healthPointMax());
        hero->lastHitTime = -1e9;
        int64_t damage = c.damage;
        EXPECT_EQ(hero->SetDamage(melee, damage), 1);
        EXPECT_EQ(damage, c.dealt);
    }
    // The levels are static and outlive this test's hero, so the artifact is switched off again
    // here.
    PlayerCounters::artifactLevels.SetAt(5, 0);
}

TEST_F(HeroTest, ARangedEnemyTouchingTheHeroHitsOnEntryOnly) {
    StartFight();
    struct Case {
        int kind;  // its table row: 3000 melee, 3002 ranged, both standing here
        size_t hits;
    };
    for (const Case& c : {Case{3002, 1}, Case{3000, 3}}) {
        SCOPED_TRACE(c.kind);
        GEnemy* e = MakeEnemy({4, 4, 0}, 1000, 10);
        // An enemy made by hand gets no table row from the fixture, and it is the row that tells
        // melee from ranged.
        e->info = &EnemyTable::GetInstance().GetEnemyInfo(c.kind);
        // The log keeps growing over both cases, so only the difference counts.
        const size_t before = HeroHits().size();
        e->GetNode()->SetPosition({0, 0, 0});
        H().StepSeconds(2.5f);
        EXPECT_EQ(HeroHits().size() - before, c.hits);
        e->GetNode()->Destroy();
        play->enemies.clear();
        // Outlasts the 0.5 s window, so the next enemy's entry hit is not refused because of this
        // one's last.
        H().StepSeconds(1.0f);
    }
}

TEST_F(HeroTest, WithoutAPadADirectTouchSteersTheHero) {
    StartFight();
    engine::Camera* camera = play->m_camera2d;
    ASSERT_NE(camera, nullptr);
    engine::Input& input = World().GetInput();
    // The touch is given in screen points, so the world point to the hero's right is converted
    // through the camera first.
    const engine::Vec3 right = camera->WorldToScreenPoint({3, 0, 0});
    input.QueueTouch(0, right.xy(), engine::TouchPhase::Began);
    H().Step(2);
    EXPECT_NEAR(hero->velocity().x, hero->m_moveSpeed, 1e-3);
    EXPECT_FALSE(hero->isLeftDirection());
    // Within 0.5 of the touch the hero keeps sliding at its last velocity.
    hero->GetNode()->SetPosition({2.8f, 0, 0});
    H().Step();
    EXPECT_NEAR(hero->velocity().x, hero->m_moveSpeed, 1e-3);
    input.QueueTouch(0, right.xy(), engine::TouchPhase::Ended);
    H().Step(2);
    EXPECT_EQ(hero->velocity().Length(), 0);
}

}  // namespace
}  // namespace tz::test
