// The battle's screens driven through their buttons in the real battle scene: ready, in-battle, the
// ability choice, pause and the result, and the road back to the lobby.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "board/BoardFixture.h"
#include "board/UIPanelPause.h"
#include "board/UIPanelResult.h"
#include "board/UIPanelSelectAbility.h"
#include "board/UISlotAbility.h"
#include "core/define/AudioManager.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/StageTable.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/FrameLink.h"
#include "frame/GameLobby.h"
#include "frame/SwitchButton.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"

namespace tz::test {
namespace {

class BattleScreens : public BoardFixture {
  protected:
    // A block placed and the wave started through the start button.
    void StartWave() {
        if (Board()->GetBattleBlocksCount() == 0) {
            ASSERT_TRUE(PlaceFirstBlock());
        }
        Ready()->UpdateWindow();
        ASSERT_TRUE(ClickNode(Ready()->m_btnStart));
        ASSERT_TRUE(H().StepUntil([] { return GamePlay::get()->IsInBattleMode(); }, 300));
    }
    UIPanelGame* Game() const { return UIPanelGame::get(); }
    template <class T>
    T* Screen(std::string_view name) const {
        return dynamic_cast<T*>(GamePlay::get()->FindPanel(name));
    }
    float TimeScale() { return World().GetTime().timeScale; }
};

TEST_F(BattleScreens, ReadyBattleLevelUpNextReadyResultAndBackToTheLobby) {
    StageRow& row = ShortStage(2, 2);
    row.stone = ProtectedInt(9);
    row.gold = ProtectedInt(100);
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    const int stage = PlayerCounters::GetStageProgress();
    EXPECT_FALSE(Ready()->m_btnClearBonusBox->ActiveSelf()) << "no kills before the first wave";
    StartWave();
    EXPECT_FALSE(Ready()->GetNode()->ActiveSelf());
    EXPECT_FALSE(Board()->GetNode()->ActiveSelf()) << "the board rests during a wave";
    H().StepSeconds(2);
    Game()->UpdateWindow();
    EXPECT_EQ(LabelText(Game()->m_strWave), "WAVE 1/2");
    EXPECT_EQ(LabelText(Game()->m_strRemainTime01).size(), 2u);
    EXPECT_TRUE(Game()->m_objectRemainTime->ActiveSelf());

    // A level-up offers the choice with the battle frozen; a pick resumes it.
    play->AddSoul(10000);
    auto* choice = Screen<UIPanelSelectAbility>("PanelSelectAbility");
    ASSERT_TRUE(H().StepUntil(
        [&] {
            choice = Screen<UIPanelSelectAbility>("PanelSelectAbility");
            return choice && choice->GetNode()->ActiveSelf();
        },
        300));
    EXPECT_EQ(TimeScale(), 0);
    ASSERT_EQ(choice->offered().size(), 3u);
    EXPECT_NE(choice->offered()[0], choice->offered()[1]);
    const int taken = choice->offered()[1];
    ASSERT_TRUE(ClickNode(choice->m_content[1]->GetNode()));
    EXPECT_EQ(play->GetAbilityLv(taken), 1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(Game()->m_obNoticeObtainAbility->ActiveSelf());

    // The wave ends; the next board phase offers the kills' SP in the bonus box.
    ASSERT_TRUE(H().StepUntil(
        [&] {
            UIPanelSelectAbility* c = Screen<UIPanelSelectAbility>("PanelSelectAbility");
            if (c && c->GetNode()->ActiveSelf()) ClickNode(c->m_content[0]->GetNode());
            return play->GetCurrentGameState() == GameState::Ready && Ready()->GetNode()->ActiveSelf();
        },
        60 * 120));
    ASSERT_TRUE(Ready()->m_btnClearBonusBox->ActiveSelf());
    Ready()->UpdateWindow();
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(Ready()->m_btnCreateBlock)) << "the box comes first";
    const int sp = play->GetTotalSP();
    const size_t waiting = Board()->waitingBlocks().size();
    ASSERT_TRUE(ClickNode(Ready()->m_btnClearBonusBox));
    EXPECT_FALSE(Ready()->m_btnClearBonusBox->ActiveSelf());
    H().StepSeconds(3);
    SettleBatch();
    EXPECT_GE(play->GetTotalSP(), sp + 20) << "twenty coins of at least 1 SP";
    EXPECT_GE(Board()->waitingBlocks().size(), std::min<size_t>(waiting, 2));
    StartWave();
    ASSERT_TRUE(H().StepUntil(
        [&] {
            UIPanelSelectAbility* c = Screen<UIPanelSelectAbility>("PanelSelectAbility");
            if (c && c->GetNode()->ActiveSelf()) ClickNode(c->m_content[0]->GetNode());
            UIPanelResult* r = Screen<UIPanelResult>("PanelResult");
            return r && r->GetNode()->ActiveSelf();
        },
        60 * 120));

    auto* result = Screen<UIPanelResult>("PanelResult");
    EXPECT_TRUE(play->isSuccessResult);
    EXPECT_EQ(LabelText(result->m_strTitle), "Victory!");
    EXPECT_EQ(LabelText(result->m_progressWave), "Waves 2/2");
    EXPECT_EQ(PlayerCounters::GetStageProgress(), stage + 1) << "the stage is unlocked";
    ASSERT_GE(result->placedCells().size(), 2u);
    EXPECT_EQ(result->placedCells()[0]->m_portrait->spriteName, "1003");
    EXPECT_EQ(LabelText(result->placedCells()[1]->m_strCount), "x100") << "all kills: the whole gold";
    auto& settings = engine::StoredSettings::Global();
    for (const char* key : {"A0", "A2", "D4", "D5"}) EXPECT_TRUE(settings.HasKey(key)) << key;
    EXPECT_FALSE(result->GetButtonExit()->ActiveSelf()) << "the exit waits 2 s";
    H().StepSeconds(2.1f);
    ASSERT_TRUE(ClickNode(result->GetButtonExit()));
    EXPECT_TRUE(H().StepUntil([] { return GameLobby::get() != nullptr; }, 300));
}

TEST_F(BattleScreens, PauseResumesByEveryWayOutAndGiveUpEndsInADefeat) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    StartWave();
    H().StepSeconds(2);
    ASSERT_TRUE(ClickNode(Game()->m_btnPause));
    auto* pause = Screen<UIPanelPause>("PanelPause");
    ASSERT_TRUE(pause && pause->GetNode()->ActiveSelf());
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_FALSE(pause->m_obContent->GetNode()->ActiveSelf()) << "no ability taken, no cell";
    H().PressBack();
    H().Step(2);
    EXPECT_FALSE(pause->GetNode()->ActiveSelf());
    EXPECT_EQ(TimeScale(), 1) << "the back key resumes too";
    EXPECT_FALSE(GameDefine::Define::isPause);

