/*
 * Runs the scripted player as one long coroutine on an object that outlives scene changes. Script
 * awaits the chapters in turn; they act through Tap, which waits until a touch would reach the
 * button and then queues a finger down and up, and they observe through WaitFor and the Print
 * methods. Failure travels through m_failed and not through a return value, so the code that
 * awaited a routine has to test it before going on. Panels and scenes can vanish across a wait,
 * which is why they are looked up again and not kept.
 */
#include "app/AutoPlayer.h"

#include <fmt/format.h>

#include <functional>
#include <utility>

#include "core/player/PlayerCounters.h"
#include "frame/AutoFade.h"
#include "frame/GameLobby.h"
#include "frame/GameLogo.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/Widget.h"

namespace {

// Indexed by the front bar's tab number, so the order must match its tabs: Script taps tab 1 to
// get back to the lobby.
constexpr const char* kTabNames[UIPanelMainFore::kTabCount] = {"Weapon", "Lobby", "Potential", "Shop"};

// A missing label reads "-", while a label without text reads as empty; PrintFrontBar relies on
// the difference when it turns an empty countdown into "full".
std::string TextOf(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

bool Shown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

std::string SceneName(engine::World& world) {
    return world.ActiveScene() ? world.ActiveScene()->Name() : std::string();
}

// The start-up scene's controller while it runs (Logo() would log for every other scene).
GameLogo* Logo() {
    return dynamic_cast<GameLogo*>(GameBasic::Instance());
}

// The panel can be found while it is hidden, so a caller that needs it on screen has to test Shown
// as well.
UIPanelMainLobby* LobbyTab() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")) : nullptr;
}

// The text of the message box the player is looking at; empty when none is up.
std::string ShownMessage() {
    GameBasic* scene = GameBasic::Instance();
    auto* box = scene ? dynamic_cast<UIPanelMessagebox*>(scene->FindPanel("PanelMessagebox")) : nullptr;
    return box && Shown(box->GetNode()) ? TextOf(box->m_strContent) : std::string();
}

// The message that this session cannot save, while it is up.
UIPanelMessagebox* UnsavedNotice() {
    GameBasic* scene = GameBasic::Instance();
    auto* box = scene ? dynamic_cast<UIPanelMessagebox*>(scene->FindPanel("PanelMessagebox")) : nullptr;
    if (!box || !Shown(box->GetNode())) return nullptr;
    // The same box carries other messages too, so this one is told apart by its text, compared in
    // the language now in use.
    return TextOf(box->m_strContent) == widgets::LocalText::GetText("SaveUnavailable") ? box : nullptr;
}

// The lobby is ready for a player: its front bar is up and no scene change holds the clicks back.
bool LobbyReady() {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    return GameLobby::get() && fore && Shown(fore->GetNode()) && !AutoFade::Fading();
}

}  // namespace

// The player must survive the change from the start-up scene to the lobby, or its script would end
// with the first scene. The stream is borrowed: nothing here closes it, so it has to stay open as
// long as the player prints.
AutoPlayer* AutoPlayer::Start(engine::World& world, std::FILE* out) {
    engine::Node* node = world.CreateNode("AutoPlayer");
    world.KeepAcrossScenes(node);
    auto* player = node->AddComponent<AutoPlayer>();
    player->m_out = out;
    return player;
}

void AutoPlayer::OnStart() {
    StartRoutine(Script());
}

void AutoPlayer::Print(std::string_view line) {
    if (!m_out) return;
    // A string_view need not end in a zero, so the length is passed along. The flush after it
    // keeps the lines already printed if the process ends abruptly.
    std::fprintf(m_out, "[autoplay %6.2f s] %.*s\n", GetWorld().GetTime().realtimeSinceStartup,
                 static_cast<int>(line.size()), line.data());
    std::fflush(m_out);
}

// Marks the run as over but cannot stop the coroutine that called it; that one has to return by
// itself, and so does the one awaiting it. The message box text is added because it often tells
// what blocked the script.
void AutoPlayer::Fail(std::string_view why) {
    Print(fmt::format("stuck: {}", why));
    if (const std::string message = ShownMessage(); !message.empty()) Print("message box: " + message);
    m_failed = true;
    m_done = true;
}

