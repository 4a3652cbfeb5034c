// The scripted player's account chapter: the consent or agreement question of a fresh start, then in the
// lobby the options: a guest's sign-in, a cloud save, the mailbox with its first mail read and claimed,
// and a change of language and back. When the sign-in brought the account's own save, its next stage is
// picked and played, and the review prompt that a first clear of stage 7 brings is answered.
#include <fmt/format.h>

#include <algorithm>

#include "account/UIPanelOption.h"
#include "account/UIPanelOptionLanguage.h"
#include "account/UIPanelOptionMailOpen.h"
#include "account/UIPanelOptionMailbox.h"
#include "account/UIPanelPolicy.h"
#include "account/UIPanelReview.h"
#include "app/AutoPlayer.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "frame/AutoFade.h"
#include "frame/GameLobby.h"
#include "frame/GameLogo.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "frame/UIPanelMessagebox.h"
#include "online/ServerRequestClient.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelStageSelect.h"

namespace {

// The lobby shows the review prompt a moment after it loads.
constexpr double kReviewWaitSeconds = 3;

// A null node counts as hidden, so widgets that a screen does not have need no test of their own.
bool Up(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

// Gives null for a missing panel, a panel of another type and a hidden one alike. The pointer
// belongs to the running scene, so after anything that rebuilds the lobby it has to be fetched
// again.
template <class T>
T* ShownScreen(std::string_view name) {
    GameBasic* scene = GameBasic::Instance();
    auto* screen = scene ? dynamic_cast<T*>(scene->FindPanel(name)) : nullptr;
    return screen && Up(screen->GetNode()) ? screen : nullptr;
}

// Tells that some message is up, not which one; the callers decide from the moment they ask what
// it means.
UIPanelMessagebox* ShownBox() {
    return ShownScreen<UIPanelMessagebox>("PanelMessagebox");
}

std::string Text(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

}  // namespace

engine::Routine AutoPlayer::AccountConsentChapter() {
    // The consent question comes before the sign-in choice; a device that answered it once goes on.
    auto asked = [] {
        auto* logo = dynamic_cast<GameLogo*>(GameBasic::Instance());
        // Ends on whichever comes first: a question, the sign-in choice, the progress bar of a
        // stored sign-in, or a scene that is no longer the start-up one. The last three lead to
        // the "not asked" line below.
        return !logo || ShownScreen<UIPanelPolicyEurope>("PanelPolicyEurope") ||
               ShownScreen<UIPanelPolicy>("PanelPolicy") || Up(logo->m_btnLoginWithGuest) ||
               logo->IsProgressShown();
    };
    co_await WaitFor(asked, "the consent question or the sign-in choice");
    if (m_failed) co_return;
    if (auto* consent = ShownScreen<UIPanelPolicyEurope>("PanelPolicyEurope")) {
        Print(fmt::format("consent screen: \"{}\" | \"{}\" | privacy page {}", Text(consent->m_strPolicyDesc),
                          Text(consent->m_strAdsDesc), Text(consent->m_strPrivacyURL)));
        // Pressed twice to work the switch in both directions before the answer is given.
        co_await Tap(consent->m_btnSwitchAds, "advert consent switch");
        if (m_failed) co_return;
        co_await Tap(consent->m_btnSwitchAds, "advert consent switch");
        if (m_failed) co_return;
        co_await Tap(consent->m_btnExit, "consent OK");
        if (m_failed) co_return;
        // Read after the screen has closed, so this relies on closing to hide the panel and not
        // destroy it.
        Print(fmt::format("consent answered: advert consent {}", consent->m_adsConsent));
    } else if (auto* policy = ShownScreen<UIPanelPolicy>("PanelPolicy")) {
        // Lists the boxes as the player sees them: a ticked box labelled "Terms" gives " [x
        // Terms]", an unticked one " [Terms]". The tick is read from the mark on screen, not from
        // the stored agreements, so the output shows whether the screen was repainted.
        auto boxes = [policy] {
            std::string shown;
            for (size_t i = 0; i < policy->m_btnCheckbox.size(); ++i) {
                const engine::Node* box = policy->m_btnCheckbox[i];
                shown += fmt::format(" [{}{}]", Up(policy->m_obChecker[i]) ? "x " : "",
                                     Text(box ? box->GetComponentInChildren<widgets::Label>() : nullptr));
            }
            return shown;
        };
        Print("agreement screen:" + boxes());
        // One agreement, then agreeing to all ticks the other as well.
        co_await Tap(policy->m_btnCheckbox[UIPanelPolicy::kPrivacy], "agree to privacy");
        if (m_failed) co_return;
        Print("agreement ticked:" + boxes());
        co_await Tap(policy->m_btnCheckbox[UIPanelPolicy::kAll], "agree to all");
        if (m_failed) co_return;
        Print("agreement ticked:" + boxes());
        co_await Tap(policy->m_btnExit, "agreement OK");
        if (m_failed) co_return;
        // A screen that stayed up is reported here but does not fail the script; the next wait for
        // the sign-in choice would run into its limit instead.
        Print(fmt::format("agreement answered: {}", Up(policy->GetNode()) ? "still shown" : "closed"));
    } else {
        Print("consent: not asked on this start");
    }
}

engine::Routine AutoPlayer::AccountChapter() {
    // Opens the options unless they are up already (a lobby rebuild closes them).
    auto openOptions = [this]() -> engine::Routine {
        if (ShownScreen<UIPanelOption>("PanelOption")) co_return;
        UIPanelMainFore* fore = UIPanelMainFore::get();
        co_await Tap(fore ? fore->m_btnOption : nullptr, "options");
    };
    // A coroutine lambda reaches its captures through the lambda object, so this one stays a named
    // local that lives until its routine has finished. It does nothing when no box is up, which
    // lets callers use it for steps that may or may not bring a message.
    auto closeNotice = [this](std::string said) -> engine::Routine {
        UIPanelMessagebox* box = ShownBox();
        if (!box) co_return;
        Print(fmt::format("{}: {}", said, Text(box->m_strContent)));
        // Notices differ in their buttons: the centre OK is used where it is showing, else the
        // exit button.
        co_await Tap(Up(box->m_btnCenterOK) ? box->m_btnCenterOK : box->m_btnExit, "close notice");
    };
    // Set when signing in brought the account's own save. It then holds back the cloud save and
    // opens the way to the last part, the stage and the review prompt.
    bool serverSaveLoaded = false;
    co_await openOptions();
    if (m_failed) co_return;
    auto* option = ShownScreen<UIPanelOption>("PanelOption");
    if (!option) {
        PrintScreenOnTop();
        Fail("the options did not open");
        co_return;
    }
    Print(fmt::format("options: {} | {} | music {}/10, sound {}/10", Text(option->m_strIdnr),
                      Text(option->m_strVersion), GameDefine::Define::enablemusic,
                      GameDefine::Define::enablesound));

    // A guest signs in with the game account from here; the back end's login reply brings the mail.
    if (!SaveDataManager::GetInstance().IsLoggedIn()) {
        // Kept for its address alone: once signing in replaces the lobby, this object may be gone,
        // so it is compared and not read.
        const GameLobby* before = GameLobby::get();
        co_await Tap(option->m_btnLogin, "sign in");
        if (m_failed) co_return;
        // A new account is told so; an account with a server save gets it and a reloaded lobby.
        co_await WaitFor([before] { return ShownBox() || (GameLobby::get() && GameLobby::get() != before); },
                         "the sign-in's answer");
        if (m_failed) co_return;
        // No message means the lobby was replaced. The new one exists before it can be used, so a
        // second wait covers its front bar and the end of the fade.
        if (!ShownBox()) {
            co_await WaitFor(
                [] {
                    UIPanelMainFore* fore = UIPanelMainFore::get();
                    return fore && Up(fore->GetNode()) && !AutoFade::Fading();
                },
                "the lobby of the server save");
            if (m_failed) co_return;
            serverSaveLoaded = true;
            Print("sign-in: the server save is loaded; lobby rebuilt");
            PrintFrontBar();
            PrintLobbyTab();
            // The loaded save may be partway through the tutorial.
            co_await TutorialChapter();
            if (m_failed) co_return;
        }
        co_await closeNotice("sign-in");
        if (m_failed) co_return;
        co_await openOptions();
        if (m_failed) co_return;
        // The options may have been closed and built anew along with the lobby, so the earlier
        // pointer must not be used past this point.
        option = ShownScreen<UIPanelOption>("PanelOption");
        if (option) Print(fmt::format("options: {}", Text(option->m_strIdnr)));
    }
    // A signed-in player keeps this device's progress on the back end.
    if (option && SaveDataManager::GetInstance().IsLoggedIn() && !serverSaveLoaded) {
        co_await Tap(option->m_btnSaveData, "cloud save");
        if (m_failed) co_return;
        // The request runs on after the tap, and a message about its outcome may come with its
        // end, so the box is looked for once the client is idle.
        co_await WaitFor([] { return !ServerRequestClient::GetInstance().IsBusy(); }, "the cloud save");
        if (m_failed) co_return;
        if (ShownBox()) {
            co_await closeNotice("cloud save");
            if (m_failed) co_return;
        } else {
            Print("cloud save: sent");
        }
    }

    // If the options did not come back, the null button makes Tap fail with the name "mailbox".
    co_await Tap(option ? option->m_btnMailbox : nullptr, "mailbox");
    if (m_failed) co_return;
    auto* mailbox = ShownScreen<UIPanelOptionMailbox>("PanelOptionMailbox");
    if (!mailbox) {
        Fail("the mailbox did not open");
        co_return;
    }
    if (mailbox->Cells().empty()) Print("mailbox: no mail");
    for (const UIPanelOptionMailboxContent* row : mailbox->Cells())
        Print(fmt::format("mailbox row {}: {}", row->GetNode()->Name(), Text(row->m_strTitle)));

    // The first mail is read and, when it still holds its rewards, claimed.
    if (!mailbox->Cells().empty()) {
        const UIPanelOptionMailboxContent* row = mailbox->Cells().front();
        co_await Tap(row->m_btnShow, "read mail");
        if (m_failed) co_return;
        auto* mail = ShownScreen<UIPanelOptionMailOpen>("PanelOptionMailOpen");
        if (!mail) {
            Fail("the mail did not open");
            co_return;
        }
        std::string rewards;
        for (const widgets::Label* line : mail->m_strRewardCount)
            if (line && !line->VisibleText().empty()) rewards += " [" + line->VisibleText() + "]";
        std::string desc = Text(mail->m_strDesc);
        // Line breaks in the mail become spaces so that it stays on one line of the printed log.
        std::replace(desc.begin(), desc.end(), '\n', ' ');
        Print(fmt::format("mail: {} | rewards{} | gems {}", desc, rewards.empty() ? " none" : rewards,
                          PlayerCounters::GetGems()));
        if (Up(mail->m_btnGetReward)) {
            co_await Tap(mail->m_btnGetReward, "claim mail");
            if (m_failed) co_return;
            // The claim ends in one of two ways: a message, or the mail closing by itself. The
            // message is tested first afterwards, and it is taken as a failed claim.
            co_await WaitFor(
                [] { return ShownBox() || !ShownScreen<UIPanelOptionMailOpen>("PanelOptionMailOpen"); },
                "the claim's answer");
            if (m_failed) co_return;
            if (ShownBox()) {
                co_await closeNotice("claim failed");
                if (m_failed) co_return;
                // A failed claim leaves the mail open over the mailbox, its rewards still in it.
                if (auto* open = ShownScreen<UIPanelOptionMailOpen>("PanelOptionMailOpen")) {
                    co_await Tap(open->m_btnExit, "mail close");
                    if (m_failed) co_return;
                }
            } else {
                // Success is checked by what the player would see: the counters after the claim,
                // and the row's title in the colour of a claimed mail.
                Print(fmt::format(
                    "mail claimed: gems {}, gold {}; row {}", PlayerCounters::GetGems(),
                    PlayerCounters::GetGold(),
                    row->m_strTitle && row->m_strTitle->color == UIPanelOptionMailboxContent::kClaimedColor
                        ? "greyed"
                        : "as before"));
            }
        } else {
            Print("mail: already claimed");
            // The mail lies over the mailbox, so it has to go first; otherwise the tap on the
            // mailbox's exit would wait for a button that stays covered.
            co_await Tap(mail->m_btnExit, "mail close");
            if (m_failed) co_return;
        }
    }
    co_await Tap(mailbox->m_btnExit, "mailbox close");
    if (m_failed) co_return;

    // To another language and back to the one played in (English, or Korean on a Korean device): each
    // change rebuilds the lobby.
    const int played = GameDefine::Define::language;
    // Two rounds, ending where it began: from language 1 the targets are 0 and 1, from 0 they are
    // 1 and 0, and from 5 they are 1 and 5. `played` is read before the loop because the stored
    // language changes within it.
    for (int target : {played == 1 ? 0 : 1, played}) {
        co_await openOptions();
        if (m_failed) co_return;
        option = ShownScreen<UIPanelOption>("PanelOption");
        co_await Tap(option ? option->m_btnLanguage : nullptr, "language");
        if (m_failed) co_return;
        auto* language = ShownScreen<UIPanelOptionLanguage>("PanelOptionLanguage");
        if (!language) {
            Fail("the language screen did not open");
            co_return;
        }
        // The name list and the language buttons share one index, the language number, so `target`
        // picks from both.
        const std::string name(GameDefine::Define::kLanguageNames[static_cast<size_t>(target)]);
        co_await Tap(language->m_btnLanguage[static_cast<size_t>(target)], "language " + name);
        if (m_failed) co_return;
        co_await Tap(language->m_btnOK, "language OK");
        if (m_failed) co_return;
        // The choice takes effect only after a yes in the message box. Its absence fails the
        // script here, as the wait for a new lobby would otherwise run to its limit.
        UIPanelMessagebox* box = ShownBox();
        if (!box) {
            Fail("no question before the language change");
            co_return;
        }
        Print(fmt::format("question: {}", Text(box->m_strContent)));
        // Taken before the yes, since that tap may already replace the lobby, and the wait below
        // needs the old address to tell the two apart.
        const GameLobby* before = GameLobby::get();
        co_await Tap(box->m_btnOK, "yes");
        if (m_failed) co_return;
        co_await WaitFor(
            [before] {
                UIPanelMainFore* fore = UIPanelMainFore::get();
                return GameLobby::get() && GameLobby::get() != before && fore && Up(fore->GetNode()) &&
                       !AutoFade::Fading();
            },
            "the lobby in " + name);
        if (m_failed) co_return;
        Print(fmt::format("language now {} (stored {}); lobby rebuilt", name, GameDefine::Define::language));
        PrintFrontBar();
    }
    // Without a server save there is no account progress to follow, so the chapter ends here as a
    // success.
    if (!serverSaveLoaded) co_return;

    // The account's save is where this device never was: its next stage is played, and the first clear of
    // stage 7 brings the review prompt to the lobby.
    // The player picks the account's next stage from the stage list.
    auto* lobby = ShownScreen<UIPanelMainLobby>("PanelMainLobby");
    co_await Tap(lobby && lobby->m_texChapter ? lobby->m_texChapter->GetNode() : nullptr, "chapter picture");
    if (m_failed) co_return;
    auto* chapters = ShownScreen<UIPanelStageSelect>(GameBasic::PanelNameOf<UIPanelStageSelect>());
    co_await Tap(chapters ? chapters->m_btnDetail[0] : nullptr, "chapter 1");
    if (m_failed) co_return;
    auto* stages = ShownScreen<UIPanelStageSelectDiff>(GameBasic::PanelNameOf<UIPanelStageSelectDiff>());
    if (!stages) {
        Fail("the stage list did not open");
        co_return;
    }
    // The stage to play comes from the loaded save. If the open list has no cell for it, `cell`
    // stays null and the tap below fails with the stage's number.
    const int next = PlayerCounters::GetStageProgress();
    engine::Node* cell = nullptr;
    for (UIPanelStageSelectDiffContent* c : stages->activeCells)
        if (c->stage == next) cell = c->GetNode();
    Print(fmt::format("stage list: stages {} to {}, {} selected", stages->firstStage, stages->lastStage,
                      stages->selectedStage));
    co_await Tap(cell, "stage " + std::to_string(next));
    if (m_failed) co_return;
    co_await Tap(stages->m_btnEnterBattle, "select stage");
    if (m_failed) co_return;
    PrintLobbyTab();
    co_await BattleChapter();
    if (m_failed) co_return;
    // WaitFor is not used here because a missing prompt is a normal outcome: when the time is up
    // the chapter ends without failing.
    const double until = GetWorld().GetTime().realtimeSinceStartup + kReviewWaitSeconds;
    while (!ShownScreen<UIPanelReview>("PanelReview") && GetWorld().GetTime().realtimeSinceStartup < until)
        co_await engine::NextFrame{};
    auto* review = ShownScreen<UIPanelReview>("PanelReview");
    if (!review) {
        Print("review prompt: not offered");
        co_return;
    }
    auto stars = [review] {
        int lit = 0;
        // A lit mark adds 1 and a hidden one 0, so the sum is the number of stars the player sees.
        for (const engine::Node* mark : review->m_obStart) lit += Up(mark);
        return lit;
    };
    const engine::Node* question = review->GetNode()->Find("Question");
    Print(fmt::format("review prompt: {} | stars lit {}",
                      Text(question ? question->GetComponent<widgets::Label>() : nullptr), stars()));
    // The fifth star sets the rating to 4 and lights five marks; the fourth then sets it to 3 and
    // leaves four lit, which shows that a lower choice also puts stars out. Submitting at 3 brings
    // the notice that is awaited below, where 4 would open the store page and leave the wait to
    // fail.
    co_await Tap(review->m_btnStar[UIPanelReview::kStarCount - 1], "five stars");
    if (m_failed) co_return;
    Print(fmt::format("review: stars lit {}", stars()));
    co_await Tap(review->m_btnStar[3], "four stars");
    if (m_failed) co_return;
    Print(fmt::format("review: stars lit {}", stars()));
    co_await Tap(review->m_btnReview, "submit review");
    if (m_failed) co_return;
    co_await WaitFor([] { return ShownBox() != nullptr; }, "the review's thanks");
    if (m_failed) co_return;
    // The text is put together before the notice is closed, so it tells whether the prompt had
    // already gone while the thanks were showing.
    co_await closeNotice(fmt::format("review {}", Up(review->GetNode()) ? "still shown" : "closed"));
}
