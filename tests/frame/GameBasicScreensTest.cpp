// The screen half of the scene controller: the registry, message boxes, network errors, the loading bar,
// the back key and the quit question, the main-thread queue.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "FrameFixture.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "frame/UIPanelLoading.h"
#include "frame/UIPanelMessagebox.h"

namespace tz::test {
namespace {

using ScreenRegistry = FrameFixture;
using Messages = FrameFixture;
using BackKey = FrameFixture;
using LoadingBar = FrameFixture;
using MainThread = FrameFixture;

// Expected wording is looked up by key instead of being written out, so these tests follow the
// language file. A key without an entry comes back unchanged, which is how code 999 can show
// "999".
std::string Text(std::string_view key) {
    return widgets::LocalText::GetText(key);
}

TEST_F(ScreenRegistry, GetPanelLoadsOnceAndShowsTheSameInstanceAgain) {
    // The last argument becomes the screen's back-key permission; PanelPopup and PanelSticky below
    // differ only in it.
    RegisterScreen("PanelA", 10, true);
    GameBasic* scene = Scene();
    UIPanelBasic* first = scene->GetPanel("PanelA");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode()->Name(), "PanelA(Clone)");  // loaded shown: the name stays as loaded
    EXPECT_EQ(first->GetNode()->Parent(), scene->m_camera[1]->GetNode());
    EXPECT_EQ(scene->GetPanel("PanelA"), first);

    // Registered with true, so false is a value a second load could not produce. Finding it again
    // after hide and show proves the object was kept, not rebuilt.
    first->m_isEnableBackKeyOut = false;  // state kept across hide and show
    scene->ClosePanel("PanelA");
    EXPECT_FALSE(scene->isPanelEnable("PanelA"));
    EXPECT_EQ(scene->GetPanel("PanelA"), first);
    EXPECT_TRUE(scene->isPanelEnable("PanelA"));
    EXPECT_EQ(first->GetNode()->Name(), "PanelA");  // shown from hidden: "(Clone)" goes
    EXPECT_FALSE(first->m_isEnableBackKeyOut);

    // Typed look-ups derive the name; the front layer's screens go under the front camera.
    auto* box = scene->GetPanel<UIPanelMessagebox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(scene->FindPanel("PanelMessagebox"), box);
    EXPECT_EQ(box->GetNode()->Parent(), scene->m_camera[2]->GetNode());
    EXPECT_EQ(scene->GetPanel<UIPanelLoading>("PanelMessagebox"), nullptr);  // another class: no cast

    // The list names the screens to spare: PanelA stays open and the message box, not listed, is
    // closed.
    scene->ClosePanelAll({"PanelA"});
    EXPECT_TRUE(scene->isPanelEnable("PanelA"));
    EXPECT_FALSE(scene->isPanelEnable("PanelMessagebox"));
    EXPECT_EQ(scene->GetPanel("PanelMissing"), nullptr);

