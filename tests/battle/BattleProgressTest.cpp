// The battle's bookkeeping: kill drops, soul into levels offered one at a time, artifact drops that start
// where they land, a stage that ends once, and the health gauge.
#include "battle/BattleFixture.h"
#include "battle/BattleRelays.h"
#include "battle/GItemDrop.h"
#include "battle/GPlayer.h"
#include "core/player/PlayerValues.h"
#include "core/tables/EnemyTable.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace tz::test {
namespace {

// An ability choice that stays open until the test closes it.
class ChoiceScreen : public BattleLink {
  public:
    // The check for an open choice comes before the flag is set. In the other order every offer
    // would count as one made over an open choice.
    bool ShowSelectAbility() override {
        ++opened;
        if (open) ++openedWhileOpen;
        open = true;
        return true;
    }
    bool IsSelectAbilityActive() const override { return open; }
    void ShowResult(bool) override { ++results; }
    int opened = 0, openedWhileOpen = 0, results = 0;
    bool open = false;
};

class BattleProgress : public BattleFixture {
  protected:
    // Gives null when the scene doesn't load, so each test asserts the result before using it.
    GamePlay* Wave() {
        GamePlay* play = EnterQuietBattle();
        if (play) H().StepSeconds(2);  // the wave is set up; nothing spawns
        return play;
    }
    std::vector<GItemDrop*> ShownDrops(int kind) {
        std::vector<GItemDrop*> all, shown;
        World().FindComponents<GItemDrop>(all);
        for (GItemDrop* d : all)
            if (d->Kind() == kind) shown.push_back(d);
        return shown;
    }
};

TEST_F(BattleProgress, KillsDropSoulThatTheHeroTurnsIntoExperience) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    // Enemies placed by SpawnEnemy don't raise this count, yet their kills lower it, so it must
    // start above 2 to stay positive after both kills.
    const int live = play->countLiveMob();
    ASSERT_GT(live, 2);
    GPlayer::instance->SetWorldPosition({0, 0, 0});
    for (int kind : {3000, 3500}) {
        GEnemy* e = SpawnEnemy(kind, {0.5f, 0.5f, 0});
        int64_t damage = e->healthPointMax();
        // The killing blow returns 2. The repeat returns 0 and must not add a second kill, a
        // second set of drops or another step down in the live count.
        EXPECT_EQ(e->SetDamage(nullptr, damage), 2);
        EXPECT_EQ(e->SetDamage(nullptr, damage), 0) << "a second hit on the dead does nothing";
        H().Step();
        EXPECT_FALSE(e->GetNode()->ActiveSelf());
    }
    EXPECT_EQ(play->countLiveMob(), live - 2);
    EXPECT_EQ(play->countOfEnemiesKilled(), 2);
    EXPECT_EQ(play->killedMob, (std::vector<int>{3000, 3500}));
    EXPECT_EQ(play->itemDrops.size(), 6u) << "one soul for a mob, five for a boss";
    // The hero stands among them: after the half-second age and the 0.2 s flight every soul is in.
    H().StepSeconds(1);
    // The six souls bring 600 in all. The first level costs 475, which leaves 125 as experience at
    // level 2.
    EXPECT_EQ(play->totalSoul(), 600);
    EXPECT_EQ(play->exp(), 600 - 475);
    EXPECT_EQ(play->Lv(), 2);
}

TEST_F(BattleProgress, LevelsGainedTogetherAreOfferedOneAfterAnother) {
    ChoiceScreen screen;
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    BattleLink::Install(&screen);
    // The first two levels cost 475 and 625, so 1200 soul lifts the hero from level 1 to 3 with
    // 100 left over, and two choices are owed.
    play->AddSoul(475 + 625 + 100);
    H().Step();
    EXPECT_EQ(play->Lv(), 3);
    for (int choice = 0; choice < 2; ++choice) {
        ASSERT_TRUE(H().StepUntil([&] { return screen.open; }, 120));
        // The choice is held open for 30 frames, so that a second offer made too early would show
        // up in openedWhileOpen.
        H().Step(30);
        screen.open = false;  // the player picks
        H().Step();
    }
    // Two further seconds give a surplus third offer time to appear.
    H().StepSeconds(2);
    EXPECT_EQ(screen.opened, 2);
    EXPECT_EQ(screen.openedWhileOpen, 0);
    EXPECT_FALSE(play->isLevelUpPending);

    // At the highest level soul is neither stored nor counted.
    const int top = play->GenerateMaxBattleLv();
    play->AddSoul(1000000);
    H().Step();
    // Climbing from level 1 to the top takes top - 1 choices, and opened already holds the two
    // made above. With a top of 10, for example, seven rounds remain. The bound on i ends the loop
    // even if no further offer comes.
    for (int i = 0; i < top && screen.opened < top - 1; ++i) {
        H().StepUntil([&] { return screen.open; }, 120);
        screen.open = false;
        H().Step();
    }
    H().StepSeconds(2);
    EXPECT_EQ(play->Lv(), top);
    EXPECT_EQ(play->exp(), 0);
    const int soul = play->totalSoul();
    play->AddSoul(100);
    EXPECT_EQ(play->totalSoul(), soul);
    EXPECT_EQ(play->pendingSoul(), 0);
}