    ASSERT_TRUE(ClickNode(Game()->m_btnPause));
    ASSERT_TRUE(ClickNode(pause->m_btnResume));
    EXPECT_EQ(TimeScale(), 1);

    ASSERT_TRUE(ClickNode(Game()->m_btnPause));
    ASSERT_TRUE(ClickNode(pause->m_btnHome));
    H().StepSeconds(0.3f);
    auto* result = Screen<UIPanelResult>("PanelResult");
    ASSERT_TRUE(result && result->GetNode()->ActiveSelf());
    EXPECT_FALSE(play->isSuccessResult);
    EXPECT_EQ(LabelText(result->m_strTitle), "Defeat");
}

TEST_F(BattleScreens, TheDoubleSpeedSwitchIsStoredAndHoldsInBattleOnly) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    StartWave();
    ASSERT_TRUE(ClickNode(Game()->m_btnGameSpeed->GetNode()));
    EXPECT_EQ(engine::StoredSettings::Global().GetInt("2xSpeed", 0), 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1.5f);
    ASSERT_TRUE(ClickNode(Game()->m_btnPause));
    ASSERT_TRUE(ClickNode(Screen<UIPanelPause>("PanelPause")->m_btnResume));
    EXPECT_FLOAT_EQ(TimeScale(), 1.5f) << "resuming keeps the double speed";
    Game()->SettingBattle(false);
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "the ready look always runs at 1";
    Game()->SettingBattle(true);
    EXPECT_FLOAT_EQ(TimeScale(), 1.5f);
}

