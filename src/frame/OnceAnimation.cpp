/*
 * Runs a timed effect from being shown to being hidden or destroyed. Enabling it calls RestartRun,
 * initialize then arms the sound and the timed sub-objects, and OnFrame advances m_timer and fires
 * whatever falls due. The end, whether by lifetime or by an animation event, sets m_state to -1
 * and calls the owner back; OnFrame then removes the effect from view. Owners have to set their
 * end callbacks after the effect is shown, because RestartRun clears them.
 */
#include "frame/OnceAnimation.h"

#include <cmath>

#include "core/define/GameDefine.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"
#include "platform/engine/Effects.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

void OnceAnimation::OnCreate() {
    // A copied component brings along its source's particle pointers and sizes, so both lists are
    // rebuilt from this object's own subtree.
    m_particles.clear();
    m_baseParticleSizes.clear();
    GetNode()->GetComponentsInChildren<engine::ParticleSystem>(m_particles, true);
    for (engine::ParticleSystem* ps : m_particles) {
        // Each system adds one entry, followed by two more if it has a renderer.
        // UpdateParticleSize walks the list in exactly this order, so the two loops must change
        // together.
        m_baseParticleSizes.push_back(ps->startSizeMultiplier);
        if (auto* renderer = ps->GetNode()->GetComponent<engine::ParticleRenderer>()) {
            m_baseParticleSizes.push_back(renderer->lengthScale);
            m_baseParticleSizes.push_back(renderer->velocityScale);
        }
    }
}

void OnceAnimation::UpdateParticleSize() {
    // The length covers all three axes: scale (2, 2, 1) gives 3. Sizes are computed from the
    // stored base values, so repeated calls do not compound.
    const float s = GetNode()->LocalScale().Length();
    const size_t n = m_baseParticleSizes.size();
    size_t i = 0;
    for (engine::ParticleSystem* ps : m_particles) {
        if (i < n) ps->startSizeMultiplier = m_baseParticleSizes[i++] * s;
        if (auto* renderer = ps->GetNode()->GetComponent<engine::ParticleRenderer>()) {
            if (i < n) renderer->lengthScale = m_baseParticleSizes[i++] * s;
            if (i < n) renderer->velocityScale = m_baseParticleSizes[i++] * s;
        }
    }
}

void OnceAnimation::OnEnable() {
    RestartRun();
}

void OnceAnimation::RestartRun() {
    // Pooled effects change owners, and an end callback left from the last use would reach the
    // wrong one. The event callbacks are not cleared here.
    onEndAnimation = nullptr;
    onEndAnimationWithObject = nullptr;
    for (engine::ParticleSystem* ps : m_particles) {
        ps->SetTime(0);
        ps->Play(false);
    }
    if (auto* legacy = GetNode()->GetComponent<engine::LegacyAnimation>()) {
        legacy->Stop();
        legacy->Play();
    }
    if (m_isSpriteSheetAnimation)
        if (auto* sheet = GetNode()->GetComponentInChildren<engine::SpriteSheetAnimation>(true)) {
            sheet->Rewind();
            sheet->Play();
        }
    // A run cut off by hiding the object is not resumed: showing it again starts a whole new run, so pooled
    // markers and aim lines work on every use.
    m_isDestory = false;
    m_state = 0;
    m_timer = 0;
}

void OnceAnimation::OnDisable() {
    // Keeps a reused effect from sticking to the object its last run followed.
    m_obFollowObject.Reset();
}

void OnceAnimation::initialize(bool isDestroy) {
    m_isDestory = isDestroy;
    m_state = 0;
    m_timer = 0;
    // RestartRun does not touch the sound delay or the timed sub-objects, so a run gets them
    // afresh only through this method.
    m_sfxDelay = m_timerStartSFX;
    for (const TimingEnable& t : m_timingEnable)
        if (t.obj) t.obj->SetActive(false);
}

void OnceAnimation::SetTextLabel(std::string_view text) {
    if (m_strUILabel) m_strUILabel->SetText(std::string(text));
}

void OnceAnimation::SetIconSprite(std::string_view spriteName) {
    if (m_sprUIIcoin) m_sprUIIcoin->spriteName = std::string(spriteName);
}

