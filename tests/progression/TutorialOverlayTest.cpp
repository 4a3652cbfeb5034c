// The tutorial overlay: the catch-up from the stored progress and the player's data, the lobby's first
// step behind the dimming, the potential and artifact scripts driven through their screens, a notice that
// waits for the lobby tab, and the ready screen's steps through the entry points it uses.
#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Random.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "progression/ProgressionScreens.h"
#include "progression/TutorialScreenLink.h"
#include "progression/UIPanelMainPotential.h"
#include "progression/UIPanelMainPotentialContent.h"
#include "progression/UIPanelMainPotentialSummon.h"
#include "progression/UIPanelMainWeaponInfo.h"
#include "progression/UIPanelSummonWeapon.h"
#include "progression/UIPanelTutorial.h"

namespace tz::test {
namespace {

class TutorialOverlayTest : public GrowthFixture {
  protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        UIPanelMainPotential::tabIndex = 0;
        engine::Random::Gameplay().Seed(3);
    }
    void TearDown() override {
        TutorialScreenLink::Install(nullptr);
        GrowthFixture::TearDown();
    }
    static UIPanelTutorial* Overlay() { return UIPanelTutorial::Instance(); }
    // Waits for the overlay to point at something, then presses the copy.
    bool PressCopy() {
        if (!H().StepUntil([] { return Overlay() && Overlay()->GetCopy(); }, 600)) return false;
        return Click(Overlay()->GetCopy());
    }
    bool WaitForPopup(int index) {
        return H().StepUntil(
            [index] { return Overlay() && Shown(Overlay()->m_popup[static_cast<size_t>(index)]); }, 600);
    }
    UIPanelMainPotential* Potential() { return Screen<UIPanelMainPotential>("PanelMainPotential"); }
    void PlayWeaponBoxScript(bool goldForOneUpgrade);
    static bool ChangingTo(const std::string& scene) {
        return AutoFade::Fading() && AutoFade::Instance()->m_targetScene == scene;
    }
};

TEST_F(TutorialOverlayTest, TheCatchUpSkipsTheStepsThePlayerHasDone) {
    struct Case {
        int stored, stage, potential, boxExp, artifactLevel, gold, bestWave, expected;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, 1, 0},      // a new player
        {0, 1, 0, 0, 0, 10, 1, 10},    // gold from somewhere: past the battle start
        {0, 1, 0, 0, 0, 0, 2, 20},     // reached wave 2 of the first stage
        {10, 1, 0, 0, 0, 0, 2, 20},    //
        {0, 8, 0, 0, 0, 0, 1, 70},     // restored at stage 8 without potential or box
        {0, 12, 0, 0, 0, 0, 1, 80},    //
        {0, 22, 0, 0, 0, 0, 1, 100},   //
        {0, 3, 1, 1, 0, 0, 1, 40},     //
        {20, 3, 0, 0, 0, 0, 1, 20},    // the potential step still to do
        {20, 3, 1, 0, 0, 0, 1, 30},    //
        {30, 6, 0, 1, 0, 0, 1, 60},    //
        {61, 11, 0, 0, 0, 0, 1, 61},   // rule 8 ends the walk below stage 12
        {75, 30, 5, 5, 5, 5, 5, 75},   // between the steps: nothing applies
        {85, 15, 0, 0, 0, 0, 1, 85},   //
        {85, 15, 0, 0, 1, 0, 1, 100},  // owns the first artifact
        {90, 21, 0, 0, 1, 0, 1, 100},  //
    };
    for (const Case& c : cases) {
        PlayerCounters::ResetStatics();
        PlayerCounters::SetStageProgress(c.stage);
        PlayerCounters::potentialLevels.SetAt(0, c.potential);
        PlayerCounters::SetSummonExp(c.boxExp);
        PlayerCounters::artifactLevels.SetAt(0, c.artifactLevel);
        PlayerCounters::SetGold(c.gold);
        PlayerCounters::SetFrontierWave(c.bestWave);
        EXPECT_EQ(UIPanelTutorial::CatchUp(c.stored), c.expected)
            << "stored " << c.stored << ", stage " << c.stage << ", potential " << c.potential << ", box "
            << c.boxExp << ", artifact " << c.artifactLevel;
    }
    EXPECT_EQ(UIPanelTutorial::NextOf(0), 10);
    EXPECT_EQ(UIPanelTutorial::NextOf(90), 100);
    EXPECT_EQ(UIPanelTutorial::NextOf(100), 100);
    EXPECT_EQ(UIPanelTutorial::NextOf(55), 55);
}

