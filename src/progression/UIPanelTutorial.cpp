/*
 * Guides a new player step by step with notices and a finger over a copied button. Progress is a
 * stored number that goes up in tens to 100. Show first lets CatchUp skip what the player has
 * outgrown; OnFrame then polls StartStep until a step's conditions hold, and afterwards runs
 * WatchStep for it. PointAt sets up the copied button, whose click leads to OnClickFinal, ending
 * the step, or to OnClickContinue, from which AfterClick picks the next target. These methods
 * share m_step and m_subStep, so a change in one has to fit the values the others wait for.
 */
#include "progression/UIPanelTutorial.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/PotentialTable.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "progression/GrowthUi.h"
#include "progression/TutorialScreenLink.h"
#include "progression/UIPanelMainPotential.h"
#include "progression/UIPanelMainPotentialContent.h"
#include "progression/UIPanelMainPotentialSummon.h"

namespace {

constexpr int kFinished = 100;
constexpr std::string_view kBattleScene = "GamePlay";
constexpr int kLobbyTab = 1;
constexpr int kWeaponTab = 0;
constexpr int kPotentialFrontTab = 2;
// Gold and stones are topped up to these amounts, whereas the pieces are added to what the player
// has.
constexpr int kTutorialGold = 50;
constexpr int kTutorialStones = 35;
constexpr int kTutorialPieces = 30;
constexpr int kNoticePopup = 2;
constexpr float kFingerRise = 50;
constexpr float kPopupWait = 0.01f;
constexpr float kFirstPopupWait = 0.3f;
// This and kFirstPoll are starting values of the poll timer, not waits: the higher the value, the
// sooner kPollSeconds is reached and the next poll comes.
constexpr float kAfterFinalPoll = 0.25f;
constexpr float kFirstPoll = 0.5f;

// Sub-steps of the scripts.
enum Sub : int {
    // A sub-step is compared under its own m_step, so values may repeat between steps. Potential
    // and WeaponBox fall back to 0 when their final click is all that is left.
    kReadyCreate = 0,
    kReadyPopups = 1,
    kReadyPlace = 2,
    kReadyStart = 3,
    kPotentialTab = 5,
    kPotentialUpgrade = 7,
    kPotentialWait = 8,
    kPotentialBack = 9,
    kBoxSummon = 11,
    kBoxOpen = 12,
    kBoxReceived = 13,
    kBoxClose = 14,
    kBoxWeaponTab = 15,
    kBoxWeaponWait = 16,
    kBoxSlot = 17,
    kBoxUpgrade = 18,
    kArtifactPotentialTab = 90,
    kArtifactTab = 91,
    kArtifactSummon = 92,
    kArtifactObtain = 93,
};

// Icons of the notice popup by step.
int IconOf(TutorialStep step) {
    // The result indexes m_popupIcons. WeaponBox opens with a notice too but has no icon, so it
    // gets -1, which ShowPopup tests for.
    switch (step) {
        case TutorialStep::Attendance:
            return 0;
        case TutorialStep::Mission:
            return 1;
        case TutorialStep::DailyShop:
            return 2;
        case TutorialStep::QuickBattle:
            return 3;
        case TutorialStep::Potential:
            return 4;
        case TutorialStep::Artifact:
            return 5;
        default:
            return -1;
    }
}

GameBasic* Scene() {
    return GameBasic::Instance();
}

// The battle start is pointed at only in a build that has the battle to start.
bool BattleSceneBuilt() {
    GameBasic* scene = Scene();
    return scene && scene->GetWorld().HasScene(kBattleScene);
}

bool InLobby() {
    return Scene() && Scene()->gameState == GameSceneState::Lobby;
}

bool OnLobbyTab() {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    return fore && fore->GetCurrentTab() == kLobbyTab;
}

engine::Node* FrontTab(int index) {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ToggleButton* tab = fore ? fore->GetTabs(index) : nullptr;
    return tab ? tab->GetNode() : nullptr;
}

UIPanelMainLobby* Lobby() {
    return Scene() ? dynamic_cast<UIPanelMainLobby*>(Scene()->FindPanel("PanelMainLobby")) : nullptr;
}

// The potential screen while it is shown.
UIPanelMainPotential* OpenPotential() {
    GameBasic* scene = Scene();
    // A panel that exists but is hidden counts as missing, so WatchStep can wait for the screen to
    // open by testing for null.
    if (!scene || !scene->isPanelEnable<UIPanelMainPotential>()) return nullptr;
    return dynamic_cast<UIPanelMainPotential*>(
        scene->FindPanel(GameBasic::PanelNameOf<UIPanelMainPotential>()));
}

bool ArtifactRevealOpen() {
    return Scene() && Scene()->isPanelEnable<UIPanelMainPotentialSummon>();
}

}  // namespace

