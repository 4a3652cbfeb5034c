// The scripted player's account chapter: the consent question of a fresh start, then in the lobby the
// options with the mailbox, and a change of language and back.
#include <fmt/format.h>

#include "app/AutoPlayer.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "scenes/GameLobby.h"
#include "scenes/GameLogo.h"
#include "ui/account/UIPanelOption.h"
#include "ui/account/UIPanelOptionLanguage.h"
#include "ui/account/UIPanelOptionMailbox.h"
#include "ui/account/UIPanelPolicy.h"
#include "ui/frame/AutoFade.h"
#include "ui/frame/UIPanelMainFore.h"
#include "ui/frame/UIPanelMessagebox.h"

namespace {

bool Up(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

template <class T>
T* ShownScreen(std::string_view name) {
    GameBasic* scene = GameBasic::Instance();
    auto* screen = scene ? dynamic_cast<T*>(scene->FindPanel(name)) : nullptr;
    return screen && Up(screen->GetNode()) ? screen : nullptr;
}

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
        return !logo || ShownScreen<UIPanelPolicyEurope>("PanelPolicyEurope") ||
               ShownScreen<UIPanelPolicy>("PanelPolicy") || Up(logo->m_btnLoginWithGuest) ||
               logo->IsProgressShown();
    };
    co_await WaitFor(asked, "the consent question or the sign-in choice");
    if (m_failed) co_return;
    if (auto* consent = ShownScreen<UIPanelPolicyEurope>("PanelPolicyEurope")) {
        Print(fmt::format("consent screen: \"{}\" | \"{}\" | privacy page {}", Text(consent->m_strPolicyDesc),
                          Text(consent->m_strAdsDesc), Text(consent->m_strPrivacyURL)));
        co_await Tap(consent->m_btnSwitchAds, "advert consent switch");
        if (m_failed) co_return;
        co_await Tap(consent->m_btnSwitchAds, "advert consent switch");
        if (m_failed) co_return;
        co_await Tap(consent->m_btnExit, "consent OK");
        if (m_failed) co_return;
        Print(fmt::format("consent answered: advert consent {}", consent->m_adsConsent));
    } else if (auto* policy = ShownScreen<UIPanelPolicy>("PanelPolicy")) {
        Print("agreement screen: privacy and terms");
        co_await Tap(policy->m_btnCheckbox[UIPanelPolicy::kAll], "agree to all");
        if (m_failed) co_return;
        co_await Tap(policy->m_btnExit, "agreement OK");
        if (m_failed) co_return;
        Print("agreement answered");
    } else {
        Print("consent: not asked on this start");
    }
}

engine::Routine AutoPlayer::AccountChapter() {
    auto openOptions = [this]() -> engine::Routine {
        UIPanelMainFore* fore = UIPanelMainFore::get();
        co_await Tap(fore ? fore->m_btnOption : nullptr, "options");
    };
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

    co_await Tap(option->m_btnMailbox, "mailbox");
    if (m_failed) co_return;
    auto* mailbox = ShownScreen<UIPanelOptionMailbox>("PanelOptionMailbox");
    if (!mailbox) {
        Fail("the mailbox did not open");
        co_return;
    }
    if (mailbox->Cells().empty()) Print("mailbox: no mail");
    for (const UIPanelOptionMailboxContent* row : mailbox->Cells())
        Print(fmt::format("mailbox row {}: {}", row->GetNode()->Name(), Text(row->m_strTitle)));
    co_await Tap(mailbox->m_btnExit, "mailbox close");
    if (m_failed) co_return;

    // To the second language and back to the first: each change rebuilds the lobby.
    for (int target : {1, 0}) {
        option = ShownScreen<UIPanelOption>("PanelOption");
        if (!option) {
            co_await openOptions();
            if (m_failed) co_return;
            option = ShownScreen<UIPanelOption>("PanelOption");
        }
        co_await Tap(option ? option->m_btnLanguage : nullptr, "language");
        if (m_failed) co_return;
        auto* language = ShownScreen<UIPanelOptionLanguage>("PanelOptionLanguage");
        if (!language) {
            Fail("the language screen did not open");
            co_return;
        }
        const std::string name(GameDefine::Define::kLanguageNames[static_cast<size_t>(target)]);
        co_await Tap(language->m_btnLanguage[static_cast<size_t>(target)], "language " + name);
        if (m_failed) co_return;
        co_await Tap(language->m_btnOK, "language OK");
        if (m_failed) co_return;
        UIPanelMessagebox* box = ShownBox();
        if (!box) {
            Fail("no question before the language change");
            co_return;
        }
        Print(fmt::format("question: {}", Text(box->m_strContent)));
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
}