TEST_F(BattleProgress, ArtifactPiecesStartWhereTheyLandEachLife) {
    // The stage is chosen before Wave loads the scene, and the assertion on the stage's Id
    // confirms that the choice took effect.
    PlayerValues::selectedStage.SetAt(0, 21);
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    ASSERT_GT(play->stageData->Id, 20);
    // This edits the shared table row. It doesn't leak into later tests, because the fixture
    // resets EnemyTable in TearDown.
    EnemyTable::GetInstance().GetEnemyInfo(3010).DropArtifact00 = 100;
    GPlayer::instance->SetWorldPosition({-4, -4, 0});  // far from the drops: they wait on the ground
    // The two places lie about 3.16 apart, far more than the 0.75 allowed below, so a piece still
    // holding the start of its first life would fail on the second kill.
    for (engine::Vec3 at : {engine::Vec3{2, 2, 0}, engine::Vec3{-1, 3, 0}}) {
        GEnemy* e = SpawnEnemy(3010, at);
        int64_t damage = e->healthPointMax();
        e->SetDamage(nullptr, damage);
        H().Step();
        std::vector<GItemDrop*> pieces = ShownDrops(GItemDrop::kArtifactPiece);
        ASSERT_EQ(pieces.size(), 1u);
        GItemDrop* piece = pieces.front();
        EXPECT_LE(engine::Vec3::Distance(piece->startPosition, at), 0.75f);
        EXPECT_EQ(piece->startPosition, piece->worldPosition());
        EXPECT_FLOAT_EQ(piece->groundTime, 0);
        piece->GetNode()->SetActive(false);  // back to the pool for the second kill
    }
}

TEST_F(BattleProgress, AStageEndsOnceWhateverEndsIt) {
    ChoiceScreen screen;
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    BattleLink::Install(&screen);
    // The first call decides the outcome although its result is delayed by 1.5 seconds. The two
    // later calls, one of them a success, must neither replace it nor add a second result, and the
    // 2 seconds stepped below outlast the delay.
    play->ShowGameResult(false, 1.5f);
    play->ShowGameResult(false);  // the death event as well
    play->ShowGameResult(true);
    H().StepSeconds(2);
    EXPECT_EQ(play->battleState, GameState::Result);
    EXPECT_EQ(screen.results, 1);
    EXPECT_EQ(play->battleLog.Count(BattleEvent::Result), 1u);
    EXPECT_FALSE(play->isSuccessResult);
}

TEST_F(BattleProgress, GaugeFollowsHealthAndHidesWithTheActor) {
    GamePlay* play = Wave();
    ASSERT_NE(play, nullptr);
    GEnemy* e = SpawnEnemy(3000, {3, 3, 0});
    ASSERT_NE(e->hpGauge, nullptr);
    UIGaugeHP* gauge = e->hpGauge;
    EXPECT_FLOAT_EQ(gauge->progress->FillAmount(), 1);
    // Integer division makes the 0.75 below exact only when the maximum is a multiple of four: 100
    // loses 25 and keeps 75, while 102 would also lose 25 and show about 0.755.
    int64_t damage = e->healthPointMax() / 4;
    e->SetDamage(nullptr, damage);
    H().Step();
    EXPECT_FLOAT_EQ(gauge->progress->FillAmount(), 0.75f);
    EXPECT_EQ(gauge->label->Text(), std::to_string(e->healthPoint()));
    e->SetHealthPointMax(0);
    // Drawn directly, so the zero maximum is tested without running a whole frame.
    gauge->Draw();
    EXPECT_FLOAT_EQ(gauge->progress->FillAmount(), 0) << "no maximum shows an empty bar";
    e->SetHealthPointMax(100);
    // 1000 exceeds the restored maximum of 100, so this hit kills, and the gauge must be hidden
    // after the next frame.
    damage = 1000;
    e->SetDamage(nullptr, damage);
    H().Step();
    EXPECT_FALSE(gauge->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace tz::test