// ---- progress ----

int UIPanelTutorial::StoredProgress() {
    return engine::StoredSettings::Global().GetInt(kProgressKey, 0);
}

void UIPanelTutorial::StoreProgress(int value) {
    engine::StoredSettings& settings = engine::StoredSettings::Global();
    settings.SetInt(kProgressKey, value);
    // Written out at once, so a step finished just before the game closes stays finished.
    settings.Save();
}

int UIPanelTutorial::NextOf(int progress) {
    // 0 gives 10 and 90 gives 100. A value off the tens, such as 15, and 100 or more come back
    // unchanged.
    return progress >= 0 && progress < kFinished && progress % 10 == 0 ? progress + 10 : progress;
}

int UIPanelTutorial::GetNextTutorial() {
    return NextOf(StoredProgress());
}

TutorialStep UIPanelTutorial::RunningTutorial() {
    return s_instance ? s_instance->m_step : TutorialStep::None;
}

// The progress picks the first rule and the walk then goes on through the later ones. A rule that
// fails doesn't stop it: progress 0 at stage 6 with no potential level still ends at 60, since
// rules 5 and 6 hold on the stage alone.
int UIPanelTutorial::CatchUp(int p) {
    const int s = PlayerCounters::GetStageProgress();
    int v = p;
    int rule = 0;
    if (p <= 0) {
        if (s > 1) {
            v = 20;
            rule = 3;
        } else {
            // Up to stage 1, having gold or gems counts as having got past the battle start.
            if (PlayerCounters::GetGems() > 0 || PlayerCounters::GetGold() > 0) v = 10;
            rule = 2;
        }
    } else if (p <= 10) {
        if (s > 1) {
            v = 20;
            rule = 3;
        } else {
            rule = 2;
        }
    } else if (p <= 70) {
        rule = (p - 1) / 10 + 2;  // 11..20 -> 3, ..., 61..70 -> 8
    } else if (p < 80) {
        return p;
    } else {
        rule = 9;
    }
    // Each rule that holds moves the progress on; rule 8 ends the walk unless the player is at stage 12.
    for (; rule <= 9; ++rule) {
        switch (rule) {
            case 2:
                if (PlayerCounters::GetFrontierWave() >= 2) v = 20;
                break;
            case 3:
                if (PotentialTable::GetInstance().GetTotalLevel() >= 1) v = 30;
                break;
            case 4:
                if (PlayerCounters::GetSummonExp() >= 1) v = 40;
                break;
            case 5:
                if (s >= 5) v = 50;
                break;
            case 6:
                if (s >= 6) v = 60;
                break;
            case 7:
                if (s >= 7) v = 70;
                break;
            case 8:
                // Returning instead of breaking keeps rule 9 from finishing the tutorial on an
                // artifact level alone below stage 12.
                if (s < 12) return v;
                v = 80;
                break;
            case 9:
                if (s >= 22 || PlayerCounters::artifactLevels.GetAt(0) > 0) v = kFinished;
                break;
            default:
                break;
        }
    }
    return v;
}

// ---- opening ----

void UIPanelTutorial::OpenTutorial() {
    if (StoredProgress() >= kFinished) return;
    GameBasic* scene = Scene();
    if (!scene || !scene->m_camera[1]) return;
    engine::Node* node =
        scene->CreateGameObject(kScreenPath, scene->m_camera[1]->GetNode(), {0, 0, 0}, engine::Vec3{1, 1, 1});
    if (!node) return;
    node->SetLocalPosition({0, 0, 0});
    if (auto* overlay = node->GetComponent<UIPanelTutorial>()) overlay->Show();
}

void UIPanelTutorial::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelTutorial>();
    for (engine::Node* next : m_btnPopupNext)
        GameDefine::Define::AddClickEventListener(next, [self](engine::Node* button) {
            if (UIPanelTutorial* overlay = self.Get()) overlay->OnClickPopupNext(button);
        });
    s_instance = this;
}

void UIPanelTutorial::OnDisable() {
    // With a newer overlay registered, disabling an older one must leave the pointer alone, as
    // RunningTutorial reads the step through it.
    if (s_instance == this) s_instance = nullptr;
}