TEST_F(BattleScreens, StartIsRefusedWhileABatchSlidesIn) {
    GamePlay* play = EnterWithABlock(1000);
    ASSERT_TRUE(play);
    Ready()->UpdateWindow();
    const int sp = play->GetTotalSP();
    ASSERT_TRUE(ClickNode(Ready()->m_btnCreateBlock));
    ASSERT_TRUE(Board()->isCreatingBlock);
    ASSERT_TRUE(ClickNode(Ready()->m_btnStart));
    H().StepSeconds(0.5f);
    EXPECT_EQ(play->GetCurrentGameState(), GameState::Ready) << "no wave starts over a running batch";
    SettleBatch();
    EXPECT_LT(play->GetTotalSP(), sp) << "the batch was paid and its items are on offer";
    EXPECT_FALSE(Board()->waitingBlocks().empty());
}

// While the start waits the board takes no drag: a placed block stays on its cell and joins the wave.
TEST_F(BattleScreens, TheBoardTakesNoDragWhileTheStartWaits) {
    GamePlay* play = EnterWithABlock();
    ASSERT_TRUE(play);
    ASSERT_EQ(Board()->GetBattleBlocksCount(), 1);
    GBlock* placed = Board()->battleWeapons[0];
    const engine::Vec3 cell = CellPosition(2, 3);
    Ready()->UpdateWindow();
    ASSERT_TRUE(ClickNode(Ready()->m_btnStart));
    engine::Input& input = World().GetInput();
    input.QueueTouch(0, ScreenOf(placed->GetNode()->Position()), engine::TouchPhase::Began);
    H().Step();
    input.QueueTouch(0, ScreenOf(cell + engine::Vec3{0, -2, 0}), engine::TouchPhase::Moved);
    H().Step();
    EXPECT_EQ(Board()->draggedBlock(), nullptr);
    EXPECT_FLOAT_EQ(placed->GetNode()->Position().y, cell.y) << "the block left its cell";
    ASSERT_TRUE(H().StepUntil([&] { return play->IsInBattleMode(); }, 300));
    EXPECT_EQ(play->battleWeaponKinds, (std::vector<int>{placed->Kind()})) << "the wave has the block";
    input.QueueTouch(0, ScreenOf(cell), engine::TouchPhase::Ended);
    H().Step();
}

// A block a second finger holds when the start is pressed goes back to its cell and fights in the wave.
TEST_F(BattleScreens, ABlockHeldAtTheStartGoesBackToItsCell) {
    GamePlay* play = EnterWithABlock(1000);
    ASSERT_TRUE(play);
    GBlock* held = Board()->battleWeapons[0];
    const engine::Vec3 home = held->GetNode()->Position();
    BuyBatch();
    ASSERT_FALSE(Board()->waitingBlocks().empty());
    PlaceOn(Board()->waitingBlocks()[0], 1, 2);
    ASSERT_EQ(Board()->GetBattleBlocksCount(), 2);
    engine::Input& input = World().GetInput();
    input.QueueTouch(0, ScreenOf(home), engine::TouchPhase::Began);
    H().Step();
    input.QueueTouch(0, ScreenOf(home + engine::Vec3{0, -1.5f, 0}), engine::TouchPhase::Moved);
    H().Step();
    ASSERT_EQ(Board()->draggedBlock(), held);
    Ready()->m_btnStart->GetComponent<widgets::EventListener>()->InvokeClick();
    EXPECT_EQ(Board()->draggedBlock(), nullptr);
    EXPECT_FLOAT_EQ(held->GetNode()->Position().y, home.y) << "the block stayed where the finger is";
    ASSERT_TRUE(H().StepUntil([&] { return play->IsInBattleMode(); }, 300));
    EXPECT_EQ(play->battleWeaponKinds.size(), 2u) << "the held block was left out of the wave";
    EXPECT_NE(std::find(play->battleWeaponKinds.begin(), play->battleWeaponKinds.end(), held->Kind()),
              play->battleWeaponKinds.end());
    input.QueueTouch(0, ScreenOf(home), engine::TouchPhase::Ended);
    H().Step();
}

// Each ready phase starts the batch price over, and the screen shows it from its first frame.
TEST_F(BattleScreens, TheNextReadyPhaseShowsTheFirstBatchPriceAtOnce) {
    GamePlay* play = EnterWithABlock(1000);
    ASSERT_TRUE(play);
    Ready()->UpdateWindow();
    BuyBatch();
    Ready()->UpdateWindow();
    ASSERT_EQ(LabelText(Ready()->m_strCostOfSP), "80") << "after two paid batches";
    StartWave();
    play->SetGameState(GameState::Ready);
    EXPECT_EQ(LabelText(Ready()->m_strCostOfSP), "50");
}

