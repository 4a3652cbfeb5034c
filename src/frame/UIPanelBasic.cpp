/*
 * Carries out what screens share: wiring the close controls, hiding, animation state, the
 * selection highlight and sounds. A click on either close control reaches onClickExit, which ends
 * in OnOut; Exit takes the same path when such a control exists. These steps are virtual, so a
 * derived screen can step in at each of them.
 */
#include "frame/UIPanelBasic.h"

#include <fmt/format.h>

#include "core/define/GameDefine.h"
#include "platform/engine/Animator.h"
#include "platform/widgets/Panel.h"
#include "frame/GameBasic.h"

// Pads to at least two digits: 7 gives "07", 100 stays "100".
std::string TwoDigitName(size_t n) {
    return fmt::format("{:02}", n);
}

void UIPanelBasic::OnCreate() {
    panel = GetNode()->GetComponent<widgets::Panel>();
    // Handlers hold the screen by handle: a button that outlives its screen then does nothing.
    auto self = HandleAs<UIPanelBasic>();
    auto onExit = [self](engine::Node* sender) {
        if (UIPanelBasic* screen = self.Get()) screen->onClickExit(sender);
    };
    GameDefine::Define::AddClickEventListener(m_btnExit, onExit);
    GameDefine::Define::AddClickEventListener(m_btnExitBackground, onExit);
    // The clip current at creation counts as the opening one; isPlayingAnimation compares against
    // this name.
    if (m_animator)
        if (const engine::AnimationClip* clip = m_animator->CurrentClip()) m_openAnimationName = clip->name;
}

void UIPanelBasic::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_animator);
    RemapComponent(map, panel);
    map.RemapInPlace(m_btnExit);
    map.RemapInPlace(m_btnExitBackground);
}

void UIPanelBasic::Exit(bool remove) {
    if (m_btnExit || m_btnExitBackground)
        onClickExit(m_btnExit);
    else
        OnOut(remove);
}

void UIPanelBasic::onClickExit(engine::Node* sender) {
    PlaySound("Button00");
    OnOut(false);
}

void UIPanelBasic::OnIn() {
    if (!GetNode()->ActiveSelf()) GetNode()->SetActive(true);
}

void UIPanelBasic::OnOut(bool remove) {
    GetNode()->SetActive(false);
    // RemovePanel comes last because it destroys this screen; nothing here may touch members
    // afterwards.
    if (remove)
        if (GameBasic* scene = GameBasic::Instance()) scene->RemovePanel(this);
}

bool UIPanelBasic::isPlayingAnimation() const {
    if (!m_animator) return false;
    const engine::AnimatorStateInfo state = m_animator->CurrentState(0);
    // The comparison is between a state name and a clip name, so the opening state must be named
    // like its clip to be seen as finished.
    if (state.name != m_openAnimationName) return true;
    return state.normalizedTime < 1;
}

void UIPanelBasic::SelectionFocus(engine::Node* focusObject, engine::Node* parent, bool selected, float x,
                                  float y) {
    if (!focusObject) return;
    // Hidden even when selected, so the highlight is not seen while it moves to its new parent.
    focusObject->SetActive(false);
    if (!selected) return;
    focusObject->SetParent(parent, false);
    focusObject->SetLocalScale({1, 1, 1});
    focusObject->SetLocalPosition({x, y, 0});
    // The routine gets a handle, not a pointer, because it resumes after a wait.
    StartRoutine(ShowFocusLater(focusObject->GetHandle()));
}

engine::Routine UIPanelBasic::ShowFocusLater(engine::Handle<engine::Node> focus) {
    co_await engine::WaitSeconds{0.05f};
    // The highlight may have been destroyed meanwhile.
    if (engine::Node* n = focus.Get()) n->SetActive(true);
}

void UIPanelBasic::PlaySound(std::string_view name) {
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave(name, false);
}

void UIPanelBasic::PlaySoundLoop(std::string_view name) {
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave(name, true);
}