void UIPanelTutorial::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    map.RemapInPlace(m_obFinger);
    map.RemapInPlace(m_blackscreen);
    // OnClickPopupNext finds a button by comparing it with these pointers; left at the source's
    // nodes they would never match in a copy.
    for (auto* group : {&m_popup, &m_btnPopupNext})
        for (engine::Node*& node : *group) map.RemapInPlace(node);
    for (engine::Node*& node : m_popupIcons) map.RemapInPlace(node);
    for (engine::Node*& node : m_parentOfButton) map.RemapInPlace(node);
    RemapComponent(map, m_strPopupNoticeDesc);
}

void UIPanelTutorial::Show() {
    const int p = StoredProgress();
    const int v = CatchUp(p);
    if (v != p) StoreProgress(v);
    if (v >= kFinished) {
        // CatchUp may have finished the tutorial just now, so an overlay that was opened can still
        // switch itself off here.
        GetNode()->SetActive(false);
        return;
    }
    HidePopups();
    growth::SetShown(m_obFinger, false);
    growth::SetShown(m_blackscreen, false);
    m_step = TutorialStep::None;
    m_pollTimer = StoredProgress() == 0 ? kFirstPoll : 0;
    UIPanelBasic::Show();
    // Shown again from elsewhere (a copy made by the scene), the overlay is the current one.
    s_instance = this;
}

void UIPanelTutorial::HidePopups() {
    for (engine::Node* popup : m_popup) growth::SetShown(popup, false);
    for (engine::Node* icon : m_popupIcons) growth::SetShown(icon, false);
}

// ---- each frame ----

void UIPanelTutorial::OnFrame() {
    if (!GameDefine::Define::isAppReady) return;
    if (m_step != TutorialStep::None) {
        // A running step suspends the polling, so a second step can't start over it.
        WatchStep();
        return;
    }
    // Unscaled time keeps the polling going while the game is paused by its time scale.
    m_pollTimer += GetWorld().GetTime().unscaledDeltaTime;
    if (m_pollTimer >= kPollSeconds) {
        m_pollTimer = 0;
        StartStep();
    }
}

void UIPanelTutorial::StartStep() {
    if (m_step != TutorialStep::None) return;
    const int s = PlayerCounters::GetStageProgress();
    const bool lobbyTab = InLobby() && OnLobbyTab();
    // The notices wait for an exact stage. With progress 40 the notice comes at stage 4; a player
    // already at stage 5 gets none and is moved to 50 by CatchUp at the next Show.
    switch (StoredProgress()) {
        case 0:
            if (InLobby() && BattleSceneBuilt())
                if (UIPanelMainLobby* lobby = Lobby())
                    PointAt(TutorialStep::BattleStart, lobby->GetButtonStartBattle(), true);
            break;
        case 10: {
            const TutorialScreenLink& link = TutorialScreenLink::Get();
            if (Scene() && Scene()->gameState == GameSceneState::Play && link.IsReadyOpen()) {
                // The step runs from this button through popups 0 and 1 to placing blocks, then to
                // the start button, which ends it.
                m_subStep = kReadyCreate;
                PointAt(TutorialStep::ReadyStart, link.GetReadyCreateBlockButton(), false);
            }
            break;
        }
        case 20:
            if (lobbyTab && s == 2) ShowNotice("Text047", TutorialStep::Potential);
            break;
        case 30:
            if (lobbyTab && s == 3) {
                ShowNotice("Text048", TutorialStep::WeaponBox);
                // 34 stones or fewer become 35, more are left alone. They have to be there before
                // the summon screen opens, as its Show sets the box count to 0 when one box can't
                // be paid.
                if (PlayerCounters::GetSummonStones() <= kTutorialStones - 1) {
                    PlayerCounters::SetSummonStones(kTutorialStones);
                    SaveDataManager::GetInstance().SaveField("A2");
                }
            }
            break;
        case 40:
            if (lobbyTab && s == 4) ShowNotice("Text049", TutorialStep::Attendance);
            break;
        case 50:
            if (lobbyTab && s == 5) ShowNotice("Text050", TutorialStep::Mission);
            break;
        case 60:
            if (lobbyTab && s == 6) ShowNotice("Text051", TutorialStep::DailyShop);
            break;
        case 70:
            if (lobbyTab && s == 11) ShowNotice("Text052", TutorialStep::QuickBattle);
            break;
        case 80:
            if (lobbyTab && s == 21) ShowNotice("Text061", TutorialStep::Artifact);
            break;
        // 90, left by the finished artifact step, starts nothing; a later Show turns it into 100
        // from stage 22 on or once the first artifact has a level.
        default:
            break;
    }
}

