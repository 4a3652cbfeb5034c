/*
 * Fills and switches the overlay of the battle scene. A repeating UpdateWindow pulls SP, wave,
 * progress and experience from GamePlay, while OnFrame redraws the clock, which needs finer steps.
 * SettingBattle changes between the ready and the battle look and sets the time scale;
 * UIPanelReady calls it in both directions. The time-out and ability notices run as routines, and
 * the time-out one wins when they meet. The static instance, set in OnCreate, gives other screens
 * and the touch pad finder their way in.
 */
#include "board/UIPanelGame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/GamePlay.h"
#include "battle/UITouchPad.h"
#include "board/UIPanelPause.h"
#include "board/UISlotAbility.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/StageTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/SwitchButton.h"

// The copied pointers still aim at the source's nodes until OnCloned remaps them. The routine
// handle and m_timeoutRunning are left at their defaults, so a copy never stops a routine that
// belongs to its source.
UIPanelGame::UIPanelGame(const UIPanelGame& o)
    : UIPanelBasic(o),
      m_btnPause(o.m_btnPause),
      m_btnGameSpeed(o.m_btnGameSpeed),
      m_strSP(o.m_strSP),
      m_strWave(o.m_strWave),
      m_objectRemainTime(o.m_objectRemainTime),
      m_strRemainTime01(o.m_strRemainTime01),
      m_strRemainTime02(o.m_strRemainTime02),
      m_strProgressWave(o.m_strProgressWave),
      m_progressOfMobCreate(o.m_progressOfMobCreate),
      m_progressOfExp(o.m_progressOfExp),
      m_strLv(o.m_strLv),
      m_touchPad(o.m_touchPad),
      m_obNoticeTimeout(o.m_obNoticeTimeout),
      m_signatureAbilities(o.m_signatureAbilities),
      m_obNoticeObtainAbility(o.m_obNoticeObtainAbility),
      m_strObtainAbilityName(o.m_strObtainAbilityName),
      m_strObtainAbilityDesc(o.m_strObtainAbilityDesc) {}

UIPanelGame::~UIPanelGame() {
    // A newer panel may have taken over the instance by now; then its registration and the pad
    // finder must stay.
    if (instance == this) {
        instance = nullptr;
        UITouchPad::screenPadFinder = nullptr;
    }
}

// Swaps each copied pointer for its counterpart in the cloned tree. A new node or component field
// needs a line both here and in the copy constructor, or the clone loses it or drives the source's
// widget.
void UIPanelGame::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node** n : {&m_btnPause, &m_objectRemainTime, &m_obNoticeTimeout, &m_obNoticeObtainAbility})
        map.RemapInPlace(*n);
    RemapComponent(map, m_btnGameSpeed);
    for (widgets::Label** l :
         {&m_strSP, &m_strWave, &m_strRemainTime01, &m_strRemainTime02, &m_strProgressWave, &m_strLv,
          &m_strObtainAbilityName, &m_strObtainAbilityDesc})
        RemapComponent(map, *l);
    RemapComponent(map, m_progressOfMobCreate);
    RemapComponent(map, m_progressOfExp);
    RemapComponent(map, m_touchPad);
    for (UISlotAbility*& s : m_signatureAbilities) RemapComponent(map, s);
}

void UIPanelGame::OnCreate() {
    UIPanelBasic::OnCreate();
    instance = this;
    // The finder captures nothing and looks the instance up at each call, so it yields null rather
    // than a dangling pad when no panel is registered.
    UITouchPad::screenPadFinder = [] { return GetTouchPad(); };
    for (engine::Node* n : {m_objectRemainTime, m_obNoticeObtainAbility, m_obNoticeTimeout})
        if (n) n->SetActive(false);
}

void UIPanelGame::OnStart() {
    GameDefine::Define::AddClickEventListener(m_btnPause, [this](engine::Node*) { onClickPause(); });
    // The stored choice only sets the switch here; SettingBattle later reads the switch, not the
    // setting, when a wave begins.
    const int fast = engine::StoredSettings::Global().GetInt("2xSpeed", 0);
    if (m_btnGameSpeed) {
        m_btnGameSpeed->RegistSwitchCallback([this](engine::Node* s, bool on) { onToggleSpeed(s, on); });
        m_btnGameSpeed->UpdateWindow(fast > 0);
    }
}

void UIPanelGame::OnEnable() {
    // Starts with no delay, so the labels don't show old values for the first half second.
    // OnDisable cancels it, or each new enable would add another repeat.
    InvokeRepeating([this] { UpdateWindow(); }, 0, 0.5f);
}