void OnceAnimation::CallEnd() {
    if (onEndAnimation)
        onEndAnimation(GetNode()->Name());
    else if (onEndAnimationWithObject)
        onEndAnimationWithObject(GetNode());
}

void OnceAnimation::OnFrame() {
    const engine::Time& time = GetWorld().GetTime();
    float step;
    if (m_isStopWhenPause) {
        if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
        step = time.unscaledDeltaTime;
    } else {
        step = time.smoothDeltaTime;
    }
    if (m_lifetime > 0) {
        // An event fires when its moment lies after previous and up to m_timer, so it fires once
        // whatever the step length: a shake at 0.5 fires on the step from 0.49 to 0.51.
        const float previous = m_timer;
        m_timer += step;
        if (m_timer >= m_lifetime) {
            m_timer = 0;
            // Set before the callback, so a callback that calls initialize puts the state back to
            // 0 and the effect stays shown.
            if (!m_isIgnoreDisable) m_state = -1;
            CallEnd();
        } else if (m_cameraShakeStartTime > 0 && previous < m_cameraShakeStartTime &&
                   m_cameraShakeStartTime <= m_timer) {
            if (GameBasic* scene = GameBasic::Instance()) scene->PlayShakeObject(m_cameraShakeType);
        }
        if (m_sfxDelay > 0) {
            m_sfxDelay -= step;
            if (m_sfxDelay <= 0)
                if (GameDefine::Define* define = GameDefine::Define::get())
                    define->PlayWaveDuplicate(m_strNameOfSFX);
        }
        for (const TimingEnable& t : m_timingEnable)
            if (t.obj && previous < t.startDelay && t.startDelay <= m_timer && !t.obj->ActiveSelf())
                t.obj->SetActive(true);
    }
    if (m_state < 0) {
        if (m_isDestory)
            GetNode()->Destroy();
        else
            GetNode()->SetActive(false);
        return;
    }
    // Get() alone could not tell a followed object that is gone from no follow target at all; the
    // generation does.
    if (m_obFollowObject.Id().generation != 0) {
        engine::Node* follow = m_obFollowObject.Get();
        if (follow && follow->ActiveSelf())
            GetNode()->SetPosition(follow->Position());
        else
            m_timer = m_lifetime;  // the followed object is gone: the run ends on the next step
    }
}

void OnceAnimation::EndAnimation() {
    // This only marks the end. OnFrame does the hiding, so an effect that stands still in a pause
    // stays visible until the pause is over.
    if (!m_isIgnoreDisable) m_state = -1;
    CallEnd();
}

void OnceAnimation::EventAnimation() {
    if (onEventAnimation) onEventAnimation(GetNode()->Name());
}

void OnceAnimation::OnceAnimationEvent() {
    // AttachSceneController gives this tag to the scene controller's root.
    if (engine::Node* state = GetWorld().FindWithTag("GameState"))
        state->SendMessage("OnceAnimationEvent", GetNode()->Name());
}

void OnceAnimation::onAnimationEvent(engine::Node* sender) {
    if (onEventAnimation) onEventAnimation(GetNode()->Name());
}

void OnceAnimation::onAnimationCustomEvent(engine::Node* sender, int k) {
    if (onEventAnimationCustom) onEventAnimationCustom(k);
}

bool OnceAnimation::OnMessage(std::string_view name, const engine::MessageArg& arg) {
    if (name == "EndAnimation" || name == "EndAnimationUI") {
        EndAnimation();
        return true;
    }
    if (name == "EventAnimation") {
        EventAnimation();
        return true;
    }
    if (name == "OnceAnimationEvent") {
        OnceAnimationEvent();
        return true;
    }
    return false;
}

// The copy's pointers still lead into the source's subtree; without remapping, its text, icon and
// timed sub-objects would change the source.
void OnceAnimation::OnCloned(const engine::CloneMap& map) {
    GObject::OnCloned(map);
    RemapComponent(map, m_strUILabel);
    RemapComponent(map, m_sprUIIcoin);
    for (TimingEnable& t : m_timingEnable) map.RemapInPlace(t.obj);
}

OnceAnimation* OnceAnimMemPool::PlayObject(engine::Vec3 position, float scale) {
    OnceAnimation* effect = GetObject(position, scale);
    // Comes after GetObject because showing the effect runs RestartRun, which resets the run
    // state.
    if (effect) effect->initialize(false);
    return effect;
}