void UIPanelTutorial::WatchStep() {
    const TutorialScreenLink& link = TutorialScreenLink::Get();
    switch (m_step) {
        case TutorialStep::ReadyStart:
            if (m_subStep == kReadyPlace && link.GetBattleBlocksCount() >= kReadyStartBlocks) {
                m_subStep = kReadyStart;
                PointAt(m_step, link.GetReadyStartButton(), true);
            }
            break;
        case TutorialStep::Potential:
            if (m_subStep == kPotentialTab) {
                if (UIPanelMainPotential* potential = OpenPotential()) {
                    m_subStep = kPotentialUpgrade;
                    PointAt(m_step, potential->GetButtonUpgrade(), false);
                }
            } else if (m_subStep == kPotentialWait) {
                m_stepTimer += GetWorld().GetTime().smoothDeltaTime;
                UIPanelMainPotential* potential = OpenPotential();
                // Waits until over a second has passed and the upgrade has ended, so that the
                // level and gold read below include its result.
                if (m_stepTimer <= 1 || !potential || potential->isRunningUpgrade()) break;
                // Out of gold for the next upgrade the finger would wait for ever: lead on instead.
                const PotentialTable& table = PotentialTable::GetInstance();
                // At total level 2 with enough gold the finger goes back to the upgrade button; at
                // 3 it leads to the lobby tab.
                if (table.GetTotalLevel() > 2 || PlayerCounters::GetGold() < table.GetNextPotentialCost()) {
                    m_subStep = kPotentialBack;
                    PointAt(m_step, FrontTab(kLobbyTab), false);
                } else {
                    m_subStep = kPotentialUpgrade;
                    PointAt(m_step, potential->GetButtonUpgrade(), false);
                }
            }
            break;
        case TutorialStep::WeaponBox:
            // Waits first for the received items to open and then for them to close. A test for
            // closed alone would hold at once, while the box is still being opened.
            if (m_subStep == kBoxOpen && growth::ReceivedItemsOpen()) {
                m_subStep = kBoxReceived;
            } else if (m_subStep == kBoxReceived && !growth::ReceivedItemsOpen()) {
                m_subStep = kBoxClose;
                PointAt(m_step, link.GetWeaponSummonExitButton(), false);
            } else if (m_subStep == kBoxWeaponWait) {
                m_stepTimer += GetWorld().GetTime().smoothDeltaTime;
                if (m_stepTimer >= 0.1f) {
                    m_subStep = kBoxSlot;
                    PointAt(m_step, link.GetWeaponSlot0(), false);
                }
            } else if (m_subStep == kBoxSlot && link.IsWeaponInfoOpen()) {
                m_subStep = kBoxUpgrade;
                PointAt(m_step, link.GetWeaponInfoUpgradeButton(), false);
            }
            break;
        case TutorialStep::Artifact:
            if (m_subStep == kArtifactSummon) {
                // The timer starts at the summon click. Without the 0.2 seconds a player who
                // already owns a copy could pass the test before the reveal has opened.
                m_stepTimer += GetWorld().GetTime().smoothDeltaTime;
                UIPanelMainPotential* potential = OpenPotential();
                UIPanelMainPotentialContent* first = potential ? potential->GetArtifactContent(0) : nullptr;
                // Any copy will do: one who left the step after its summon may hold more than one.
                if (first && PlayerCounters::artifactCopies.GetAt(0) >= 1 && m_stepTimer >= 0.2f &&
                    !ArtifactRevealOpen()) {
                    m_subStep = kArtifactObtain;
                    PointAt(m_step, first->GetButtonObtain(), true);
                }
            }
            break;
        default:
            break;
    }
}

// ---- pointing ----

void UIPanelTutorial::RemoveCopy() {
    if (engine::Node* copy = m_copy.Get()) copy->Destroy();
    m_copy = {};
}