// The tutorial's ready step asks for two placed blocks before the start; otherwise one will do.
TEST_F(BattleScreens, TheTutorialsReadyStepNeedsTwoBlocksForTheStart) {
    struct TutorialAt final : FrameLink {
        int step = 0;
        int GetRunningTutorialStep() const override { return step; }
    } link;
    FrameLink::Install(&link);
    GamePlay* play = EnterWithABlock(1000);
    ASSERT_TRUE(play);
    for (const auto& [step, enabled] : {std::pair{20, false}, std::pair{0, true}, std::pair{50, true}}) {
        link.step = step;
        Ready()->UpdateWindow();
        EXPECT_EQ(GameDefine::Define::isButtonEnable(Ready()->m_btnStart), enabled) << "step " << step;
    }
    FrameLink::Install(nullptr);
}

// Fewer abilities below their maximum than three: those are offered; none: the battle goes on at once.
TEST_F(BattleScreens, TheChoiceOffersWhatIsLeftAndNoneResumes) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    StartWave();
    AbilityTable& table = AbilityTable::GetInstance();
    const std::vector<int> drawable = table.GetDrawableAbilities();
    ASSERT_GE(drawable.size(), 3u);
    play->dicAbility.clear();
    auto maxOut = [&](int id) {
        const int top = table.GetRow(id).GetMaxLevel();
        for (auto& [taken, level] : play->dicAbility)
            if (taken == id) {
                level = top;
                return;
            }
        play->dicAbility.emplace_back(id, top);
    };
    for (size_t i = 2; i < drawable.size(); ++i) maxOut(drawable[i]);
    BattleLink& link = BattleLink::Get();
    ASSERT_TRUE(link.ShowSelectAbility());
    auto* choice = Screen<UIPanelSelectAbility>("PanelSelectAbility");
    std::vector<int> offered = choice->offered();
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{drawable[0], drawable[1]})) << "both that are left";
    EXPECT_FALSE(choice->m_content[2]->GetNode()->ActiveSelf());
    ASSERT_TRUE(ClickNode(choice->m_content[0]->GetNode()));
    EXPECT_EQ(TimeScale(), 1);

    maxOut(drawable[0]);
    maxOut(drawable[1]);
    EXPECT_FALSE(link.ShowSelectAbility()) << "nothing left to offer";
    EXPECT_EQ(TimeScale(), 1) << "the battle was not left frozen";
    EXPECT_FALSE(GameDefine::Define::isPause);
}

// A stage without enemies pays no stones or gold instead of dividing by a total of 0.
TEST_F(BattleScreens, AResultOverNoEnemiesPaysNothing) {
    ShortStage(1, 0);
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    const int stones = PlayerCounters::GetSummonStones();
    StartWave();
    // With the stone bonus the undivided share would turn into a huge payment.
    play->ApplyAbility(5003);
    ASSERT_TRUE(H().StepUntil(
        [&] {
            auto* r = Screen<UIPanelResult>("PanelResult");
            return r && r->GetNode()->ActiveSelf();
        },
        600));
    EXPECT_TRUE(Screen<UIPanelResult>("PanelResult")->placedCells().empty());
    EXPECT_EQ(PlayerCounters::GetSummonStones(), stones);
}

