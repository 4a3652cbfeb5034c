/*
 * Turns messages that arrive by name into calls on the object or screen that registered as
 * receiver. OnMessage picks the handler and converts the argument, and the handler passes the
 * event on if its receiver is set. AnimationPlayer adds a table of clip lengths, filled in
 * OnCreate, which its play and query methods use to recognise names. ParticleUnscaleAnimate stands
 * apart and advances its particles by the real time between frames.
 */
#include "frame/AnimationEvent.h"

#include <variant>

#include "core/define/GObject.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "frame/UIPanelBasic.h"

namespace {
// Accepts either number type: a float is cut toward zero, so 2.7 becomes 2, and an argument of
// another type counts as 0.
int IntArg(const engine::MessageArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return *i;
    if (const float* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    return 0;
}
}  // namespace

void AnimationEvent::onAnimStartAttack() {
    if (m_sender) m_sender->onAnimStartAttack();
}
void AnimationEvent::onAnimEndAttack() {
    if (m_sender) m_sender->onAnimEndAttack();
}
void AnimationEvent::onAnimDie() {
    if (m_sender) m_sender->onAnimDie();
}
void AnimationEvent::onAnimationEvent() {
    if (m_sender) m_sender->onAnimationEvent(GetNode());
}
void AnimationEvent::onAnimationCustomEvent(int k) {
    if (m_sender) m_sender->onAnimationCustomEvent(GetNode(), k);
}
void AnimationEvent::onAnimationEventUI(int evt) {
    if (m_senderUI) m_senderUI->onAnimationEvent(evt);
}
void AnimationEvent::onPlaySound(std::string_view name) {
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWaveDuplicate(name);
}

// The result tells whether the name is known, not whether somebody received it: a known event
// without a receiver still returns true.
bool AnimationEvent::OnMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "onAnimStartAttack") {
        onAnimStartAttack();
    } else if (name == "onAnimEndAttack") {
        onAnimEndAttack();
    } else if (name == "onAnimDie") {
        onAnimDie();
    } else if (name == "onAnimationEvent") {
        onAnimationEvent();
    } else if (name == "onAnimationCustomEvent") {
        onAnimationCustomEvent(IntArg(arg));
    } else if (name == "onAnimationEventUI") {
        onAnimationEventUI(IntArg(arg));
    } else if (name == "onPlaySound") {
        // The view refers to the string inside arg, so it holds only during this call. An argument
        // that is not a string gives an empty name.
        const std::string* text = std::get_if<std::string>(&arg);
        onPlaySound(text ? std::string_view(*text) : std::string_view());
    } else {
        return false;
    }
    return true;
}

// A clone starts with the source's pointers; they go through the clone map so that they lead to
// the matching parts of the copy.
void AnimationEvent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_sender);
    RemapComponent(map, m_senderUI);
    map.RemapInPlace(m_dummy);
}

// ---- AnimationPlayer ----

void AnimationPlayer::OnCreate() {
    m_animator = GetNode()->GetComponent<engine::Animator>();
    // Emptied before the early return, so no old lengths remain when there is no animator.
    m_clipLengths.clear();
    if (!m_animator) return;
    for (const engine::AnimationClip& clip : m_animator->Clips())
        if (!FindLength(clip.name)) m_clipLengths.emplace_back(clip.name, clip.length);
}

void AnimationPlayer::OnCloned(const engine::CloneMap& map) {
    // The base step handles the inherited pointers; without it only the animator would be
    // remapped.
    AnimationEvent::OnCloned(map);
    RemapComponent(map, m_animator);
}

// The pointer leads into m_clipLengths and is valid only until that list is next refilled. Null
// means the name is not a clip.
const float* AnimationPlayer::FindLength(std::string_view name) const {
    for (const auto& [clip, length] : m_clipLengths)
        if (clip == name) return &length;
    return nullptr;
}

void AnimationPlayer::Play(std::string_view name) {
    if (m_animator && FindLength(name)) m_animator->Play(name, 0);
}

void AnimationPlayer::PlayLast(std::string_view name) {
    if (!m_animator) return;
    if (const float* length = FindLength(name)) m_animator->PlayAtTime(name, *length);
}

bool AnimationPlayer::isPlaying() const {
    if (!m_animator) return false;
    const engine::AnimatorStateInfo state = m_animator->CurrentState(0);
    // Both bounds are strict: a state at exactly 0 does not count as playing yet, and one at 1.3,
    // past its first pass, no longer does.
    for (const auto& [clip, length] : m_clipLengths)
        if (clip == state.name) return state.normalizedTime > 0 && state.normalizedTime < 1;
    return false;
}

// ---- ParticleUnscaleAnimate ----

void ParticleUnscaleAnimate::OnCreate() {
    m_particles = GetNode()->GetComponent<engine::ParticleSystem>();
}

void ParticleUnscaleAnimate::OnStart() {
    // Without this the first frame would simulate all the time since startup, because the field
    // begins at 0.
    m_lastRealTime = GetWorld().GetTime().realtimeSinceStartup;
}

void ParticleUnscaleAnimate::OnFrame() {
    const double now = GetWorld().GetTime().realtimeSinceStartup;
    // The subtraction is done in double and only the small difference is narrowed, so steps stay
    // exact when the clock has run for long.
    if (m_particles) m_particles->Simulate(static_cast<float>(now - m_lastRealTime), true, false);
    m_lastRealTime = now;
}