// Darkens the screen and lays a copy of the target over it, which takes the click in the target's
// place and passes it on. A final click ends the step and stores the progress; another one leads
// to the next sub-step.
void UIPanelTutorial::PointAt(TutorialStep step, engine::Node* target, bool final, Side side) {
    RemoveCopy();
    m_step = step;
    growth::SetShown(m_blackscreen, true);
    GameBasic* scene = Scene();
    // A step points only at controls of screens just found open; a missing one leaves the step waiting.
    if (!target || !scene) return;
    // Done before the copying, so the copy is made from an enabled button.
    if (!GameDefine::Define::isButtonEnable(target)) GameDefine::Define::SetButtonEnable(target, true, true);
    engine::Node* copy = scene->CreateGameObject(target, target, {0, 0, 0}, {1, 1, 1});
    if (!copy) return;
    copy->SetActive(true);
    // Puts the copy and its children on the overlay's layer, so that they are drawn with the
    // overlay and not with the target's screen.
    GameDefine::Define::SetGameLayerRecursive(copy, GetNode()->Layer());
    engine::Node* parent = m_parentOfButton[side == Side::Top ? 1 : 0];
    if (parent) copy->SetParent(parent, true);
    // Handles, because the target's screen may be destroyed while the finger still points at it.
    m_copy = copy->GetHandle();
    m_target = target->GetHandle();
    if (side != Side::Center) copy->SetLocalPosition(target->LocalPosition());
    auto self = HandleAs<UIPanelTutorial>();
    GameDefine::Define::AddClickEventListener(copy, [self, final](engine::Node*) {
        if (UIPanelTutorial* overlay = self.Get())
            final ? overlay->OnClickFinal() : overlay->OnClickContinue();
    });
    if (m_obFinger) {
        // The finger is set on the copy first and then raised in local units, so the rise follows
        // the scale of its parent.
        m_obFinger->SetPosition(copy->Position());
        engine::Vec3 local = m_obFinger->LocalPosition();
        local.y += kFingerRise;
        m_obFinger->SetLocalPosition(local);
        m_obFinger->SetActive(true);
    }
}

void UIPanelTutorial::OnClickFinal() {
    // RemoveCopy empties this handle, so a second click on the same copy ends here and can't
    // advance the progress twice.
    if (!m_copy.Get()) return;
    PlaySound("Button00");
    // Stored before the click is passed on, since the target's own action may change the scene.
    StoreProgress(GetNextTutorial());
    if (engine::Node* target = m_target.Get())
        if (auto* listener = target->GetComponent<widgets::EventListener>()) listener->InvokeClick();
    m_step = TutorialStep::None;
    m_pollTimer = kAfterFinalPoll;
    RemoveCopy();
    growth::SetShown(m_obFinger, false);
    growth::SetShown(m_blackscreen, false);
}

void UIPanelTutorial::OnClickContinue() {
    if (!m_copy.Get()) return;
    PlaySound("Button00");
    if (engine::Node* target = m_target.Get())
        if (auto* listener = target->GetComponent<widgets::EventListener>()) {
            // Toggle buttons are driven by a press, other targets by a click.
            if (target->GetComponent<ToggleButton>())
                listener->InvokePress(true);
            else
                listener->InvokeClick();
        }
    // The upgrade button stays pointed at until the first weapon is above level 2, or until the player
    // cannot pay for another upgrade (the finger would wait for ever).
    engine::Node* target = m_target.Get();
    // Returning here keeps the copy and the finger, so the next click upgrades again. The target
    // was fetched anew because its own click may have removed it.
    if (m_step == TutorialStep::WeaponBox && m_subStep == kBoxUpgrade &&
        PlayerCounters::weaponLevels.GetAt(0) <= 2 && target && GameDefine::Define::isButtonEnable(target))
        return;
    // Cleared before AfterClick, which may put up a new copy and show the finger again.
    RemoveCopy();
    growth::SetShown(m_obFinger, false);
    growth::SetShown(m_blackscreen, false);
    AfterClick();
}