// The in-battle signature slots: a placed weapon's slot counts its skill's time down as "s, hh"; a deck
// weapon left off the board shows no time and a full overlay.
TEST_F(BattleScreens, SignatureSlotsFollowThePlacedWeaponsByKind) {
    GamePlay* play = EnterBoardPhase({2300, 2310, 2320, 2330, 2340});
    ASSERT_TRUE(play);
    GBlock* placed = PlaceFirstBlock();
    ASSERT_TRUE(placed);
    const int placedKind = placed->Kind();
    StartWave();
    H().StepSeconds(0.5f);
    int withSource = 0, without = 0;
    for (int i = 0; i < UIPanelGame::kSlots; ++i) {
        UISlotAbility* slot = Game()->m_signatureAbilities[static_cast<size_t>(i)];
        const int weapon = PlayerCounters::deckSlots.GetAt(PlayerCounters::deckIndex * 5 + i);
        const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weapon);
        SCOPED_TRACE(weapon);
        EXPECT_EQ(slot->GetNode()->ActiveSelf(), info && info->ability > 0);
        if (!slot->GetNode()->ActiveSelf()) continue;
        const std::string text = LabelText(slot->m_strCooltime);
        if (weapon == placedKind) {
            ++withSource;
            ASSERT_TRUE(slot->sourceBlock);
            const size_t comma = text.find(", ");
            ASSERT_NE(comma, std::string::npos) << text;
            EXPECT_EQ(text.size() - comma - 2, 2u) << "hundredths in two digits: " << text;
            // The kind's own cooldown counts down (the signature rows' cool times: 5 to 12 s).
            EXPECT_GE(std::stoi(text.substr(0, comma)), 3) << text;
            EXPECT_GT(slot->m_portraitProgress->FillAmount(), 0.5f);
            EXPECT_LT(slot->m_portraitProgress->FillAmount(), 1.0f);
        } else {
            ++without;
            EXPECT_EQ(text, "");
            EXPECT_FLOAT_EQ(slot->m_portraitProgress->FillAmount(), 1);
        }
    }
    EXPECT_EQ(withSource, 1);
    EXPECT_GE(without, 1);
}

// The result's sums: stones by the share of kills (halves to even) with their bonus; the best wave of a
// defeat on the highest stage, never 0.
TEST_F(BattleScreens, TheResultPaysByTheShareOfKillsAndRecordsTheBestWave) {
    StageRow& row = ShortStage(5, 6);  // 30 enemies
    row.stone = ProtectedInt(9);
    row.gold = ProtectedInt(0);
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    struct Case {
        int kills, stoneBonus, wave, bestBefore;
        const char* stones;  // "" for no stone cell
        int bestAfter;
    };
    const Case cases[] = {
        {15, 0, 1, 1, "x4", 1},   // 4.5 rounds to 4; a defeat in wave 1 keeps best wave 1
        {15, 50, 4, 2, "x6", 3},  // 4 + 4 * 50 / 100; a defeat in wave 4 records 3
        {1, 0, 2, 3, "", 3},      // 0.3 stones: no cell; a lower wave keeps the best
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        PlayerValues::abilityValues[5003] = ProtectedInt(c.stoneBonus);
        play->SetCountOfEnemiesKilled(c.kills);
        play->SetWave(c.wave);
        PlayerCounters::frontierWave.SetValue(c.bestBefore);
        PlayerValues::selectedStage.SetAt(0, PlayerCounters::GetStageProgress());
        const int stonesBefore = PlayerCounters::GetSummonStones();
        BattleLink::Get().ShowResult(false);
        auto* result = Screen<UIPanelResult>("PanelResult");
        ASSERT_TRUE(result && result->GetNode()->ActiveSelf());
        if (*c.stones) {
            ASSERT_FALSE(result->placedCells().empty());
            EXPECT_EQ(LabelText(result->placedCells()[0]->m_strCount), c.stones);
            EXPECT_EQ(PlayerCounters::GetSummonStones() - stonesBefore, std::stoi(c.stones + 1));
        } else {
            EXPECT_TRUE(result->placedCells().empty());
        }
        EXPECT_EQ(PlayerCounters::GetFrontierWave(), c.bestAfter);
        EXPECT_EQ(LabelText(result->m_strTitle), "Defeat");
        result->OnOut(false);
    }
    PlayerValues::abilityValues[5003] = ProtectedInt(0);
}

