// The lobby scene with its front bar and lobby tab, driven through the real touch path: the battle start
// and its stamina, the refill countdown, the tabs and their sounds, the summon gauge, the badges the
// tutorial progress holds back, the feature buttons by highest stage, the save upload and the cash
// products.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "frame/ScreenBuild.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelLoading.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "support/ClockMoves.h"
#include "support/TempFolder.h"

namespace tz::test {
namespace {

// An online layer that records the save uploads and keeps their handlers.
class SaveLink final : public OnlineLink {
  public:
    std::vector<std::string> saves;  // player ids
    // Replies are held back so that a test can look at the loading bar between request and answer
    // and then answer itself. Entry i belongs to saves[i], so both lists must be cleared together.
    std::vector<ServerResponseHandler> held;

    // Requests other than the upload fail at once with code 0, so no caller is left waiting for an
    // answer that never comes.
    void RequestLogin(const std::string&, int, const std::string&, const std::string&, const std::string&,
                      ServerResponseHandler h) override {
        h(false, 0, "");
    }
    void RequestDataLoad(const std::string&, ServerResponseHandler h) override { h(false, 0, ""); }
    void RequestDataSave(const std::string& playerId, const std::string&, ServerResponseHandler h) override {
        // Only the player id is noted; the save text itself is not checked by these tests.
        saves.push_back(playerId);
        held.push_back(std::move(h));
    }
    void RequestServerTime(const std::string&, ServerResponseHandler h) override { h(false, 0, ""); }
    void RequestPurchase(const std::string&, const std::string&, const std::string&, const std::string&,
                         ServerResponseHandler h) override {
        h(false, 0, "");
    }
    bool IsBusy() const override { return false; }
    // Does nothing, so when a bar disappears in these tests, it was not this layer that hid it.
    void HideLoadingBar() override {}
    // The leading :: is needed: without it the name would find this method and call itself without
    // end.
    std::string ErrorCodeKey(int code) const override { return ::ErrorCodeKey(code); }
    bool LocalPushManagerExists() const override { return true; }
    bool ServiceInitializerExists() const override { return true; }
};

// A shop layer that counts the store confirmations.
class CountingShop final : public FrameLink {
  public:
    // A running total; the test compares it before and after each purchase.
    int completions = 0;
    bool PurchaseManagerExists() const override { return true; }
    bool CompleteAllPurchaseProcessing() override {
        ++completions;
        return true;
    }
};

// Returns a builder for a screen that has a root and the basic panel but no content, enough to see
// whether it gets opened. Name and depth are copied into it because it runs later, when the screen
// is first loaded.
engine::PrefabBuilder PlainScreen(std::string name, int depth) {
    return [name, depth](engine::World&) {
        auto root = BuildScreenRoot(name, "UI", depth);
        root->AddComponent<UIPanelBasic>();
        return root;
    };
}

class GameLobbyTest : public MainRoadFixture {
  protected:
    // The battle scene has to be registered before a test can press the start button, and the
    // HasScene check keeps an existing one from being registered again. The lobby is entered last,
    // so every test starts with the front bar and the lobby tab up.
    void SetUp() override {
        MainRoadFixture::SetUp();
        // The battle scene lives in a library above this one; a stand-in lets the lobby change to it.
        if (!World().HasScene("GamePlay"))
            World().RegisterScene("GamePlay", [](engine::Scene&, engine::World&) {});
        GameDefine::Define::get();
        EnterLobby();
    }
    // A fresh lobby visit, once any running scene change has ended.
    void EnterLobby() {
        // A fade still under way, such as one begun by the start button, would go on to its own
        // target and take the lobby away again.
        H().StepUntil([] { return !AutoFade::Fading(); });
        ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
        H().Step(2);
        // ASSERT macros need a void function and leave only this helper, so a caller goes on after
        // a failure here.
        ASSERT_NE(Fore(), nullptr);
        ASSERT_NE(Lobby(), nullptr);
    }
    // Each lobby visit builds new screens. Ask through Fore() and Lobby() after EnterLobby instead
    // of keeping a pointer from before it.
    UIPanelMainFore* Fore() { return UIPanelMainFore::get(); }
    // Uses FindPanel, which only looks, where GetPanel would load a missing tab and hide the
    // failure. The result is null when the tab is absent or is of another class.
    UIPanelMainLobby* Lobby() {
        return dynamic_cast<UIPanelMainLobby*>(GameBasic::Instance()->FindPanel("PanelMainLobby"));
    }
    // Gives a past moment in the binary form in which the refill start is stored. The seconds are
    // turned into clock ticks and taken from the game's current time, so a call with 0 means
    // "started just now", which is not the same as no refill.
    static int64_t SecondsAgo(int seconds) {
        GameDefine::Moment now = GameDefine::Define::GetCurrentTime();
        now.ticks -= seconds * engine::kTicksPerSecond;
        return now.ToBinary();
    }
    // True only while a fade is running towards that scene; the target name alone does not show
    // that a change is in progress.
    bool ChangingTo(const std::string& scene) {
        return AutoFade::Fading() && AutoFade::Instance()->m_targetScene == scene;
    }
};

// Every visit runs the start-up again: normal speed, no battle abilities, the front bar with the lobby
// tab; the review prompt once when asked for; music that already plays goes on.
TEST_F(GameLobbyTest, EveryVisitRunsTheStartUpAndTheReviewPromptOpensOnce) {
    // Without a registered prefab the prompt could not load, and its absence would prove nothing.
    World().GetResources().RegisterPrefab("Panel/PanelReview", PlainScreen("PanelReview", 40));
    // Coming from another scene with the lobby's music already playing.
    ASSERT_TRUE(World().LoadSceneNow("GameToChange"));
    // Wipes what was played on the way here, so that the count below starts with the clip played
    // next.
    for (engine::AudioSource* s : AudioManager::get()->MusicSources()) s->ClearLog();
    AudioManager::PlayBGMClip(engine::MakeAudioClip(std::string(kLobbyMusic), 120));
    // Looks through every music source, because a restart might play on a different one from the
    // first.
    auto lobbyMusicPlays = [] {
        int n = 0;
        for (engine::AudioSource* s : AudioManager::get()->MusicSources())
            for (const engine::AudioPlayRecord& r : s->PlayLog()) n += r.clip == kLobbyMusic;
        return n;
    };
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(testing::Message() << "visit " << visit);
        GameLobby::openReviewWindow = visit == 1;
        // The time scale and the ability value are spoilt before each visit, so that the start-up
        // has something to put right: 0.5 must become 1 and 3 must become 0.
        World().SetTimeScale(0.5f);
        PlayerValues::abilityValues[5001].SetValue(3);
        ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
        H().Step();
        if (visit == 1) {
            // The single play is the one started above, before the lobby was entered. Starting the
            // same clip again would make it 2.
            EXPECT_EQ(lobbyMusicPlays(), 1) << "the music that played on was not restarted";
        }
        GameBasic* scene = GameBasic::Instance();
        EXPECT_EQ(World().GetTime().timeScale, 1.0f);
        EXPECT_EQ(PlayerValues::GetValue(5001), 0);
        EXPECT_TRUE(GameDefine::Define::isAppReady);
        EXPECT_TRUE(scene->isPanelEnable("PanelMainFore"));
        EXPECT_TRUE(scene->isPanelEnable("PanelMainLobby"));
        EXPECT_EQ(World().GetTime().targetFrameRate, 40);
        EXPECT_FALSE(scene->isPanelEnable("PanelReview")) << "not at once";
        // The prompt comes with a short delay: still closed after one frame, open within 0.15 s.
        H().StepSeconds(0.15f);
        EXPECT_EQ(scene->isPanelEnable("PanelReview"), visit == 1);
        // The request is used up by the visit that shows it, or every later visit would ask again.
        EXPECT_FALSE(GameLobby::openReviewWindow);
    }
}

TEST_F(GameLobbyTest, TheBattleStartsWhenThereIsStaminaForTheStage) {
    // Taken once before the loop, so a running refill can be compared exactly with the value it
    // was given.
    const int64_t earlier = SecondsAgo(100);
    // One press of the start button. `cost` is checked even where the battle does not start, and
    // `refused` separates a stage that cannot be played from one the player lacks the stamina for.
    struct Case {
        const char* name;
        int stamina;
        int stage;  // stages 1 to 29 have 3 to 10 waves (cost 5), 30 on 11 or more (cost 10)
        bool refillRunning;
        bool staminaScreenBuilt;
        int cost;
        bool starts;
        bool staminaScreenShown;
        bool refused = false;  // the stage cannot be played: nothing charged, nothing opened
    };
    // Rows without the stamina screen come first: once built it stays registered.
    const std::vector<Case> cases = {
        {"too little, no stamina screen yet", 3, 1, false, false, 5, false, false},
        {"full bar, short stage", 25, 1, false, false, 5, true, false},
        {"ten waves are still a short stage", 5, 26, false, false, 5, true, false},
        {"eleven waves make a long stage", 25, 30, false, false, 10, true, false},
        {"just enough for a long stage", 10, 35, false, false, 10, true, false},
        {"a refill already running keeps its start", 20, 1, true, false, 5, true, false},
        {"too little for a long stage", 4, 35, false, true, 10, false, true},
        {"a stage the table lacks", 25, 999, false, true, 5, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.staminaScreenBuilt)
            World().GetResources().RegisterPrefab("Panel/PanelStamina", PlainScreen("PanelStamina", 30));
        EnterLobby();
        // Progress of 40 puts the playable stages of the table, 1 to 35, within what the player
        // has reached.
        PlayerCounters::SetStageProgress(40);
        PlayerCounters::SetStamina(c.stamina);
        // A start of 0 means that no refill is running.
        PlayerCounters::staminaRegenStart = c.refillRunning ? earlier : 0;
        PlayerCounters::missionProgress.SetAt(2, 0);
        Lobby()->SetCurrStage(c.stage);
        // Just over a second of frames, enough for the once-a-second refresh to bring the cost
        // label up to date.
        H().Step(61);
        EXPECT_EQ(Lobby()->GetStaminaCost(), c.cost);
        EXPECT_EQ(TextOf(Lobby()->m_strCostOfStamina), "x" + std::to_string(c.cost));
        // Sounds are counted from here, because the log runs on over the rows.
        const int popUps = Plays("PopUp"), buttons = Plays("Button00");
        const int64_t refillBefore = PlayerCounters::staminaRegenStart;

        ASSERT_TRUE(Click(Lobby()->m_btnStartBattle));
        // The change of scene begins with a fade, so the lobby and its values can still be checked
        // right after the press.
        EXPECT_EQ(ChangingTo("GamePlay"), c.starts);
        EXPECT_EQ(GameBasic::Instance()->isPanelEnable("PanelStamina"), c.staminaScreenShown);
        if (c.starts) {
            EXPECT_EQ(Plays("Button00"), buttons + 1);
            // With 25 stamina and a cost of 5 this leaves 20, and the saved value must match it
            // already, without waiting for a later save.
            EXPECT_EQ(PlayerCounters::GetStamina(), c.stamina - c.cost);
            EXPECT_EQ(SaveDataManager::GetInstance().LoadInt("A3"), c.stamina - c.cost) << "saved at once";
            // Spending from a full bar starts the refill now, while one already running keeps its
            // earlier start, or each battle would push the next refill back. The exact match needs
            // the test clock to stand still between the press and this line.
            EXPECT_EQ(PlayerCounters::staminaRegenStart,
                      c.refillRunning ? earlier : GameDefine::Define::GetCurrentTime().ToBinary());
            EXPECT_EQ(SaveDataManager::GetInstance().LoadLong("D3"), PlayerCounters::staminaRegenStart);
            // The mission adds the stamina spent, not the number of battles, so a long stage
            // counts 10.
            EXPECT_EQ(PlayerCounters::missionProgress.GetAt(2), c.cost) << "mission 1602 counts the stamina";
        } else {
            // Too little stamina gives the pop-up sound even when the stamina screen is not
            // registered, as in the first row. An unplayable stage gives no such sound.
            EXPECT_EQ(Plays("PopUp"), popUps + (c.refused ? 0 : 1));
            EXPECT_EQ(PlayerCounters::GetStamina(), c.stamina);
            EXPECT_EQ(PlayerCounters::missionProgress.GetAt(2), 0);
            EXPECT_EQ(PlayerCounters::staminaRegenStart, refillBefore);
        }
    }
}

TEST_F(GameLobbyTest, TheCountdownShowsWhatIsLeftOfTheRefillInterval) {
    struct Case {
        int stamina;
        // An empty value means that no refill is running and gives no countdown, whereas 0 is a
        // refill started this moment and shows the full interval.
        std::optional<int> refillStartedSecondsAgo;
        const char* staminaText;
        const char* countdown;
    };
    // The interval is 9 minutes, 540 s. After 65 s, 475 s are left, which is 7 minutes 55; after
    // 539 s one second is left. At 600 s the difference is negative and must be held at zero.
    const std::vector<Case> cases = {
        {25, std::nullopt, "25/25", ""},
        {24, 65, "24/25", "07: 55"},
        {24, 0, "24/25", "09: 00"},
        {3, 539, "3/25", "00: 01"},
        // The refill is due but has not run yet: the countdown waits at zero.
        {24, 600, "24/25", "00: 00"},
        {24, std::nullopt, "24/25", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamina << " stamina, " << c.countdown);
        PlayerCounters::SetStamina(c.stamina);
        PlayerCounters::staminaRegenStart =
            c.refillStartedSecondsAgo ? SecondsAgo(*c.refillStartedSecondsAgo) : 0;
        // The window is refreshed directly, with no frame in between, so that a due refill cannot
        // run first and change the stamina being shown.
        Fore()->UpdateWindow();
        EXPECT_EQ(TextOf(Fore()->m_strStamina), c.staminaText);
        EXPECT_EQ(TextOf(Fore()->m_strStaminaTime), c.countdown);
    }
}

TEST_F(GameLobbyTest, TabsSwitchTheirScreensWithTheMenuSound) {
    // Only the weapon and shop screens are added. Tab 2 is left without one on purpose, for the
    // step that selects a tab with nothing to show.
    World().GetResources().RegisterPrefab("Panel/PanelMainWeapon", PlainScreen("PanelMainWeapon", 5));
    World().GetResources().RegisterPrefab("Panel/PanelMainShop", PlainScreen("PanelMainShop", 5));
    GameBasic* scene = GameBasic::Instance();
    UIPanelMainFore* fore = Fore();
    UIPanelBasic* lobbyScreen = Lobby();
    auto tab = [&](int i) { return fore->GetTabs(i)->GetNode(); };
    // Presses a node and lets enough time pass for the next press to be heard, so the sound totals
    // count every press that should sound.
    auto press = [&](const engine::Node* node) {
        EXPECT_TRUE(Click(node));
        H().Step(10);  // past the guard that drops a sound repeated within 0.1 s
    };
    ASSERT_EQ(fore->GetCurrentTab(), 1);
    EXPECT_TRUE(fore->GetTabs(1)->isPressed);
    EXPECT_TRUE(Shown(lobbyScreen->GetNode()));

    // The steps build on each other: `menuSounds` is the total since the start, and each row
    // begins on the tab where the row before ended.
    struct Step {
        const char* what;
        const engine::Node* pressed;
        int tab;
        int menuSounds;     // "Button_Menu" plays so far
        const char* shown;  // the tab screen shown, "" for none
    };
    // Only a change of tab sounds. Pressing the selected tab adds nothing, nor does the gem
    // counter once the shop is open, while the tab without a screen still sounds and becomes the
    // selected one.
    const std::vector<Step> steps = {
        {"the selected tab again", tab(1), 1, 0, "PanelMainLobby"},
        {"the weapon tab", tab(0), 0, 1, "PanelMainWeapon"},
        {"a tab whose screen is not built", tab(2), 2, 2, ""},
        {"the gold counter leads to the shop", fore->m_btnCoin, 3, 3, "PanelMainShop"},
        {"the gem counter on the shop tab", fore->m_btnGem, 3, 3, "PanelMainShop"},
        {"back to the lobby tab", tab(1), 1, 4, "PanelMainLobby"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        press(s.pressed);
        EXPECT_EQ(fore->GetCurrentTab(), s.tab);
        EXPECT_EQ(Plays("Button_Menu"), s.menuSounds);
        // Goes through all the tabs, so a second one left pressed, or an old screen left open
        // beneath the new one, is caught as well.
        for (int i = 0; i < UIPanelMainFore::kTabCount; ++i) {
            EXPECT_EQ(fore->GetTabs(i)->isPressed, i == s.tab) << "tab " << i;
            const std::string name(UIPanelMainFore::kTabScreens[static_cast<size_t>(i)]);
            EXPECT_EQ(scene->isPanelEnable(name), name == s.shown) << name;
        }
        EXPECT_TRUE(Shown(fore->GetNode()));
    }
    // The lobby screen was hidden and shown again on the way round, not loaded a second time.
    EXPECT_EQ(Lobby(), lobbyScreen) << "the lobby tab keeps its screen";
}

TEST_F(GameLobbyTest, TheSummonGaugeFillsUpToOneBox) {
    // The fill is stones divided by cost, held at 1. The sprite changes and the badge lights once
    // the stones reach the cost.
    struct Case {
        int stones, cost;
        const char* label;
        const char* sprite;
        float fill;
        bool badge;
    };
    PlayerCounters::SetStageProgress(3);  // the summon button shows from here
    // The button follows the stage progress when the screen is shown, so the new progress needs
    // this call before the rows begin.
    Lobby()->Show();
    // 7 of 10 fills 0.7. With 40 of 35 the fill stays at 1, although the label goes on showing the
    // true 40.
    const std::vector<Case> cases = {
        {7, 10, "7/10", "Lobby_BoxGauge0", 0.7f, false},
        {0, 35, "0/35", "Lobby_BoxGauge0", 0.0f, false},
        {10, 10, "10/10", "Lobby_BoxGauge1", 1.0f, true},
        {40, 35, "40/35", "Lobby_BoxGauge1", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerCounters::SetSummonStones(c.stones);
        PlayerCounters::summonStoneCost.SetValue(c.cost);
        H().Step(61);  // the badges refresh once a second
        UIPanelMainLobby* lobby = Lobby();
        EXPECT_EQ(TextOf(lobby->m_strSummonStone), c.label);
        EXPECT_EQ(lobby->m_progressSummonStone->spriteName, c.sprite);
        EXPECT_FLOAT_EQ(lobby->m_progressSummonStone->FillAmount(), c.fill);
        EXPECT_EQ(Shown(lobby->m_noticeSummonWeaponBox), c.badge);
    }
}

TEST_F(GameLobbyTest, TabBadgesWaitForTheTutorialToReachTheirTab) {
    // Something to show on each tab: a new weapon, artifact pieces for a summon, today's free offer.
    PlayerValues::newWeaponMarks[2150] = 1;
    PlayerCounters::SetArtifactPieces(30);
    // The three flags say which badges should be lit at that progress.
    struct Case {
        int tutorial;
        bool weapon, potential, shop;
    };
    // The limits are 30 for potential, 40 for weapon and 70 for shop, each tried one below and
    // exactly on it.
    const std::vector<Case> cases = {
        {0, false, false, false}, {29, false, false, false}, {30, false, true, false},
        {39, false, true, false}, {40, true, true, false},   {69, true, true, false},
        {70, true, true, true},   {100, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tutorial at " << c.tutorial);
        // The badges take the progress from this stored setting, so writing it is enough to move
        // the tutorial.
        engine::StoredSettings::Global().SetInt("Ad", c.tutorial);
        H().Step(61);  // the badges are recomputed once a second
        EXPECT_EQ(Shown(Fore()->m_noticeWeapon), c.weapon);
        EXPECT_EQ(Shown(Fore()->m_noticePotential), c.potential);
        EXPECT_EQ(Shown(Fore()->m_noticeShop), c.shop);
    }
}

TEST_F(GameLobbyTest, FeatureButtonsAppearWithTheHighestStage) {
    // `missionAndRewards` stands for two buttons that appear together. The bought values go into
    // the two purchase slots, where 100 marks a package as bought and 0 as not bought.
    struct Case {
        int highest;
        int smallBought, largeBought;
        bool summon, rollbook, missionAndRewards, quickBattle, package;
    };
    // Summon appears at stage 3, the rollbook at 4, missions and rewards at 5. Quick battle is
    // still hidden at 9 and there at 11. The package button comes at 9 and goes away only once
    // both packages are bought, so buying the small one alone leaves it.
    const std::vector<Case> cases = {
        {1, 0, 0, false, false, false, false, false},  {3, 0, 0, true, false, false, false, false},
        {4, 0, 0, true, true, false, false, false},    {5, 0, 0, true, true, true, false, false},
        {8, 0, 0, true, true, true, false, false},     {9, 100, 0, true, true, true, false, true},
        {9, 100, 100, true, true, true, false, false}, {11, 0, 0, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "highest stage " << c.highest);
        PlayerCounters::SetStageProgress(c.highest);
        PlayerCounters::packagePurchases.SetAt(0, c.smallBought);
        PlayerCounters::packagePurchases.SetAt(1, c.largeBought);
        UIPanelMainLobby* lobby = Lobby();
        // The buttons are set when the screen is shown, so new progress or purchases need another
        // Show.
        lobby->Show();
        EXPECT_EQ(Shown(lobby->m_btnSummonWeapon), c.summon);
        EXPECT_EQ(Shown(lobby->m_btnRollbook), c.rollbook);
        EXPECT_EQ(Shown(lobby->m_btnMission), c.missionAndRewards);
        EXPECT_EQ(Shown(lobby->m_btnStageReward), c.missionAndRewards);
        EXPECT_EQ(Shown(lobby->m_btnQuickBattle), c.quickBattle);
        EXPECT_EQ(Shown(lobby->m_btnBuyPackage), c.package);
        // Must stay hidden at every stage, not just early ones.
        EXPECT_FALSE(Shown(lobby->m_btnCheat));
    }
}

// A requested upload goes out once for a signed-in player; otherwise it is dropped, and the loading bar
// shown for it never stays up.
TEST_F(GameLobbyTest, ARequestedUploadSendsTheSaveOnceAndNeverLeavesTheBarUp) {
    // Passed by address below, so it has to stay in scope for as long as frames run.
    SaveLink link;
    OnlineLink::Install(&link);
    services::LocalAccountOptions signedIn;
    signedIn.signedInAtStart = true;
    // An id of its own, so that the upload can be seen to carry the account's player id.
    signedIn.playerId = "P-7";
    services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(signedIn));
    GameBasic* scene = GameBasic::Instance();
    // `sent` is also the expected state of the loading bar, since the bar may be up only while an
    // upload is waiting for its answer.
    struct Case {
        const char* name;
        bool loggedIn;
        engine::Reachability network;
        bool sent;
    };
    // Being logged in and having a network are both needed: the first two rows each lack one of
    // them.
    const std::vector<Case> cases = {
        {"not logged in", false, engine::Reachability::LocalArea, false},
        {"offline", true, engine::Reachability::None, false},
        {"logged in and online", true, engine::Reachability::LocalArea, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.saves.clear();
        link.held.clear();
        SaveDataManager::GetInstance().isLoggedInFlag = c.loggedIn;
        engine::SetNetworkReachability(c.network);
        PlayerValues::saveToServerRequested = true;
        PlayerValues::saveToServerRequested = true;  // two requests in a frame make one upload
        H().Step();
        // The request is cleared even when nothing is sent. It is dropped rather than put off, so
        // logging in later does not send it by itself.
        EXPECT_FALSE(PlayerValues::saveToServerRequested);
        // An assertion, because the lines below read the first entries of both lists.
        ASSERT_EQ(link.saves.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(scene->isPanelEnable("PanelLoading"), c.sent);
        if (!c.sent) {
            EXPECT_FALSE(AutoFade::isNetworking);
            continue;
        }
        EXPECT_EQ(link.saves[0], "P-7");
        auto* loading = scene->GetPanel<UIPanelLoading>();
        EXPECT_TRUE(Shown(loading->m_strSavingData->GetNode())) << "the saving-data look";
        // The held answer is given now, as a failure. The bar must go down in that case too, and
        // the player gets the text for the error code.
        link.held[0](false, eErrorCode_NotEnoughGem, "");
        H().Step();
        EXPECT_FALSE(scene->isPanelEnable("PanelLoading"));
        auto* box = scene->GetPanel<UIPanelMessagebox>();
        EXPECT_EQ(TextOf(box->m_strContent), widgets::LocalText::GetText("eErrorCode_NotEnoughGem"));
    }
}

TEST_F(GameLobbyTest, AnUploadWithNothingToSendHidesItsBar) {
    SaveLink link;
    OnlineLink::Install(&link);
    // Tries an empty save and one with content. No account is signed in by this test, and neither
    // save may reach the layer.
    for (const std::string& save : {std::string(), std::string("{\"a\":1}")}) {
        SCOPED_TRACE(save);
        // The bar is raised by hand beforehand, as for a real upload, so the call under test is
        // the one that has to take it down.
        GameBasic::Instance()->ShowLoadingBar(true, 0);
        ASSERT_NE(GameLobby::get(), nullptr);
        GameLobby::get()->SendSaveDataToServer(save);
        EXPECT_TRUE(link.saves.empty());
        EXPECT_FALSE(GameBasic::Instance()->isPanelEnable("PanelLoading"));
        EXPECT_FALSE(AutoFade::isNetworking);
    }
}

TEST_F(GameLobbyTest, CashProductsAreHandedOutOnce) {
    CountingShop shop;
    FrameLink::Install(&shop);
    // `fromStore` is 1 for a purchase that came through the store and 0 for one that did not; only
    // the first has anything to confirm there.
    struct Case {
        int product;
        int fromStore;
        int gemsBefore;
        int gems;
        int64_t gold;
        int smallMark, largeMark;
    };
    // Product 8910 adds 800 gems to 100, gives 10000 gold and marks the small package; 8911 marks
    // the large one. The row with 19500 gems stops at 20000. The unknown 8999 changes nothing and
    // is not confirmed, even though it came from the store.
    const std::vector<Case> cases = {
        {8902, 0, 19500, 20000, 0, 0, 0},  // the gem cap holds
        {8900, 1, 0, 220, 0, 0, 0},        {8910, 1, 100, 900, 10000, 100, 0},
        {8911, 0, 0, 2800, 30000, 0, 100}, {8999, 1, 5, 5, 0, 0, 0},  // not a cash product
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // Balances, marks and the upload request are all set back, because each row compares final
        // values and not differences.
        PlayerCounters::SetGems(c.gemsBefore);
        PlayerCounters::SetGold(0);
        PlayerCounters::packagePurchases.Clear();
        PlayerValues::saveToServerRequested = false;
        const int completionsBefore = shop.completions;
        GameLobby::get()->PurchaseCashProduct(c.product, "order", c.fromStore);
        EXPECT_EQ(PlayerCounters::GetGems(), c.gems);
        EXPECT_EQ(PlayerCounters::GetGold(), c.gold);
        EXPECT_EQ(PlayerCounters::packagePurchases.GetAt(0), c.smallMark);
        EXPECT_EQ(PlayerCounters::packagePurchases.GetAt(1), c.largeMark);
        // Judged by the gems alone, which works because every real product here changes them, even
        // the capped row. A new row that starts with 20000 gems would be taken as not handed out.
        const bool handedOut = c.gems != c.gemsBefore;
        if (handedOut) {
            EXPECT_EQ(SaveDataManager::GetInstance().LoadInt("A1"), c.gems) << "saved at once";
        }
        // The store is told exactly once, and only after a purchase that was really handed out.
        EXPECT_EQ(shop.completions - completionsBefore, handedOut && c.fromStore == 1 ? 1 : 0);
        // A purchase from the store also asks for an upload of the save; without the store, the
        // local save is enough.
        EXPECT_EQ(PlayerValues::saveToServerRequested, handedOut && c.fromStore == 1);
    }
}

// The attendance badge: lit once a later UTC date has come since the last claim, never for a clock set
// back.
TEST_F(GameLobbyTest, ClockMovesLightTheAttendanceBadgeOnlyOnALaterDate) {
    PlayerCounters::SetStageProgress(4);  // the attendance button is there
    Lobby()->Show();
    for (const ClockCase& c : ClockMoveCases()) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "move " << i);
            // Read before the clock moves, so that a move which lights nothing can be shown to
            // leave the claim as it was.
            const int64_t lastClaim = PlayerCounters::attendance.GetAt(0);
            ApplyClockMove(clock_, c.moves[i]);
            // Called directly, so the check does not wait for the once-a-second refresh or let the
            // clock run on.
            Lobby()->RefreshNotices();
            // The first move always lights the badge, because no claim has been made yet and the
            // slot holds 0. After that, only a move marked as bringing a new day may light it.
            EXPECT_EQ(Shown(Lobby()->m_noticeRollbook), i == 0 || c.moves[i].newDay);
            // Claimed here whenever the badge is lit, as the attendance book does.
            if (i == 0 || c.moves[i].newDay)
                PlayerCounters::attendance.SetAt(0, GameDefine::Define::GetCurrentTime().ToBinary());
            else
                EXPECT_EQ(PlayerCounters::attendance.GetAt(0), lastClaim);
        }
        // Back to "never claimed", which the i == 0 checks of the next case depend on.
        PlayerCounters::attendance.SetAt(0, 0);
    }
}

// A session whose settings cannot be saved (here a folder stands in the file's place) says so once, in
// the lobby, in the player's language, and never over another message.
TEST_F(GameLobbyTest, ASessionThatCannotSaveSaysSoOnceInTheLobby) {
    H().StepSeconds(0.5f);
    EXPECT_FALSE(GameBasic::Instance()->isPanelEnable("PanelMessagebox")) << "saving works: nothing to say";

    // Static, so the folder lasts until the program ends: the global settings still point at it
    // when this test is over.
    static const ProgramTempFolder folder("tz-unsaved-");
    std::filesystem::create_directories(folder.Path() / engine::StoredSettings::kFileName);
    // Looked up afresh each time, since every scene load replaces the screens. FindPanel does not
    // create a box, so null means that none was ever opened.
    auto box = [] {
        return dynamic_cast<UIPanelMessagebox*>(GameBasic::Instance()->FindPanel("PanelMessagebox"));
    };
    const std::string notice = widgets::LocalText::GetText("SaveUnavailable");
    EXPECT_NE(notice, "SaveUnavailable") << "a text of the language file";
    for (bool otherMessageFirst : {false, true}) {
        SCOPED_TRACE(otherMessageFirst ? "another message up first" : "nothing else up");
        // Opening the settings again starts a new session, so the notice is due once more in the
        // second round.
        engine::StoredSettings::Global().Open(folder.Path());
        // A running fade has to end first, or it could replace the lobby that is loaded next.
        H().StepUntil([] { return !AutoFade::Fading(); });
        ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
        // A message already up keeps its place; the notice follows it.
        if (otherMessageFirst) GameBasic::Instance()->ShowOneButtonMessagebox("first", nullptr, nullptr);
        H().StepSeconds(0.5f);
        ASSERT_NE(box(), nullptr);
        ASSERT_TRUE(GameBasic::Instance()->isPanelEnable("PanelMessagebox"));
        if (otherMessageFirst) {
            // Half a second was enough for the notice to appear in the first round, so finding the
            // first message still there shows that the notice waited.
            EXPECT_EQ(TextOf(box()->m_strContent), "first");
            ASSERT_TRUE(Click(box()->m_btnCenterOK));
            // With the box free again, the notice must still come: waiting must not use up its one
            // showing.
            H().StepSeconds(0.5f);
            ASSERT_TRUE(GameBasic::Instance()->isPanelEnable("PanelMessagebox"));
        }
        EXPECT_EQ(TextOf(box()->m_strContent), notice);
        ASSERT_TRUE(Click(box()->m_btnCenterOK));
        H().StepSeconds(0.5f);
        EXPECT_FALSE(GameBasic::Instance()->isPanelEnable("PanelMessagebox"));

        // Once a session: more failed writes and another visit say nothing more.
        PlayerCounters::SetGold(77);
        // Forces another write that fails, so that a notice tied to each failure would show up
        // below.
        SaveDataManager::GetInstance().SaveAllFields();
        EnterLobby();
        H().StepSeconds(1);
        EXPECT_FALSE(GameBasic::Instance()->isPanelEnable("PanelMessagebox"));
    }
}

}  // namespace
}  // namespace tz::test