// When the next target is on a screen that still has to open or settle, this just sets a waiting
// sub-step or resets the timer, and WatchStep does the pointing.
void UIPanelTutorial::AfterClick() {
    const TutorialScreenLink& link = TutorialScreenLink::Get();
    switch (m_step) {
        case TutorialStep::ReadyStart:
            if (m_subStep == kReadyCreate) {
                m_subStep = kReadyPopups;
                StartRoutine(ShowPopup(0, kFirstPopupWait));
            }
            break;
        case TutorialStep::Potential:
            if (m_subStep == kPotentialUpgrade) {
                m_subStep = kPotentialWait;
                m_stepTimer = 0;
            } else if (m_subStep == kPotentialBack) {
                m_subStep = 0;
                if (UIPanelMainLobby* lobby = Lobby()) PointAt(m_step, lobby->GetButtonStartBattle(), true);
            }
            break;
        case TutorialStep::WeaponBox:
            if (m_subStep == kBoxSummon && link.IsWeaponSummonOpen()) {
                m_subStep = kBoxOpen;
                PointAt(m_step, link.GetWeaponSummonOpenBoxButton(), false);
            } else if (m_subStep == kBoxClose) {
                m_subStep = kBoxWeaponTab;
                PointAt(m_step, FrontTab(kWeaponTab), false);
            } else if (m_subStep == kBoxWeaponTab) {
                m_subStep = kBoxWeaponWait;
                m_stepTimer = 0;
            } else if (m_subStep == kBoxUpgrade) {
                m_subStep = 0;
                PointAt(m_step, link.GetWeaponInfoExitButton(), true);
            }
            break;
        case TutorialStep::Artifact:
            if (m_subStep == kArtifactPotentialTab) {
                m_subStep = kArtifactTab;
                UIPanelMainPotential* potential = OpenPotential();
                PointAt(m_step, potential ? potential->GetTabButtonOfArtifact() : nullptr, false, Side::Top);
            } else if (m_subStep == kArtifactTab) {
                m_subStep = kArtifactSummon;
                m_stepTimer = 0;
                UIPanelMainPotential* potential = OpenPotential();
                PointAt(m_step, potential ? potential->GetButtonOfSummonArtifactx01() : nullptr, false);
            }
            break;
        default:
            break;
    }
}

// ---- popups ----

void UIPanelTutorial::ShowNotice(std::string_view key, TutorialStep step) {
    // Set before the routine starts: ShowPopup takes the icon from m_step, and OnFrame stops
    // polling while the popup waits.
    m_step = step;
    growth::SetText(m_strPopupNoticeDesc, widgets::LocalText::GetText(key));
    StartRoutine(ShowPopup(kNoticePopup, kPopupWait));
}

engine::Routine UIPanelTutorial::ShowPopup(int index, float wait) {
    // Closes the earlier popup first, so popup 1 replaces popup 0. The index isn't checked and
    // must lie within m_popup.
    HidePopups();
    growth::SetShown(m_blackscreen, true);
    co_await engine::WaitSeconds{wait};
    growth::SetShown(m_blackscreen, false);
    growth::SetShown(m_popup[static_cast<size_t>(index)], true);
    if (index == kNoticePopup)
        if (const int icon = IconOf(m_step); icon >= 0)
            growth::SetShown(m_popupIcons[static_cast<size_t>(icon)], true);
}

void UIPanelTutorial::FinishStep() {
    // For steps made of a notice alone: no button was copied, so there is no copy or finger to
    // remove.
    StoreProgress(GetNextTutorial());
    m_step = TutorialStep::None;
    growth::SetShown(m_blackscreen, false);
}

void UIPanelTutorial::OnClickPopupNext(engine::Node* button) {
    int index = -1;
    for (size_t i = 0; i < m_btnPopupNext.size(); ++i)
        if (m_btnPopupNext[i] == button) index = static_cast<int>(i);
    if (index < 0) return;
    PlaySound("Button00");
    // Popups 0 and 1 belong to the ready step; the notice, popup 2, is told apart by m_step below.
    if (index == 0) {
        StartRoutine(ShowPopup(1, kPopupWait));
        return;
    }
    HidePopups();
    if (index == 1) {
        m_subStep = kReadyPlace;
        return;
    }
    switch (m_step) {
        case TutorialStep::Potential:
            m_subStep = kPotentialTab;
            PointAt(m_step, FrontTab(kPotentialFrontTab), false);
            // 20 gold becomes 50, and 60 stays 60.
            if (PlayerCounters::GetGold() < kTutorialGold) {
                PlayerCounters::SetGold(kTutorialGold);
                SaveDataManager::GetInstance().SaveField("A0");
            }
            break;
        case TutorialStep::WeaponBox:
            m_subStep = kBoxSummon;
            if (UIPanelMainLobby* lobby = Lobby()) PointAt(m_step, lobby->GetButtonSummonWeapon(), false);
            break;
        case TutorialStep::Attendance:
        case TutorialStep::Mission:
        case TutorialStep::DailyShop:
        case TutorialStep::QuickBattle:
            FinishStep();
            break;
        case TutorialStep::Artifact:
            m_subStep = kArtifactPotentialTab;
            // With 10 pieces the total becomes 40, unless the clamp holds it lower.
            PlayerCounters::SetArtifactPieces(PlayerValues::AddArtifactPiecesClamped(kTutorialPieces));
            PointAt(m_step, FrontTab(kPotentialFrontTab), false);
            break;
        default:
            break;
    }
}