// The in-battle labels and notices: the wave counter kept within the stage, the time in two-digit
// seconds and hundredths, and the time-out warning before the ability notice.
TEST_F(BattleScreens, InBattleLabelsAndNotices) {
    ShortStage(10, 8);
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    StartWave();
    H().StepSeconds(2);
    struct Wave {
        int wave;
        const char* text;
    };
    for (const Wave& w : {Wave{0, "WAVE 1/10"}, Wave{10, "WAVE 10/10"}, Wave{11, "WAVE 10/10"}}) {
        play->SetWave(w.wave);
        Game()->UpdateWindow();
        EXPECT_EQ(LabelText(Game()->m_strWave), w.text);
    }
    play->SetWave(1);
    play->countMaxMob = 8;
    play->isStageEnded = true;  // the clock stands still
    play->SetTimeRemainBattle(7.256f);
    H().Step();
    EXPECT_EQ(LabelText(Game()->m_strRemainTime01), "07");
    EXPECT_EQ(LabelText(Game()->m_strRemainTime02), "25");
    Game()->UpdateWindow();
    EXPECT_EQ(LabelText(Game()->m_strProgressWave),
              fmt::format("{:.0f}%", 100.0f * static_cast<float>(8 - play->countLiveMob()) / 8));

    Game()->EnableObtainAbilityWindow(5001);
    EXPECT_TRUE(Game()->m_obNoticeObtainAbility->ActiveSelf());
    EXPECT_EQ(LabelText(Game()->m_strObtainAbilityName), widgets::LocalText::GetText("SkillName5001"));
    BattleLink::Get().EnableWarningTimeoutWindow(6);
    EXPECT_TRUE(Game()->m_obNoticeTimeout->ActiveSelf());
    EXPECT_FALSE(Game()->m_obNoticeObtainAbility->ActiveSelf()) << "the warning hides the notice";
    Game()->EnableObtainAbilityWindow(5002);
    EXPECT_FALSE(Game()->m_obNoticeObtainAbility->ActiveSelf()) << "and has priority over a new one";
    Game()->SettingBattle(false);
    EXPECT_FALSE(Game()->m_obNoticeTimeout->ActiveSelf()) << "the ready look stops the warning";
}

// The music slider is heard when the finger lifts: dragged to 0 the music pauses, raised again it plays.
TEST_F(BattleScreens, ThePauseMusicSliderAppliesWhenTheFingerLifts) {
    GamePlay* play = EnterBoardPhase();
    ASSERT_TRUE(play);
    StartWave();
    H().Step(5);
    AudioManager* audio = AudioManager::get();
    ASSERT_TRUE(audio);
    ASSERT_FALSE(audio->isBGAPause()) << "the battle music plays";
    ASSERT_TRUE(ClickNode(Game()->m_btnPause));
    auto* pause = Screen<UIPanelPause>("PanelPause");
    ASSERT_TRUE(Drag(H(), *pause->m_sliderBGM->GetNode(), {-600, 0}, 3));
    H().Step(2);
    EXPECT_EQ(GameDefine::Define::enablemusic, 0);
    EXPECT_TRUE(audio->isBGAPause());
    ASSERT_TRUE(Drag(H(), *pause->m_sliderBGM->GetNode(), {600, 0}, 3));
    H().Step(2);
    EXPECT_EQ(GameDefine::Define::enablemusic, 10);
    EXPECT_FALSE(audio->isBGAPause());
    EXPECT_EQ(pause->pendingVolume, 0);
}

// The bonus box pays 20 coins of (base + bonus) / 20 SP each, at least 1: a kill below 3500 is worth 3 and
// a boss 9; each placed SP bonus block adds its rank's rate and ability 5005 its value, in percent, halves
// to even. The placed weapon block adds nothing.
TEST_F(BattleScreens, TheBonusBoxPaysTheKillsRaisedByThePlacedSPBlocksRanks) {
    GamePlay* play = EnterWithABlock();
    ASSERT_TRUE(play);
    struct Case {
        int kills, bosses;
        std::vector<int> spBlockRanks;
        int spBonus;
        int sp;
    };
    const Case cases[] = {
        {4, 0, {}, 0, 20},             // 12: coins of 1
        {19, 0, {}, 0, 40},            // 57: coins of 2, the rest lost
        {18, 0, {0}, 4, 40},           // 54 + 9 % (4.86 to 5) = 59: coins of 2
        {0, 20, {}, 0, 180},           // 180: coins of 9
        {20000, 0, {0}, 0, 63000},     // 60000 + 5 %
        {20000, 0, {1}, 0, 64500},     // + 7.5 %
        {20000, 0, {2}, 0, 66780},     // + 11.3 %
        {20000, 0, {3}, 0, 70140},     // + 16.9 %
        {20000, 0, {4}, 0, 75180},     // + 25.3 %
        {20000, 0, {5}, 0, 82800},     // + 38 %
        {20000, 0, {0, 2}, 0, 69780},  // + 16.3 %
        {20000, 0, {}, 10, 66000},     // + 10 % of ability 5005
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.kills << " " << c.bosses << " " << c.spBlockRanks.size() << " " << c.spBonus);
        // What still waits is turned into SP and taken before the count starts.
        Board()->ConvertUnplacedBlocksToSP();
        H().StepSeconds(3);
        std::vector<GBlock*> spBlocks;
        for (int rank : c.spBlockRanks) {
            engine::Node* n = World().Instantiate("Prefabs/01 Block/2000", Board()->GetNode());
            ASSERT_TRUE(n && n->GetComponent<GBlock>());
            GBlock* b = n->GetComponent<GBlock>();
            b->SetRank(rank);
            Board()->battleWeapons.push_back(b);
            spBlocks.push_back(b);
        }
        PlayerValues::abilityValues[5005] = ProtectedInt(c.spBonus);
        play->killedMob.assign(static_cast<size_t>(c.kills), 3000);
        play->killedMob.insert(play->killedMob.end(), static_cast<size_t>(c.bosses), 3500);
        const int before = play->GetTotalSP();
        Ready()->m_btnClearBonusBox->SetActive(true);
        ASSERT_TRUE(ClickNode(Ready()->m_btnClearBonusBox));
        ASSERT_TRUE(H().StepUntil([&] { return !Ready()->isOpeningBonusBox; }, 600));
        SettleBatch();
        H().StepSeconds(3);
        EXPECT_EQ(play->GetTotalSP() - before, c.sp);
        for (GBlock* b : spBlocks) {
            std::erase(Board()->battleWeapons, b);
            World().QueueDestroy(b->GetNode());
        }
    }
    PlayerValues::abilityValues[5005] = ProtectedInt(0);
}