TEST_F(TutorialOverlayTest, AFinishedPlayerGetsNoOverlay) {
    SetTutorialProgress(0);
    PlayerCounters::SetStageProgress(22);
    EnterLobby();
    EXPECT_EQ(TutorialProgress(), 100);
    EXPECT_EQ(Overlay(), nullptr);
    UIPanelTutorial::OpenTutorial();
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(TutorialOverlayTest, ANewPlayerIsPointedAtTheBattleStartAndOnlyTheCopyTakesTouches) {
    SetTutorialProgress(0);
    // Without a battle to start the first step waits.
    EnterLobby();
    H().StepSeconds(1.0f);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::None);
    World().RegisterScene("GamePlay", [](engine::Scene&, engine::World&) {});
    EnterLobby();
    ASSERT_NE(Overlay(), nullptr);
    H().Step(2);
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::BattleStart);
    ASSERT_NE(Overlay()->GetCopy(), nullptr);
    EXPECT_EQ(Overlay()->GetTarget(), Lobby()->m_btnStartBattle);
    EXPECT_TRUE(Shown(Overlay()->m_blackscreen));
    EXPECT_TRUE(Shown(Overlay()->m_obFinger));
    // The dimming takes a tap meant for another control.
    ASSERT_TRUE(PressTab(0));
    EXPECT_EQ(UIPanelMainFore::get()->GetCurrentTab(), 1);
    ASSERT_TRUE(Click(Overlay()->GetCopy()));
    EXPECT_EQ(TutorialProgress(), 10);
    EXPECT_EQ(PlayerCounters::GetStamina(), 20);
    EXPECT_TRUE(ChangingTo("GamePlay"));
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::None);
    EXPECT_FALSE(Shown(Overlay()->m_blackscreen));
}

TEST_F(TutorialOverlayTest, ThePotentialScriptRunsThroughThePotentialScreen) {
    // The script ends at the battle start, which changes only to a scene the game has.
    World().RegisterScene("GamePlay", [](engine::Scene&, engine::World&) {});
    SetTutorialProgress(20);
    PlayerCounters::SetStageProgress(2);
    PlayerCounters::SetGold(10);
    EnterLobby();
    ASSERT_TRUE(WaitForPopup(2));
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::Potential);
    EXPECT_EQ(TextOf(Overlay()->m_strPopupNoticeDesc), widgets::LocalText::GetText("Text047"));
    EXPECT_TRUE(Shown(Overlay()->m_popupIcons[4]));
    ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[2]));
    EXPECT_EQ(PlayerCounters::GetGold(), 50);
    PlayerCounters::SetGold(1000);  // enough for three upgrades
    ASSERT_TRUE(PressCopy());       // the potential tab
    ASSERT_NE(Potential(), nullptr);
    ASSERT_TRUE(Shown(Potential()->GetNode()));
    while (PotentialTable::GetInstance().GetTotalLevel() < 3) {
        ASSERT_TRUE(H().StepUntil(
            [&] { return Overlay()->GetTarget() == Potential()->m_btnUpgrade && Overlay()->GetCopy(); },
            600));
        const int before = PotentialTable::GetInstance().GetTotalLevel();
        ASSERT_TRUE(Click(Overlay()->GetCopy()));
        EXPECT_EQ(PotentialTable::GetInstance().GetTotalLevel(), before + 1);
        // The finger comes back only once the result popup is closed.
        ASSERT_TRUE(H().StepUntil([&] { return Shown(Potential()->m_objectResultCloseTab); }, 600));
        H().StepSeconds(0.5f);
        EXPECT_EQ(Overlay()->GetCopy(), nullptr);
        ASSERT_TRUE(Click(Potential()->m_btnExitResult));
    }
    ASSERT_TRUE(PressCopy());  // the lobby tab
    EXPECT_EQ(UIPanelMainFore::get()->GetCurrentTab(), 1);
    EXPECT_EQ(TutorialProgress(), 20);
    ASSERT_TRUE(PressCopy());  // the battle start
    EXPECT_EQ(TutorialProgress(), 30);
    EXPECT_TRUE(ChangingTo("GamePlay"));
}