void UIPanelGame::OnDisable() {
    CancelAllInvokes();
}

void UIPanelGame::onToggleSpeed(engine::Node*, bool on) {
    engine::StoredSettings::Global().SetInt("2xSpeed", on ? 1 : 0);
    GetWorld().SetTimeScale(on ? BalanceFormulas::fastSpeedScale : 1);
}

void UIPanelGame::onClickPause() {
    GamePlay* play = GamePlay::get();
    // Only a running battle can be paused; a click at any other time does nothing, not even a
    // sound.
    if (!play || !play->IsInBattleMode()) return;
    PlaySound("PopUp");
    if (auto* pause = play->GetPanel<UIPanelPause>("PanelPause")) pause->Show();
}

// Both looks touch the same set of nodes, so whatever one branch shows the other has to hide. Any
// part may be missing from the scene and is then skipped.
void UIPanelGame::SettingBattle(bool battle) {
    GamePlay* play = GamePlay::get();
    // The experience bar's parent is switched as a whole, so whatever else hangs under it comes
    // and goes with the bar.
    engine::Node* levelGroup = m_progressOfExp ? m_progressOfExp->GetNode()->Parent() : nullptr;
    engine::Node* black = play ? play->screenBlack() : nullptr;
    engine::Node* speed = m_btnGameSpeed ? m_btnGameSpeed->GetNode() : nullptr;
    if (battle) {
        if (levelGroup) levelGroup->SetActive(true);
        for (int i = 0; i < kSlots; ++i) {
            UISlotAbility* slot = m_signatureAbilities[static_cast<size_t>(i)];
            if (!slot) continue;
            // The decks lie one after another in a flat table, five slots each: deck 2, slot 3
            // reads entry 2 * 5 + 3 = 13.
            const int weapon = PlayerCounters::deckSlots.GetAt(PlayerCounters::deckIndex * 5 + i);
            const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weapon);
            slot->GetNode()->SetActive(true);
            // A weapon the catalog doesn't know still gets its slot, with ability 0.
            slot->InitializeSignatureAbility(weapon, info ? info->ability : 0);
        }
        if (black) {
            black->SetActive(true);
            if (auto* r = black->GetComponent<widgets::SpriteRenderer>()) r->sortingOrder = 50;
        }
        for (engine::Node* n : {m_objectRemainTime, m_btnPause, speed})
            if (n) n->SetActive(true);
        // Without a switch in the scene the battle runs at normal speed.
        const bool fast = m_btnGameSpeed && m_btnGameSpeed->GetValue();
        GetWorld().SetTimeScale(fast ? BalanceFormulas::fastSpeedScale : 1);
        if (play) play->EnableRedline(true);
        return;
    }
    if (levelGroup) levelGroup->SetActive(false);
    for (UISlotAbility* slot : m_signatureAbilities)
        if (slot) slot->GetNode()->SetActive(false);
    if (black) {
        black->SetActive(false);
        if (auto* r = black->GetComponent<widgets::SpriteRenderer>()) r->sortingOrder = 9;
    }
    if (play) play->EnableRedline(false);
    for (engine::Node* n : {m_objectRemainTime, m_btnPause, speed})
        if (n) n->SetActive(false);
    // The fast speed belongs to the battle alone; the switch keeps its position for the next wave.
    GetWorld().SetTimeScale(1);
    // A stopped routine never reaches its own last lines, so the notice is hidden and the flag
    // lowered here in its place.
    if (m_timeoutRunning) {
        if (m_obNoticeTimeout) m_obNoticeTimeout->SetActive(false);
        StopRoutine(timeoutRoutine);
        m_timeoutRunning = false;
    }
}