// The start waits 1.5 s while the blocks left off the board turn into SP, 0.1 s when none are left.
TEST_F(BattleScreens, TheStartWaitsLongerWhenBlocksAreLeftOff) {
    for (const bool leftOff : {true, false}) {
        SCOPED_TRACE(leftOff);
        GamePlay* play = EnterWithABlock();
        ASSERT_TRUE(play);
        ASSERT_EQ(Board()->waitingBlocks().size(), 1u);
        if (!leftOff) Board()->ConvertUnplacedBlocksToSP();
        Ready()->UpdateWindow();
        ASSERT_TRUE(ClickNode(Ready()->m_btnStart));
        const float wait = leftOff ? 1.5f : 0.1f;
        H().StepSeconds(wait - 0.05f);
        EXPECT_EQ(play->GetCurrentGameState(), GameState::Ready);
        H().StepSeconds(0.1f);
        EXPECT_EQ(play->GetCurrentGameState(), GameState::Battle);
    }
}

class BattleResult : public BattleScreens {
  protected:
    void SetUp() override {
        BattleScreens::SetUp();
        ASSERT_TRUE(EnterBoardPhase());
    }
    UIPanelResult* Show(bool victory) {
        BattleLink::Get().ShowResult(victory);
        auto* result = Screen<UIPanelResult>("PanelResult");
        return result && result->GetNode()->ActiveSelf() ? result : nullptr;
    }
};

// Stage progress on the result: the first clear of the highest stage unlocks the next with best wave 1,
// asks for the review when the new stage is 8 and for the save upload after clearing a multiple of 10
// above 20; a stage cleared before unlocks nothing; stage 65 cleared again keeps 65 and records its wave.
TEST_F(BattleResult, StageProgressFlagsAndTheBestWave) {
    struct Case {
        int unlocked, played;
        bool victory;
        int wave, bestBefore;
        int unlockedAfter, bestAfter;
        bool review, upload;
    };
    const Case cases[] = {
        {7, 7, true, 5, 3, 8, 1, true, false},  // unlocks 8: the review
        {8, 8, true, 5, 3, 9, 1, false, false},
        {20, 20, true, 11, 3, 21, 1, false, false},  // not above 20
        {30, 30, true, 11, 3, 31, 1, false, true},
        {31, 31, true, 11, 3, 32, 1, false, false},
        {40, 40, true, 11, 3, 41, 1, false, true},
        {35, 35, true, 11, 3, 36, 1, false, false},
        {12, 5, true, 5, 3, 12, 3, false, false},  // cleared before: nothing new
        {12, 5, false, 5, 1, 12, 1, false, false},
        {65, 65, true, 21, 12, 65, 20, false, false},  // 20 waves: the counter clamped
        {65, 65, true, 7, 12, 65, 12, false, false},
        {65, 65, true, 15, 12, 65, 15, false, false},  // a victory counts the wave it ended in
        {65, 65, false, 15, 12, 65, 14, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.played << " of " << c.unlocked << (c.victory ? " won" : " lost"));
        PlayerCounters::SetStageProgress(c.unlocked);
        PlayerCounters::frontierWave.SetValue(c.bestBefore);
        PlayerValues::selectedStage.SetAt(0, c.played);
        PlayerValues::selectedStage.SetAt(1, 0);
        GameLobby::openReviewWindow = false;
        PlayerValues::saveToServerRequested = false;
        GamePlay::get()->SetWave(c.wave);
        const int victories = PlayerCounters::missionProgress.GetAt(1);
        UIPanelResult* result = Show(c.victory);
        ASSERT_TRUE(result);
        EXPECT_EQ(PlayerCounters::GetStageProgress(), c.unlockedAfter);
        EXPECT_EQ(PlayerCounters::GetFrontierWave(), c.bestAfter);
        EXPECT_EQ(GameLobby::openReviewWindow, c.review);
        EXPECT_EQ(PlayerValues::saveToServerRequested, c.upload);
        EXPECT_EQ(PlayerCounters::missionProgress.GetAt(1), victories + (c.victory ? 1 : 0))
            << "mission 1601 counts every victory";
        result->OnOut(false);
    }
    GameLobby::openReviewWindow = false;
    PlayerValues::saveToServerRequested = false;
}

