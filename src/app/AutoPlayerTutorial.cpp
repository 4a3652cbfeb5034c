// The scripted player follows the first-time tutorial as a new player does: it presses what the overlay
// points at and reads its popups, and plays the battles the tutorial leads into.
#include <fmt/format.h>

#include "app/AutoPlayer.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelMainLobby.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "progression/UIPanelMainPotential.h"
#include "progression/UIPanelTutorial.h"
#include "shop/UIPanelMainShopGetItems.h"

namespace {

// Presses that move a tutorial step on at most; past this the step is stuck.
constexpr int kMostPresses = 40;
// The ready step's sub-step that waits for the player to place two blocks.
constexpr int kReadyPlaceSubStep = 2;

bool Shown(const engine::Node* n) {
    return n && n->ActiveInHierarchy();
}

engine::Node* LobbyStartButton() {
    GameBasic* scene = GameBasic::Instance();
    auto* lobby = scene ? dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")) : nullptr;
    return lobby ? lobby->GetButtonStartBattle() : nullptr;
}

// The received-items screen a tutorial step opened, once it can be closed.
UIPanelMainShopGetItems* ClosableReceivedItems() {
    GameBasic* scene = GameBasic::Instance();
    auto* received = scene ? dynamic_cast<UIPanelMainShopGetItems*>(
                                 scene->FindPanel(GameBasic::PanelNameOf<UIPanelMainShopGetItems>()))
                           : nullptr;
    return received && Shown(received->GetNode()) && received->CanClose() ? received : nullptr;
}

// The potential screen's upgrade result, once it can be closed.
UIPanelMainPotential* ClosablePotentialResult() {
    GameBasic* scene = GameBasic::Instance();
    if (!scene || !scene->isPanelEnable<UIPanelMainPotential>()) return nullptr;
    auto* potential =
        dynamic_cast<UIPanelMainPotential*>(scene->FindPanel(GameBasic::PanelNameOf<UIPanelMainPotential>()));
    return potential && Shown(potential->m_objectResultCloseTab) ? potential : nullptr;
}

}  // namespace

engine::Routine AutoPlayer::FollowTutorial(float settleSeconds) {
    const int before = UIPanelTutorial::StoredProgress();
    double idleSince = GetWorld().GetTime().realtimeSinceStartup;
    for (int presses = 0;;) {
        if (const int now = UIPanelTutorial::StoredProgress(); now != before) {
            Print(fmt::format("tutorial: progress {} -> {}", before, now));
            co_return;
        }
        UIPanelTutorial* overlay = UIPanelTutorial::Instance();
        engine::Node* press = nullptr;
        std::string name;
        if (overlay && Shown(overlay->GetNode())) {
            for (size_t i = 0; i < overlay->m_popup.size() && !press; ++i)
                if (Shown(overlay->m_popup[i]) && Shown(overlay->m_btnPopupNext[i])) {
                    press = overlay->m_btnPopupNext[i];
                    name = "tutorial popup next";
                    if (i == 2)
                        Print(fmt::format("tutorial notice: {}",
                                          overlay->m_strPopupNoticeDesc
                                              ? overlay->m_strPopupNoticeDesc->VisibleText()
                                              : std::string("-")));
                }
            engine::Node* target = overlay->GetTarget();
            if (!press && Shown(overlay->GetCopy()) && target) {
                press = overlay->GetCopy();
                name = "tutorial's " + target->Name();
                if (target == LobbyStartButton()) m_tutorialStartedBattle = true;
            }
            // What a step opened that the overlay leaves to the player: the items it gave.
            if (UIPanelMainShopGetItems* received = ClosableReceivedItems();
                !press && overlay->isRunningTutorial() != TutorialStep::None && received) {
                std::string items;
                for (const auto& [id, count] : received->PageItems())
                    items += fmt::format(" {}x{}", id, count);
                Print("tutorial's received items:" + items);
                press = received->m_btnExit;
                name = "close received items";
            }
            if (UIPanelMainPotential* potential = ClosablePotentialResult();
                !press && overlay->isRunningTutorial() != TutorialStep::None && potential) {
                Print(
                    fmt::format("tutorial's potential raised: {} to level {}",
                                potential->m_strResultName ? potential->m_strResultName->VisibleText() : "-",
                                potential->m_strResultLv ? potential->m_strResultLv->VisibleText() : "-"));
                press = potential->m_btnExitResult;
                name = "close the result";
            }
            // Placing the blocks is the player's part of the ready step.
            if (!press && overlay->isRunningTutorial() == TutorialStep::ReadyStart &&
                overlay->SubStep() == kReadyPlaceSubStep)
                co_return;
        }
        if (press) {
            if (++presses > kMostPresses) {
                Fail("the tutorial never moved on");
                co_return;
            }
            co_await Tap(press, name);
            if (m_failed) co_return;
            idleSince = GetWorld().GetTime().realtimeSinceStartup;
            continue;
        }
        // A running step may wait a while for its screen (a roulette, a reveal); an idle overlay settles.
        const bool running = overlay && overlay->isRunningTutorial() != TutorialStep::None;
        const double waited = GetWorld().GetTime().realtimeSinceStartup - idleSince;
        if (running && waited > kWaitLimitSeconds) {
            Fail(fmt::format("the tutorial's step {} waited for ever",
                             static_cast<int>(overlay->isRunningTutorial())));
            co_return;
        }
        if (!running && waited > settleSeconds) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine AutoPlayer::TutorialChapter() {
    for (;;) {
        const int before = UIPanelTutorial::StoredProgress();
        m_tutorialStartedBattle = false;
        co_await FollowTutorial(kTutorialSettleSeconds);
        if (m_failed) co_return;
        if (m_tutorialStartedBattle) {
            co_await BattleChapter();
            if (m_failed || m_staminaShort) co_return;
            m_tutorialBattles++;
            continue;
        }
        if (UIPanelTutorial::StoredProgress() == before) co_return;
    }
}