TEST_F(TutorialOverlayTest, ANoticeWaitsForTheLobbyTabAndItsNextButtonCompletesTheStep) {
    SetTutorialProgress(40);
    PlayerCounters::SetStageProgress(4);
    EnterLobby();
    ASSERT_TRUE(PressTab(0));
    H().StepSeconds(1.0f);
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::None);
    ASSERT_TRUE(PressTab(1));
    ASSERT_TRUE(WaitForPopup(2));
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::Attendance);
    EXPECT_TRUE(Shown(Overlay()->m_popupIcons[0]));
    EXPECT_EQ(TextOf(Overlay()->m_strPopupNoticeDesc), widgets::LocalText::GetText("Text049"));
    ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[2]));
    EXPECT_EQ(TutorialProgress(), 50);
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::None);
    EXPECT_FALSE(Shown(Overlay()->m_popup[2]));
}

// Also for a player who comes back to the step holding copies of the first artifact already (the step
// began before, the game was left after its summon, and more summons followed): the obtain comes.
TEST_F(TutorialOverlayTest, TheArtifactScriptSummonsAndObtainsTheFirstArtifact) {
    for (const int copiesBefore : {0, 2}) {
        SCOPED_TRACE(copiesBefore);
        SetTutorialProgress(80);
        PlayerCounters::SetStageProgress(21);
        PlayerCounters::artifactLevels.SetAt(0, 0);
        PlayerCounters::artifactCopies.SetAt(0, copiesBefore);
        PlayerCounters::SetArtifactPieces(0);
        EnterLobby();
        ASSERT_TRUE(WaitForPopup(2));
        EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::Artifact);
        ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[2]));
        EXPECT_EQ(PlayerCounters::GetArtifactPieces(), 30);
        ASSERT_TRUE(PressCopy());  // the potential tab
        ASSERT_NE(Potential(), nullptr);
        ASSERT_TRUE(H().StepUntil([&] { return Overlay()->GetCopy(); }, 60));
        EXPECT_EQ(Overlay()->GetTarget(), Potential()->GetTabButtonOfArtifact());
        EXPECT_EQ(Overlay()->GetCopy()->Parent(), Overlay()->m_parentOfButton[1]);
        ASSERT_TRUE(PressCopy());  // the artifact tab
        EXPECT_EQ(UIPanelMainPotential::tabIndex, 1);
        ASSERT_TRUE(PressCopy());  // the single summon
        if (copiesBefore == 0) {
            EXPECT_EQ(PlayerCounters::artifactCopies.GetAt(0), 1) << "the first artifact";
        }
        auto* reveal = Screen<UIPanelMainPotentialSummon>("PanelMainPotentialSummon");
        ASSERT_NE(reveal, nullptr);
        ASSERT_TRUE(H().StepUntil([&] { return Shown(reveal->m_objCloseTab); }, 600));
        EXPECT_EQ(Overlay()->GetCopy(), nullptr) << "the reveal is still open";
        ASSERT_TRUE(Click(reveal->m_objCloseTab));
        ASSERT_TRUE(H().StepUntil([&] { return Overlay()->GetCopy(); }, 60)) << "the step waits for ever";
        EXPECT_EQ(Overlay()->GetTarget(), Potential()->GetArtifactContent(0)->GetButtonObtain());
        ASSERT_TRUE(Click(Overlay()->GetCopy()));
        EXPECT_EQ(TutorialProgress(), 90);
        EXPECT_EQ(PlayerCounters::artifactLevels.GetAt(0), 1);
        // The next opening finishes the tutorial.
        UIPanelTutorial::OpenTutorial();
        EXPECT_EQ(TutorialProgress(), 100);
    }
}