void UIPanelGame::UpdateWindow() {
    GamePlay* play = GamePlay::get();
    if (!play) return;
    if (m_strSP) m_strSP->SetText(std::to_string(play->GetTotalSP()));
    if (play->stageData && m_strWave) {
        const int count = play->stageData->wave;
        // The inner max keeps clamp's upper bound from falling below 1, which would be undefined
        // for a stage with 0 waves. With 10 waves, wave 0 shows as "WAVE 1/10".
        m_strWave->SetText(fmt::format("WAVE {}/{}", std::clamp(play->wave(), 1, std::max(1, count)), count));
    }
    // The share of the wave's mobs no longer counted as live: 40 in all with 10 live gives 30 / 40
    // = 0.75, shown as "75%". A total of 0 gives an empty bar instead of a division by zero.
    const int total = play->countMaxMob;
    const float fill =
        total > 0 ? static_cast<float>(total - play->countLiveMob()) / static_cast<float>(total) : 0;
    if (m_progressOfMobCreate) m_progressOfMobCreate->SetFillAmount(fill);
    if (m_strProgressWave) m_strProgressWave->SetText(fmt::format("{:.0f}%", fill * 100));
    const int lv = play->Lv();
    // Stays full at the highest battle level, where there is no next level to measure against, and
    // also when the table asks for no experience.
    float expFill = 1;
    if (lv < play->GenerateMaxBattleLv()) {
        const int need = BalanceFormulas::GetExpToNextLevel(lv);
        expFill = need > 0 ? static_cast<float>(play->exp()) / static_cast<float>(need) : 1;
    }
    if (m_progressOfExp) m_progressOfExp->SetFillAmount(expFill);
    if (m_strLv) m_strLv->SetText(fmt::format("Lv.{}", lv));
}

// The clock is hidden while the state is Ready, reads 00 and 00 outside the battle or once time is
// up, and otherwise counts down. The active checks avoid switching the node again each frame.
void UIPanelGame::OnFrame() {
    GamePlay* play = GamePlay::get();
    if (!play || !m_objectRemainTime) return;
    if (play->GetCurrentGameState() == GameState::Ready) {
        if (m_objectRemainTime->ActiveSelf()) m_objectRemainTime->SetActive(false);
        return;
    }
    const float r = play->timeRemainBattle();
    if (!play->IsInBattleMode() || r <= 0) {
        if (!m_objectRemainTime->ActiveSelf()) m_objectRemainTime->SetActive(true);
        if (m_strRemainTime01) m_strRemainTime01->SetText("00");
        if (m_strRemainTime02) m_strRemainTime02->SetText("00");
        return;
    }
    // Whole seconds and hundredths, both cut and not rounded: 12.5 shows "12" and "50". Cutting
    // keeps the second part at 99 or less, so it fits its two digits.
    const int s = static_cast<int>(r);
    const int h = static_cast<int>((r - static_cast<float>(s)) * 100);
    if (m_strRemainTime01) m_strRemainTime01->SetText(fmt::format("{:02}", s));
    if (m_strRemainTime02) m_strRemainTime02->SetText(fmt::format("{:02}", h));
}

void UIPanelGame::EnableWarningTimeoutWindow(float seconds) {
    // Both notices are not to be seen together, so the warning removes a showing ability notice;
    // ObtainAbilityRoutine gives way in the other direction.
    if (m_obNoticeObtainAbility && m_obNoticeObtainAbility->ActiveSelf())
        m_obNoticeObtainAbility->SetActive(false);
    // An earlier warning still waiting would otherwise hide the new one when its own time ran out.
    if (m_timeoutRunning) StopRoutine(timeoutRoutine);
    // Raised before the routine starts, because the routine is what lowers it at its end.
    m_timeoutRunning = true;
    timeoutRoutine = StartRoutine(TimeoutRoutine(seconds));
}

engine::Routine UIPanelGame::TimeoutRoutine(float seconds) {
    if (m_obNoticeTimeout) m_obNoticeTimeout->SetActive(true);
    co_await engine::WaitSeconds{seconds};
    if (m_obNoticeTimeout) m_obNoticeTimeout->SetActive(false);
    m_timeoutRunning = false;
}

void UIPanelGame::EnableObtainAbilityWindow(int abilityId) {
    StartRoutine(ObtainAbilityRoutine(abilityId));
}

engine::Routine UIPanelGame::ObtainAbilityRoutine(int abilityId) {
    // The time-out warning has priority.
    if (m_obNoticeTimeout && m_obNoticeTimeout->ActiveSelf()) co_return;
    if (m_obNoticeObtainAbility) m_obNoticeObtainAbility->SetActive(true);
    SetAbilityTexts(abilityId, m_strObtainAbilityName, m_strObtainAbilityDesc);
    co_await engine::WaitSeconds{3.5f};
    if (m_obNoticeObtainAbility) m_obNoticeObtainAbility->SetActive(false);
}

engine::Vec3 UIPanelGame::posOfLevelUp() const {
    // The level label marks the spot; without one the origin is returned.
    return m_strLv ? m_strLv->GetNode()->Position() : engine::Vec3{};
}