// Tests the condition once a frame, starting before the first suspension, so a condition that
// already holds costs no frame here. It is tested ahead of the limit, so one that comes true in
// the very frame the time runs out still counts. Conditions may capture the caller's locals by
// reference, because the caller stays suspended for as long as this runs.
engine::Routine AutoPlayer::WaitFor(std::function<bool()> ready, std::string what) {
    const double limit = GetWorld().GetTime().realtimeSinceStartup + kWaitLimitSeconds;
    while (!ready()) {
        if (GetWorld().GetTime().realtimeSinceStartup > limit) {
            Fail("waited " + std::to_string(static_cast<int>(kWaitLimitSeconds)) + " s for " + what);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Asks the UI itself what lies under the middle of the touch area. A hit on a child counts, as a
// button's picture or label may be what the ray meets; a hit on something else means the button is
// covered. `point` is filled even when the answer is no.
bool AutoPlayer::TakesTap(engine::Node* node, engine::Vec2* point) {
    const auto* hitBox = node && Shown(node) ? node->GetComponent<widgets::HitBox>() : nullptr;
    engine::Camera* camera = node ? widgets::FindUiCamera(*node) : nullptr;
    if (!hitBox || !camera) return false;
    const engine::Vec2 at = camera->WorldToScreenPoint(hitBox->WorldCenter()).xy();
    if (point) *point = at;
    const widgets::UiInput& ui = widgets::UiInput::Of(GetWorld());
    const auto hit = ui.Raycast(at, true);
    return !ui.ClicksBlocked() && hit && hit->node && (hit->node == node || hit->node->IsChildOf(node));
}

// A null target is allowed and ends the script with the button's name in the message, so callers
// pass on a failed lookup without testing it first.
engine::Routine AutoPlayer::Tap(engine::Node* target, std::string name) {
    const widgets::HitBox* box = target ? target->GetComponent<widgets::HitBox>() : nullptr;
    if (!box || !widgets::FindUiCamera(*target) || !Shown(target)) {
        Fail("no button \"" + name + "\" to tap");
        co_return;
    }
    // A player taps once the button can take it: nothing covers it (a loading screen over a save, a
    // screen opened meanwhile) and no click guard holds the clicks.
    const engine::Handle<engine::Node> handle = target->GetHandle();
    // The notice that nothing is saved comes up once, over whatever is to be tapped: read out, answered.
    auto noticeOver = [&handle] {
        // A target inside the notice itself does not count as covered by it. Otherwise the tap on
        // the notice's own OK below would find the same notice again and call itself without end.
        UIPanelMessagebox* notice = UnsavedNotice();
        engine::Node* node = handle.Get();
        return notice && node && !node->IsChildOf(notice->GetNode()) ? notice : nullptr;
    };
    engine::Vec2 point;
    co_await WaitFor(
        [this, &handle, &point, &noticeOver] {
            if (noticeOver()) return true;
            engine::Node* node = handle.Get();
            // A target that has gone also ends the wait, so the script fails at once with a
            // message of its own and does not sit out the time limit.
            if (!node || !Shown(node)) return true;
            const auto* hitBox = node->GetComponent<widgets::HitBox>();
            if (!hitBox || !widgets::FindUiCamera(*node)) return true;
            return TakesTap(node, &point);
        },
        "\"" + name + "\" to take a tap");
    if (m_failed) co_return;
    if (UIPanelMessagebox* notice = noticeOver()) {
        Print("notice: " + TextOf(notice->m_strContent));
        // Answers the notice, then starts over with the wanted button. It is fetched through the
        // handle again, since it may have gone while the notice was being closed.
        co_await Tap(notice->m_btnCenterOK, "OK");
        if (m_failed) co_return;
        co_await Tap(handle.Get(), name);
        co_return;
    }
    if (!handle.Get() || !Shown(handle.Get())) {
        Fail("the button \"" + name + "\" went away before the tap");
        co_return;
    }
    Print(fmt::format("tap {} at ({:.0f}, {:.0f})", name, point.x, point.y));
    engine::Input& input = GetWorld().GetInput();
    // Down and up go into different frames so that the input sees a press and then a release. The
    // two frames afterwards give the click time to take effect before the caller reads the screen.
    input.QueueTouch(0, point, engine::TouchPhase::Began);
    co_await engine::NextFrame{};
    input.QueueTouch(0, point, engine::TouchPhase::Ended);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

void AutoPlayer::PrintScreenOnTop() {
    GameBasic* scene = GameBasic::Instance();
    const std::string top = scene ? scene->GetEnableFrontPanelName() : std::string();
    Print(fmt::format("scene {}, screen on top: {}", SceneName(GetWorld()), top.empty() ? "none" : top));
}

void AutoPlayer::PrintFrontBar() {
    const UIPanelMainFore* fore = UIPanelMainFore::get();
    if (!fore) return;
    const std::string countdown = TextOf(fore->m_strStaminaTime);
    Print(fmt::format("front bar: stamina {} (refill {}), gold {}, gems {}, tab {}",
                      TextOf(fore->m_strStamina), countdown.empty() ? "full" : countdown,
                      TextOf(fore->m_strCoin), TextOf(fore->m_strGemCount),
                      kTabNames[fore->GetCurrentTab()]));
}

void AutoPlayer::PrintLobbyTab() {
    const UIPanelMainLobby* lobby = LobbyTab();
    if (!lobby || !Shown(lobby->GetNode())) {
        Print("lobby tab: not shown");
        return;
    }
    // The deck is stored from 0 and printed from 1: deckIndex 0 shows as "deck 1".
    Print(fmt::format("lobby tab: {} | {} | {} | battle costs stamina {} | summon stones {} | deck {}",
                      TextOf(lobby->m_strStageName), TextOf(lobby->m_strStage), TextOf(lobby->m_strWave),
                      TextOf(lobby->m_strCostOfStamina), TextOf(lobby->m_strSummonStone),
                      PlayerCounters::deckIndex + 1));
}

engine::Routine AutoPlayer::Script() {
    Print("scripted player: playing the main road");
    co_await WaitFor([] { return Logo() != nullptr; }, "the start-up scene");
    if (m_failed) co_return;
    co_await AccountConsentChapter();
    if (m_failed) co_return;
    GameLogo* logo = Logo();
    Print(fmt::format("scene {}: version label \"{}\"", SceneName(GetWorld()), TextOf(logo->m_strVersion)));

    // Either the sign-in choice is offered, or a stored sign-in fills the bar by itself.
    auto choiceOrBar = [] {
        GameLogo* l = Logo();
        // A scene that has already moved on ends the wait as well; that is why the controller is
        // fetched anew and tested for null afterwards.
        return !l || Shown(l->m_btnLoginWithGuest) || l->IsProgressShown();
    };
    co_await WaitFor(choiceOrBar, "the sign-in choice");
    if (m_failed) co_return;
    logo = Logo();
    if (logo && Shown(logo->m_btnLoginWithGuest)) {
        std::string offered = "guest";
        if (Shown(logo->m_btnLoginWithGoogle)) offered += ", game account";
        if (Shown(logo->m_btnLoginWithApple)) offered += ", iOS account";
        Print("sign-in choice: " + offered);
        co_await Tap(logo->m_btnLoginWithGuest, "guest sign-in");
        if (m_failed) co_return;
    } else {
        Print("sign-in: the stored choice repeats");
    }

    // The bar fills while the sign-in runs; print it at each quarter.
    int quarter = -1;
    auto watchBar = [this, &quarter] {
        if (GameLogo* l = Logo(); l && l->IsProgressShown()) {
            // Cuts the progress into quarters: 0.6 * 4 = 2.4 gives 2. Starting from -1 lets the
            // first sight of the bar print even at 0, and a jump from 0.2 to 0.8 prints one line
            // for quarter 3 and none for quarter 2.
            const int q = static_cast<int>(l->Progress() * 4);
            if (q > quarter) {
                quarter = q;
                Print(fmt::format("loading {}", TextOf(l->m_strProgress)));
            }
        }
        return LobbyReady();
    };
    co_await WaitFor(watchBar, "the lobby");
    if (m_failed) co_return;

    PrintScreenOnTop();
    PrintFrontBar();
    PrintLobbyTab();

    // A new player follows the tutorial into the first battle and through its lobby steps; a player past
    // those battles starts the next one.
    co_await TutorialChapter();
    if (m_failed) co_return;
    // Zero means the tutorial led into no battle, so one is played here; the tutorial then gets
    // another turn, since a battle can bring its next steps.
    if (m_tutorialBattles == 0) {
        co_await BattleChapter();
        if (m_failed) co_return;
        co_await TutorialChapter();
        if (m_failed) co_return;
    }

    // Every tab, then back to the lobby tab.
    for (int tab : {0, 2, 3, 1}) {
        // The front bar is looked up in every round, because a pointer kept from before a tap may
        // belong to a screen that is gone.
        UIPanelMainFore* fore = UIPanelMainFore::get();
        ToggleButton* button = fore ? fore->GetTabs(tab) : nullptr;
        co_await Tap(button ? button->GetNode() : nullptr, std::string("tab ") + kTabNames[tab]);
        if (m_failed) co_return;
        PrintScreenOnTop();
        PrintFrontBar();
    }
    PrintLobbyTab();

    // The three decks, then the first again.
    for (int deck : {1, 2, 0}) {
        UIPanelMainLobby* lobby = LobbyTab();
        ToggleButton* button = lobby ? lobby->m_btnTabDeck[static_cast<size_t>(deck)] : nullptr;
        co_await Tap(button ? button->GetNode() : nullptr, "deck " + std::to_string(deck + 1));
        if (m_failed) co_return;
        PrintLobbyTab();
    }

    // The gold counter leads to the shop tab.
    if (UIPanelMainFore* fore = UIPanelMainFore::get()) {
        co_await Tap(fore->m_btnCoin, "gold counter");
        if (m_failed) co_return;
        PrintFrontBar();
    }
    if (UIPanelMainFore* fore = UIPanelMainFore::get()) {
        co_await Tap(fore->GetTabs(1) ? fore->GetTabs(1)->GetNode() : nullptr, "tab Lobby");
        if (m_failed) co_return;
    }
    PrintScreenOnTop();
    PrintFrontBar();
    PrintLobbyTab();
    co_await ShopChapter();
    if (m_failed) co_return;
    co_await PlayProgression();
    if (m_failed) co_return;
    co_await PlayGoals();
    if (m_failed) co_return;
    co_await AccountChapter();
    if (m_failed) co_return;
    co_await ShopChapter();
    if (m_failed) co_return;
    // The battle that is given up comes last, after the chapters that depend on normal play.
    co_await BattleChapter(true);
    if (m_failed) co_return;
    Print("done: reached the lobby and looked at its tabs");
    // Reached only when no step has failed, so Done together with not Succeeded means the script
    // got stuck.
    m_succeeded = true;
    m_done = true;
}