// With gold for one upgrade only, the finger leads on to the lobby instead of waiting on an upgrade
// the player cannot pay for.
TEST_F(TutorialOverlayTest, ThePotentialScriptLeadsOnWhenTheGoldRunsOut) {
    World().RegisterScene("GamePlay", [](engine::Scene&, engine::World&) {});
    SetTutorialProgress(20);
    PlayerCounters::SetStageProgress(2);
    EnterLobby();
    ASSERT_TRUE(WaitForPopup(2));
    ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[2]));
    PlayerCounters::SetGold(PotentialTable::GetInstance().GetNextPotentialCost());
    ASSERT_TRUE(PressCopy());  // the potential tab
    ASSERT_TRUE(H().StepUntil(
        [&] { return Overlay()->GetTarget() == Potential()->m_btnUpgrade && Overlay()->GetCopy(); }, 600));
    ASSERT_TRUE(Click(Overlay()->GetCopy()));
    ASSERT_TRUE(H().StepUntil([&] { return Shown(Potential()->m_objectResultCloseTab); }, 600));
    ASSERT_TRUE(Click(Potential()->m_btnExitResult));
    ASSERT_TRUE(H().StepUntil([&] { return Overlay()->GetCopy() != nullptr; }, 600));
    EXPECT_NE(Overlay()->GetTarget(), Potential()->m_btnUpgrade);
    ASSERT_TRUE(PressCopy());  // the lobby tab
    ASSERT_TRUE(PressCopy());  // the battle start
    EXPECT_EQ(TutorialProgress(), 30);
    EXPECT_EQ(PotentialTable::GetInstance().GetTotalLevel(), 1);
}

void TutorialOverlayTest::PlayWeaponBoxScript(bool goldForOneUpgrade) {
    RegisterProgressionScreens();
    SetTutorialProgress(30);
    PlayerCounters::SetStageProgress(3);
    PlayerCounters::SetGold(100000);
    PlayerCounters::weaponPieces.SetAt(0, 100);
    EnterLobby();
    ASSERT_TRUE(WaitForPopup(2));
    EXPECT_EQ(Overlay()->isRunningTutorial(), TutorialStep::WeaponBox);
    EXPECT_EQ(PlayerCounters::GetSummonStones(), 35) << "enough stones for one box";
    ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[2]));
    ASSERT_TRUE(PressCopy());  // the lobby's summon button
    ASSERT_TRUE(PressCopy());  // open the box
    auto* received = Screen<UIPanelMainShopGetItems>("PanelMainShopGetItems");
    ASSERT_TRUE(H().StepUntil([&] {
        received = Screen<UIPanelMainShopGetItems>("PanelMainShopGetItems");
        return received && Shown(received->GetNode()) && received->CanClose();
    }));
    EXPECT_EQ(Overlay()->GetCopy(), nullptr) << "the finger waits for the box's contents to be closed";
    ASSERT_TRUE(Click(received->m_btnExit));
    ASSERT_TRUE(PressCopy());  // close the summon screen
    ASSERT_TRUE(PressCopy());  // the weapon tab
    EXPECT_EQ(UIPanelMainFore::get()->GetCurrentTab(), 0);
    ASSERT_TRUE(PressCopy());  // weapon slot 0
    auto* info = Screen<UIPanelMainWeaponInfo>("PanelMainWeaponInfo");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Shown(info->GetNode()));
    if (goldForOneUpgrade) {
        // Short of gold after one upgrade, the finger leads on instead of waiting on a disabled button.
        const WeaponCatalog& catalog = WeaponCatalog::Instance();
        const int grade = catalog.GetWeaponInfo(info->weaponId)->GetGrade();
        PlayerCounters::SetGold(catalog.GetUpgradeGold(grade, PlayerCounters::weaponLevels.GetAt(0)));
        ASSERT_TRUE(PressCopy());
        EXPECT_EQ(PlayerCounters::weaponLevels.GetAt(0), 2);
    }
    // Otherwise the upgrade stays pointed at until the first weapon is above level 2.
    while (PlayerCounters::weaponLevels.GetAt(0) <= 2 && !goldForOneUpgrade) {
        const int level = PlayerCounters::weaponLevels.GetAt(0);
        ASSERT_TRUE(PressCopy());
        ASSERT_EQ(PlayerCounters::weaponLevels.GetAt(0), level + 1);
    }
    ASSERT_TRUE(H().StepUntil(
        [&] { return Overlay()->GetTarget() == info->GetButtonExit() && Overlay()->GetCopy(); }, 60));
    ASSERT_TRUE(Click(Overlay()->GetCopy()));
    EXPECT_EQ(TutorialProgress(), 40);
    EXPECT_FALSE(Shown(info->GetNode()));
}

