/*
 * Pauses the battle in Show and resumes it in OnOut, whichever button closes the screen. Show also
 * loads the sliders, the power saving mark and one pooled cell per ability taken. Moving a slider
 * only changes the setting and notes which volume is pending; OnFrame waits for the finger to
 * lift, then hands the volume to the AudioManager and saves the options.
 */
#include "board/UIPanelPause.h"

#include <algorithm>

#include "battle/GamePlay.h"
#include "battle/TouchInput.h"
#include "board/UISlotAbility.h"
#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Node.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Table.h"

// The cell lists and touch state are not copied, so a clone builds its own cells and never hands
// out those of its source.
UIPanelPause::UIPanelPause(const UIPanelPause& o)
    : UIPanelBasic(o),
      m_btnResume(o.m_btnResume),
      m_btnHome(o.m_btnHome),
      m_sliderBGM(o.m_sliderBGM),
      m_sliderSFX(o.m_sliderSFX),
      m_btnPowerSave(o.m_btnPowerSave),
      m_obPowerSaveChecker(o.m_obPowerSaveChecker),
      m_table(o.m_table),
      m_obContent(o.m_obContent),
      m_btnUnused(o.m_btnUnused) {}

void UIPanelPause::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node** n : {&m_btnResume, &m_btnHome, &m_btnPowerSave, &m_obPowerSaveChecker, &m_btnUnused})
        map.RemapInPlace(*n);
    RemapComponent(map, m_sliderBGM);
    RemapComponent(map, m_sliderSFX);
    RemapComponent(map, m_table);
    RemapComponent(map, m_obContent);
}

void UIPanelPause::OnCreate() {
    UIPanelBasic::OnCreate();
    using GameDefine::Define;
    Define::AddClickEventListener(m_btnResume, [this](engine::Node*) { onClickResume(); });
    Define::AddClickEventListener(m_btnHome, [this](engine::Node*) { onClickHome(); });
    Define::AddClickEventListener(m_btnPowerSave, [this](engine::Node*) { onClickPowerSave(); });
    if (m_sliderBGM) m_sliderBGM->onChange.Add([this](float) { onProgressBGM(); });
    if (m_sliderSFX) m_sliderSFX->onChange.Add([this](float) { onProgressSound(); });
}

void UIPanelPause::OnEnable() {
    if (m_btnUnused) m_btnUnused->SetActive(false);
}

void UIPanelPause::Show() {
    if (GameBasic* scene = GameBasic::Instance()) scene->SetGamePause(true, 1);
    // Forgets a volume change or touch left over from the last time the screen was open.
    pendingVolume = 0;
    touchHeld = false;
    using GameDefine::Define;
    // Settings run from 0 to 10 and sliders from 0 to 1, so a stored 7 puts the handle at 0.7.
    if (m_sliderBGM) m_sliderBGM->SetValue(static_cast<float>(Define::enablemusic) / 10);
    if (m_sliderSFX) m_sliderSFX->SetValue(static_cast<float>(Define::enablesound) / 10);
    if (m_obPowerSaveChecker) m_obPowerSaveChecker->SetActive(Define::enablePowerSaving > 0);
    GamePlay* play = GamePlay::get();
    const bool any = play && !play->dicAbility.empty();
    if (m_obContent) m_obContent->GetNode()->SetActive(any);
    // Show also runs while the screen is open, from onClickPowerSave, so the cells are reset first
    // and the list doesn't grow with each call.
    ResetMemPoolsOfScrollIItem(pooledCells, activeCells);
    if (play)
        for (const auto& [id, level] : play->dicAbility)
            if (UISlotAbility* cell = GetObjectOfMemPool(pooledCells, activeCells, m_obContent)) {
                cell->InitializeWithTexture(id, level);
                activeCells.push_back(cell);
            }
    if (!activeCells.empty() && m_table) m_table->Reposition();
    UIPanelBasic::Show();
}

void UIPanelPause::OnOut(bool remove) {
    // Read before the base call, which may hide the node. Closing a screen that wasn't open must
    // not lift a pause it didn't set.
    const bool wasShown = GetNode()->ActiveSelf();
    UIPanelBasic::OnOut(remove);
    if (!wasShown) return;
    if (GamePlay* play = GamePlay::get()) play->SetGamePause(false, 1);
}

void UIPanelPause::onClickResume() {
    PlaySound("Button00");
    OnOut(false);
}

void UIPanelPause::onClickHome() {
    PlaySound("Button00");
    GamePlay* play = GamePlay::get();
    // The battle resumes before the result is requested. If the screen is still shown, OnOut
    // repeats the same resume call, which is why the order here matters only for the result.
    if (play) play->SetGamePause(false, 1);
    if (play) play->ShowGameResult(false, 0.1f);
    OnOut(false);
}

void UIPanelPause::onClickPowerSave() {
    PlaySound("Button00");
    using GameDefine::Define;
    Define::enablePowerSaving = Define::enablePowerSaving > 0 ? 0 : 1;
    Define::save_option();
    Define::SetTargetFrameRate(0);
    // Running Show again brings the power saving mark in line with the new setting.
    Show();
}

void UIPanelPause::onProgressBGM() {
    // 1 stands for the music, 2 for the effects and 0 for nothing to apply. The product is cut to
    // a whole step, so a slider at 0.75 stores 7.
    pendingVolume = 1;
    if (m_sliderBGM)
        GameDefine::Define::enablemusic =
            static_cast<int32_t>(std::clamp(m_sliderBGM->Value() * 10, 0.0f, 10.0f));
}

void UIPanelPause::onProgressSound() {
    pendingVolume = 2;
    if (m_sliderSFX)
        GameDefine::Define::enablesound =
            static_cast<int32_t>(std::clamp(m_sliderSFX->Value() * 10, 0.0f, 10.0f));
}

// Acts on the one frame in which a touch has ended: touchHeld remembers that a finger was down,
// and the frames before and after return early. Dragging thus costs one save, not one per slider
// step.
void UIPanelPause::OnFrame() {
    if (TouchInput::IsTouching()) {
        touchHeld = true;
        return;
    }
    if (!touchHeld) return;
    touchHeld = false;
    if (pendingVolume <= 0) return;
    using GameDefine::Define;
    if (AudioManager* audio = AudioManager::get()) {
        if (pendingVolume == 2) {
            audio->SetSFXVolume(std::max(0.0f, static_cast<float>(Define::enablesound) / 10));
        } else {
            audio->SetBGMVolume(static_cast<float>(Define::enablemusic) / 10);
            // Music at 0 pauses the track instead of playing it silently; raising it again resumes
            // only a track that is paused.
            if (Define::enablemusic == 0)
                audio->PauseBGA();
            else if (audio->isBGAPause())
                audio->ResumeBGA();
        }
    }
    pendingVolume = 0;
    // The options are saved even when there is no AudioManager to apply them to.
    Define::save_option();
}