    // After this call `first` must not be used again. The frame step lets the removal finish
    // before the look-up, and the last check asks only for a non-null screen, because a new object
    // could happen to get the old address.
    scene->RemovePanel(first);
    H().Step();
    EXPECT_EQ(scene->FindPanel("PanelA"), nullptr);
    EXPECT_NE(scene->GetPanel("PanelA"), nullptr);  // loaded afresh
}

// The three layouts, each answered the way a player would, through the real click path.
TEST_F(Messages, EachKindCallsItsHandlerBeforeTheBoxCloses) {
    GameBasic* scene = Scene();
    std::vector<std::string> log;
    // Builds a handler that notes whether the box is still up at the moment it runs; "ok shown"
    // therefore proves the handler came before the close. `what` is copied because the parameter
    // is gone when the handler is called, while `log` and `scene` outlive all the clicks.
    auto record = [&](std::string what) {
        return [&, what] {
            log.push_back(what + (scene->isPanelEnable("PanelMessagebox") ? " shown" : " hidden"));
        };
    };
    // One way of answering one layout. `expected` is the whole log afterwards, so a handler that
    // runs twice, or the wrong one running as well, fails the row too.
    struct Case {
        MessageboxType type;
        std::string press;  // "ok", "centre", "cancel", "background"
        std::vector<std::string> expected;
    };
    // A background tap counts as cancel in the one-button layout, although that layout draws no
    // cancel button. The notice takes no handlers, so its log stays empty.
    const std::vector<Case> cases = {
        {MessageboxType::Notic, "background", {}},
        {MessageboxType::OneButto, "centre", {"ok shown"}},
        {MessageboxType::OneButto, "background", {"cancel shown"}},
        {MessageboxType::TowButto, "ok", {"ok shown"}},
        {MessageboxType::TowButto, "cancel", {"cancel shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press + " of layout " + std::to_string(static_cast<int>(c.type)));
        log.clear();
        // Starts as null so that a layout without a matching branch below stops at the assertion
        // instead of reusing the box of the row before.
        UIPanelMessagebox* box = nullptr;
        if (c.type == MessageboxType::Notic) box = scene->ShowNoticeMessagebox("Note");
        if (c.type == MessageboxType::OneButto)
            box = scene->ShowOneButtonMessagebox("One", record("ok"), record("cancel"));
        if (c.type == MessageboxType::TowButto)
            box = scene->ShowTwoButtonMessagebox("Two", record("ok"), record("cancel"));
        ASSERT_NE(box, nullptr);
        // The layout decides the buttons: the notice has none of the three, one button means the
        // centre one, two buttons mean OK and cancel. The exit stays in every layout.
        EXPECT_EQ(Shown(box->m_btnCenterOK), c.type == MessageboxType::OneButto);
        EXPECT_EQ(Shown(box->m_btnOK), c.type == MessageboxType::TowButto);
        EXPECT_EQ(Shown(box->m_btnCancel), c.type == MessageboxType::TowButto);
        EXPECT_TRUE(Shown(box->m_btnExit));
        // The notice uses its shorter background.
        EXPECT_EQ(box->m_popupBack->Height(), c.type == MessageboxType::Notic ? 440 : 620);
        if (c.type != MessageboxType::Notic) {
            EXPECT_EQ(TextOf(box->m_strOK), Text("Ok"));
            EXPECT_EQ(TextOf(box->m_strCancel), Text("Cancel"));
        }
        engine::Node* target = c.press == "ok"       ? box->m_btnOK
                               : c.press == "centre" ? box->m_btnCenterOK
                               : c.press == "cancel" ? box->m_btnCancel
                                                     : box->m_btnExitBackground;
        // The background is hit where the pop-up is not.
        if (c.press == "background") {
            // The background's own point lies under the pop-up, so a normal click would land on
            // the pop-up. Moving the tap by 700 in y takes it clear of both background heights.
            auto at = ScreenPointOf(*target);
            ASSERT_TRUE(at.has_value());
            H().Tap({at->x, at->y + 700});
            // A raw tap needs frames of its own for the input and the close to run before the
            // checks; the Click branch adds none.
            H().Step(2);
        } else {
            ASSERT_TRUE(Click(target));
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(scene->isPanelEnable("PanelMessagebox"));
    }
}

TEST_F(Messages, ANewMessageReplacesTheOpenOneAndOneOpenedFromAHandlerStaysUp) {
    GameBasic* scene = Scene();
    int firstOk = 0, secondOk = 0;
    // Left unanswered on purpose: its handler must be forgotten when the second message takes over
    // the box, so firstOk has to stay 0.
    scene->ShowOneButtonMessagebox(
        "First", [&] { ++firstOk; }, nullptr);
    // The box is one reused screen, which is why this pointer still serves for the later messages
    // in the test.
    UIPanelMessagebox* box = scene->ShowTwoButtonMessagebox(
        "Second", [&] { ++secondOk; }, nullptr);
    EXPECT_EQ(TextOf(box->m_strContent), "Second");
    ASSERT_TRUE(Click(box->m_btnOK));
    EXPECT_EQ(firstOk, 0);
    EXPECT_EQ(secondOk, 1);

    // A handler that opens the next message: that message is what the player sees next.
    scene->ShowOneButtonMessagebox(
        "Save?", [&] { scene->ShowNoticeMessagebox("Saved"); }, nullptr);
    // The box closes after its handler has run, so a careless close would take "Saved" down with
    // "Save?". The box must notice that the handler opened something new and leave it up.
    ASSERT_TRUE(Click(box->m_btnCenterOK));
    EXPECT_TRUE(scene->isPanelEnable("PanelMessagebox"));
    EXPECT_EQ(TextOf(box->m_strContent), "Saved");
    // The layout has gone from one button to a notice, so the new message replaced the type as
    // well as the text.
    EXPECT_EQ(box->type(), MessageboxType::Notic);
}

TEST_F(Messages, NetworkErrorsShowTheirTextAndOnlyServerChecksLeaveNoWayButQuitting) {
    RegisterScreen("PanelBase", 10, false);
    // `quitOnly` drives all the checks on how the box can be left: exit button, background, pause
    // and back key.
    struct Case {
        int code;
        std::string text;
        MessageboxType type;
        bool quitOnly;
    };
    // An ordinary code such as 243 gives a notice that a tap closes and leaves the game running.
    // Codes 301 and 302 give a one-button box that pauses the game and can be left only through
    // its button.
    const std::vector<Case> cases = {
        {243, Text("eErrorCode_NotEnoughGem"), MessageboxType::Notic, false},
        {999, "999", MessageboxType::Notic, false},  // no member: the key is the code's digits
        {301, Text("eErrorCode_CheckingServer"), MessageboxType::OneButto, true},
        {302, Text("eErrorCode_NetworkAdmin"), MessageboxType::OneButto, true},
    };
    // Guards the table itself: if the text were missing, both sides of the comparison would hold
    // the bare key and the first row would pass without any translation.
    EXPECT_NE(Text("eErrorCode_NotEnoughGem"), "eErrorCode_NotEnoughGem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The pause flag is static and a quit-only row leaves it set, so each row has to start by
        // clearing it.
        GameDefine::Define::isPause = false;
        // Fetched anew in each row because a quit-only row reloads the scene at its end, and the
        // old controller goes with it.
        GameBasic* scene = Scene();
        UIPanelMessagebox* box = scene->ShowNetworkErrorMessage(c.code);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(TextOf(box->m_strContent), c.text);
        EXPECT_EQ(box->type(), c.type);
        EXPECT_EQ(box->m_isBackgroundExitDisabled, c.quitOnly);
        EXPECT_EQ(Shown(box->m_btnExit), !c.quitOnly);
        EXPECT_EQ(GameDefine::Define::isPause, c.quitOnly);
        // A tap on the background closes a notice and is ignored by the quit-only box.
        auto at = ScreenPointOf(*box->m_btnExitBackground);
        H().Tap({at->x, at->y + 700});
        H().Step(2);
        EXPECT_EQ(scene->isPanelEnable("PanelMessagebox"), c.quitOnly);
        if (c.quitOnly) {
            // Nor does the back key close or replace it, alone or over another screen.
            for (bool overScreen : {false, true}) {
                if (overScreen) scene->GetPanel("PanelBase");
                // The quit question uses this same PanelMessagebox, so seeing it enabled is not
                // enough. The text check shows that the error was not swapped for the question.
                H().PressBack();
                H().Step(2);
                EXPECT_TRUE(scene->isPanelEnable("PanelMessagebox")) << overScreen;
                EXPECT_EQ(TextOf(box->m_strContent), c.text) << overScreen;
            }
            ASSERT_TRUE(Click(box->m_btnCenterOK));
            EXPECT_TRUE(World().QuitRequested());
            // The quit is only recorded here and the program runs on. The reload gives the next
            // row a controller without the quit-only box.
            World().LoadSceneNow("TestScene");
            H().Step();
        }
    }
}

// One table of back-key situations, each on a freshly loaded scene.
TEST_F(BackKey, ClosesTheTopScreenOrAsksWhetherToQuit) {
    // The base lies at depth 10 and the two others at 20, so either of them covers the base when
    // opened after it.
    RegisterScreen("PanelBase", 10, false);
    RegisterScreen("PanelPopup", 20, true);
    RegisterScreen("PanelSticky", 20, false);
    // Nothing means that no question appears and any pop-up that was open stays open.
    enum class Expect { QuitQuestion, PopupClosed, Nothing };
    struct Case {
        std::string name;
        std::vector<std::string> open;  // in registration order
        // Runs after the screens are open and before the key is pressed; null when the row needs
        // no further set-up.
        std::function<void(GameBasic&)> arrange;
        Expect expect;
    };
    engine::Node* hookTarget = nullptr;
    // Opening the base (10) and then the pop-up (20) changes the top twice, so the key closes the
    // pop-up. Opening the pop-up first changes it once, since the base never rises above it, and
    // the key asks about quitting although a pop-up is open.
    const std::vector<Case> cases = {
        {"only the base screen", {"PanelBase"}, nullptr, Expect::QuitQuestion},
        {"no screen at all", {}, nullptr, Expect::QuitQuestion},
        {"a pop-up over the base", {"PanelBase", "PanelPopup"}, nullptr, Expect::PopupClosed},
        {"a pop-up that keeps the back key", {"PanelBase", "PanelSticky"}, nullptr, Expect::Nothing},
        // The count tells how often the top changed: a higher pop-up registered first is the only one.
        {"a pop-up registered before the base", {"PanelPopup", "PanelBase"}, nullptr, Expect::QuitQuestion},
        {"a parked pop-up",
         {"PanelBase", "PanelPopup"},
         [](GameBasic& s) {
             // The pop-up is moved far aside but stays enabled. The key must pass over it to the
             // quit question, and the check at the end of the row still expects it to be open.
             s.FindPanel("PanelPopup")->GetNode()->SetLocalPosition({1000, 0, 0});
         },
         Expect::QuitQuestion},
        {"the loading bar is up",
         {"PanelBase", "PanelPopup"},
         [](GameBasic& s) { s.ShowLoadingBar(true, 0); },
         Expect::Nothing},
        {"the input is hooked",
         {"PanelBase", "PanelPopup"},
         [&](GameBasic& s) {
             hookTarget = s.FindPanel("PanelBase")->GetNode();
             // While a node holds the input hook, the back key is not the scene's to act on.
             widgets::UiInput::Of(World()).SetHook(hookTarget);
         },
         Expect::Nothing},
        {"the start-up scene",
         {"PanelBase", "PanelPopup"},
         [](GameBasic& s) { s.gameState = GameSceneState::Logo; },
         Expect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(World().LoadSceneNow("TestScene"));
        // The input belongs to the world, not to the scene, so a hook set by an earlier row would
        // outlast the reload and silence the key in the rows after it.
        widgets::UiInput::Of(World()).SetHook(nullptr);
        H().Step();
        GameBasic* scene = Scene();
        // The order of this loop matters, because the controller counts changes of the top screen
        // as they open.
        for (const std::string& name : c.open) ASSERT_NE(scene->GetPanel(name), nullptr);
        if (c.arrange) c.arrange(*scene);
        H().PressBack();
        H().Step(2);
        const bool asked = scene->isPanelEnable("PanelMessagebox");
        EXPECT_EQ(asked, c.expect == Expect::QuitQuestion);
        if (asked) {
            auto* box = scene->GetPanel<UIPanelMessagebox>();
            EXPECT_EQ(TextOf(box->m_strContent), Text("eDemand_GameExit"));
            EXPECT_EQ(box->type(), MessageboxType::TowButto);
        }
        const bool popupOpen = scene->isPanelEnable("PanelPopup") || scene->isPanelEnable("PanelSticky");
        const bool hadPopup = std::count(c.open.begin(), c.open.end(), "PanelPopup") +
                                  std::count(c.open.begin(), c.open.end(), "PanelSticky") >
                              0;
        // A pop-up must survive every outcome but PopupClosed. For the parked pop-up hadPopup is
        // true and the question is expected, so it must still be open; a row that opened none must
        // show none.
        EXPECT_EQ(popupOpen, hadPopup && c.expect != Expect::PopupClosed);
    }
}

TEST_F(BackKey, TheQuitQuestionQuitsAfterAFifthOfASecondOfRealTimeEvenWhilePaused) {
    RegisterScreen("PanelBase", 10, false);
    GameBasic* scene = Scene();
    scene->GetPanel("PanelBase");
    std::vector<bool> pauses;
    // Exactly one call, with true, is expected over the whole test, through the game pause, two
    // questions and the quit.
    GameBasic::onApplicationPauseHooks.Add([&](bool paused) { pauses.push_back(paused); });
    // The pause sets the time scale to 0, so a quit delay measured in game time would never run
    // out.
    scene->SetGamePause(true, 1);
    H().PressBack();
    H().Step(2);
    auto* box = scene->GetPanel<UIPanelMessagebox>();
    ASSERT_TRUE(scene->isPanelEnable("PanelMessagebox"));
    // Over the base screen the question is the top screen, and the back key is its cancel.
    H().PressBack();
    H().Step(2);
    EXPECT_FALSE(scene->isPanelEnable("PanelMessagebox"));
    // The second press cancelled the question, so a third one brings it back. The same box object
    // returns, and `box` stays usable.
    H().PressBack();
    H().Step(2);
    ASSERT_TRUE(Click(box->m_btnOK));
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // The app stops counting as ready at the press itself, before the delayed quit is requested.
    EXPECT_FALSE(GameDefine::Define::isAppReady);
    EXPECT_FALSE(World().QuitRequested());
    // 0.15 s is short of the 0.2 s delay; the further 0.1 s makes 0.25 s and passes it.
    H().StepSeconds(0.15f);
    EXPECT_FALSE(World().QuitRequested());
    H().StepSeconds(0.1f);
    EXPECT_TRUE(World().QuitRequested());
}

TEST_F(LoadingBar, ItsDelayCountsRealTimeWhileThePauseStopsTheGame) {
    RegisterScreen("PanelBase", 10, false, /*withExit=*/true);
    GameBasic* scene = Scene();
    UIPanelBasic* base = scene->GetPanel("PanelBase");
    int exits = 0;
    // The exit button serves as a probe: the counter rises only when a touch really gets through
    // to the screen.
    widgets::EventListener::Get(*base->m_btnExit)->AddClick([&](engine::Node*) { ++exits; });
    // First shows that the probe works without a loading bar, so that an unchanged count later can
    // only mean a blocked touch. OnIn then puts the screen back in place after its exit was used.
    ASSERT_TRUE(Click(base->m_btnExit));
    ASSERT_EQ(exits, 1);
    base->OnIn();

    EXPECT_EQ(scene->ShowLoadingBar(false, 0), nullptr);  // nothing up: only the flag is cleared
    scene->SetGamePause(true, 1);
    UIPanelLoading* loading = scene->ShowLoadingBar(true, 1.5f);
    ASSERT_NE(loading, nullptr);
    // The networking flag is set with the call, not when the indicator appears after the delay.
    EXPECT_TRUE(AutoFade::isNetworking);
    EXPECT_FALSE(loading->IndicatorShown());
    EXPECT_EQ(loading->m_background->Alpha(), 0);
    // Click returning true says only that the tap was made at the button's point; the unchanged
    // counter is what shows the bar took it.
    ASSERT_TRUE(Click(base->m_btnExit));  // invisible, but touches are blocked at once
    EXPECT_EQ(exits, 1);

    // 1.4 s falls short of the 1.5 s delay, and 0.15 s more makes 1.55 s. The time scale is still
    // 0 in between, so the delay cannot be counting game time.
    H().StepSeconds(1.4f);
    EXPECT_EQ(World().GetTime().timeScale, 0);
    EXPECT_FALSE(loading->IndicatorShown());
    H().StepSeconds(0.15f);
    EXPECT_TRUE(loading->IndicatorShown());
    EXPECT_FLOAT_EQ(loading->m_background->Alpha(), 0.7f);

    // The saving line blinks: half a second drawn, half a second not.
    loading->EnableSavingDataWindow();
    int flips = 0;
    bool drawn = loading->m_strSavingData->Enabled();
    // At 60 steps a second, 180 steps last three seconds, which hold six half-second changes. Five
    // are accepted too, since the first change depends on where in its blink the line starts.
    for (int i = 0; i < 180; ++i) {
        H().Step();
        if (loading->m_strSavingData->Enabled() != drawn) ++flips, drawn = !drawn;
    }
    EXPECT_GE(flips, 5);
    EXPECT_LE(flips, 6);

    // Hiding returns the bar that was up, unlike the call before it was ever shown, which returned
    // null.
    EXPECT_EQ(scene->ShowLoadingBar(false, 0), loading);
    EXPECT_FALSE(AutoFade::isNetworking);
    EXPECT_FALSE(scene->isPanelEnable("PanelLoading"));
    ASSERT_TRUE(Click(base->m_btnExit));
    EXPECT_EQ(exits, 2);
}

TEST_F(MainThread, ActionsFromAWorkerRunOnePerFrameInOrder) {
    GameBasic* scene = Scene();
    std::vector<int> ran;
    // The worker only queues. Joining it before the first frame fixes the order as 1, 2, 3 and
    // leaves `ran` to the main thread alone; `i` is copied because the loop is over when the
    // actions run.
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) scene->ContinueWithOnMainThread([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    H().Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    H().Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    H().Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // A failing action: its text as a notice, and the rest of the queue dropped.
    scene->ContinueWithOnMainThread([] { throw std::runtime_error("sign-in failed"); });
    // At one action per frame this would run in the second of the three frames below. A size still
    // at 3 therefore means it was dropped, not delayed.
    scene->ContinueWithOnMainThread([&ran] { ran.push_back(4); });
    H().Step(3);
    EXPECT_EQ(ran.size(), 3u);
    // The exception must not leave the frame step; it has to end up as a message.
    ASSERT_TRUE(scene->isPanelEnable("PanelMessagebox"));
    EXPECT_EQ(TextOf(scene->GetPanel<UIPanelMessagebox>()->m_strContent), "sign-in failed");

    // Actions queued as the scene changes run under the next controller; one bound to the old
    // controller is dropped instead of reaching it.
    int reachedOld = 0, ranAfter = 0;
    // WhileAlive ties the action to this controller's lifetime. The plain action after it has no
    // such tie and must survive the change, so the queue has to outlive the controller.
    scene->ContinueWithOnMainThread(scene->WhileAlive([&reachedOld] { ++reachedOld; }));
    scene->ContinueWithOnMainThread([&ranAfter] { ++ranAfter; });
    ASSERT_TRUE(World().LoadSceneNow("TestScene"));
    // Two frames, because the dropped action may use up a turn of its own. `scene` is stale after
    // the reload, so only the two counters are looked at.
    H().Step(2);
    EXPECT_EQ(reachedOld, 0);
    EXPECT_EQ(ranAfter, 1);
}

}  // namespace
}  // namespace tz::test