TEST_F(TutorialOverlayTest, TheWeaponBoxScriptOpensABoxAndUpgradesTheFirstWeapon) {
    PlayWeaponBoxScript(false);
}

TEST_F(TutorialOverlayTest, TheWeaponBoxScriptLeadsOnWhenTheGoldRunsOut) {
    PlayWeaponBoxScript(true);
}

// A ready screen with its two buttons and a block count the test sets.
class FakeReadyScreen final : public TutorialScreenLink {
  public:
    engine::Node* createBlock = nullptr;
    engine::Node* start = nullptr;
    int blocks = 0;
    bool IsReadyOpen() const override { return createBlock != nullptr; }
    engine::Node* GetReadyCreateBlockButton() const override { return createBlock; }
    engine::Node* GetReadyStartButton() const override { return start; }
    int GetBattleBlocksCount() const override { return blocks; }
};

TEST_F(TutorialOverlayTest, TheReadyScreenStepsAskForTwoBlocksBeforeTheStart) {
    World().GetResources().RegisterPrefab("Panel/PanelReady", [](engine::World&) {
        auto root = BuildScreenRoot("PanelReady", "UI", 8);
        root->AddComponent<UIPanelBasic>();
        BuildButton(*root, "BtnCreateBlock", "Ready_Create", {300, 150}, 1, {-200, -700, 0});
        BuildButton(*root, "BtnStart", "Ready_Start", {300, 150}, 1, {200, -700, 0});
        return root;
    });
    SetTutorialProgress(10);
    EnterLobby();
    UIPanelBasic* ready = GameBasic::Instance()->GetPanel("PanelReady");
    ASSERT_NE(ready, nullptr);
    FakeReadyScreen screen;
    screen.createBlock = ready->GetNode()->Find("BtnCreateBlock");
    screen.start = ready->GetNode()->Find("BtnStart");
    int created = 0, started = 0;
    GameDefine::Define::AddClickEventListener(screen.createBlock, [&](engine::Node*) { ++created; });
    GameDefine::Define::AddClickEventListener(screen.start, [&](engine::Node*) { ++started; });
    TutorialScreenLink::Install(&screen);
    GameBasic::Instance()->gameState = GameSceneState::Play;

    ASSERT_TRUE(PressCopy());
    EXPECT_EQ(created, 1);
    EXPECT_EQ(UIPanelTutorial::RunningTutorial(), TutorialStep::ReadyStart);
    ASSERT_TRUE(WaitForPopup(0));
    ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[0]));
    ASSERT_TRUE(WaitForPopup(1));
    ASSERT_TRUE(Click(Overlay()->m_btnPopupNext[1]));
    EXPECT_FALSE(Shown(Overlay()->m_popup[1]));
    screen.blocks = 1;
    H().StepSeconds(0.5f);
    EXPECT_EQ(Overlay()->GetCopy(), nullptr) << "one block is not enough in this step";
    screen.blocks = 2;
    ASSERT_TRUE(PressCopy());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(TutorialProgress(), 20);
    EXPECT_EQ(UIPanelTutorial::RunningTutorial(), TutorialStep::None);
}

}  // namespace
}  // namespace tz::test