// The gold cell shows the reward before the gold bonus; the counter gets it with the bonus. Artifacts found
// at their maximum level turn into essence by grade (1, 3, 6 a copy); others add their copies.
TEST_F(BattleResult, GoldShowsTheBaseAndAddsTheBonusAndMaximalArtifactsGiveEssence) {
    StageRow& row = ShortStage(1, 10);
    row.stone = ProtectedInt(0);
    row.gold = ProtectedInt(100);
    GamePlay* play = GamePlay::get();
    play->SetCountOfEnemiesKilled(10);
    PlayerCounters::potentialLevels.SetAt(3, 20);  // potential 5503 at level 20: 20 % more gold
    const ArtifactTable& artifacts = ArtifactTable::GetInstance();
    const ArtifactRow* grade3 = artifacts.GetRow(5800);
    const ArtifactRow* grade2 = artifacts.GetRow(5700);
    const ArtifactRow* grade1 = artifacts.GetRow(5600);
    ASSERT_TRUE(grade3 && grade2 && grade1);
    ASSERT_EQ(grade3->GetRare(), 3);
    ASSERT_EQ(grade2->GetRare(), 2);
    PlayerCounters::artifactLevels.SetAt(grade3->index, grade3->GetMaxLevel());
    PlayerCounters::artifactLevels.SetAt(grade2->index, grade2->GetMaxLevel());
    PlayerCounters::artifactLevels.SetAt(grade1->index, grade1->GetMaxLevel() - 1);
    play->totalArtifact = {{5800, 3}, {5700, 2}, {5600, 2}, {1234, 5}};
    PlayerValues::selectedStage.SetAt(0, 1);
    const int64_t gold = PlayerCounters::GetGold();
    const int essence = PlayerCounters::GetArtifactEssence();
    const int copies = PlayerCounters::artifactCopies.GetAt(grade1->index);
    UIPanelResult* result = Show(true);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->placedCells().size(), 4u) << "gold and the three known artifacts";
    EXPECT_EQ(result->placedCells()[0]->m_portrait->spriteName, "1001");
    EXPECT_EQ(LabelText(result->placedCells()[0]->m_strCount), "x100");
    EXPECT_EQ(PlayerCounters::GetGold() - gold, 120);
    EXPECT_EQ(PlayerCounters::GetArtifactEssence() - essence, 3 * 6 + 2 * 3);
    EXPECT_EQ(PlayerCounters::artifactCopies.GetAt(grade1->index) - copies, 2);
    EXPECT_EQ(PlayerCounters::artifactCopies.GetAt(grade3->index), 0) << "a maximal artifact keeps no copies";
    const std::pair<const char*, const char*> cells[] = {{"5800", "x3"}, {"5700", "x2"}, {"5600", "x2"}};
    for (size_t i = 0; i < std::size(cells); ++i) {
        EXPECT_EQ(result->placedCells()[i + 1]->m_portrait->spriteName, cells[i].first);
        EXPECT_EQ(LabelText(result->placedCells()[i + 1]->m_strCount), cells[i].second);
    }
    PlayerCounters::potentialLevels.SetAt(3, 0);
}

}  // namespace
}  // namespace tz::test
