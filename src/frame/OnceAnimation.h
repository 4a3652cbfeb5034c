#pragma once
// One-shot effects (hits, explosions, flashes, damage numbers). A OnceAnimation restarts its particles and
// animations when shown, counts its lifetime, plays a sound after a delay, shakes the camera at a moment,
// switches sub-objects on one after another, follows another object, tells its owner when it ends, and then
// hides itself (for its pool to reuse) or destroys itself. OnceAnimMemPool is the pool of such effects.
//
// Cycle of a pooled effect: hidden in the pool -> shown (restart) -> initialize -> counts its lifetime ->
// end (callback) -> hidden in the same frame step -> reused. With m_isIgnoreDisable the effect stays shown
// after its end and its timer starts over.
#include <string>
#include <string_view>
#include <vector>

#include "core/define/GObject.h"
#include "core/define/MemoryPoolPrefabs.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Handlers.h"

namespace engine {
class ParticleSystem;
}
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

// A sub-object switched on `startDelay` seconds into a run.
struct TimingEnable {
    engine::Node* obj = nullptr;  // in the effect's own subtree
    float startDelay = 0;
};

class OnceAnimation : public GObject {
    TZ_COMPONENT(OnceAnimation)
  public:
    // ---- effect data ----
    bool m_isDestory = false;
    bool m_isIgnoreDisable = false;
    // Seconds of one run; 0 or less: no timing (only an end event or the owner ends it).
    float m_lifetime = 0;
    bool m_isSpriteSheetAnimation = false;
    // Stands still while the game is paused and counts real time; otherwise counts scaled time.
    bool m_isStopWhenPause = true;
    widgets::Label* m_strUILabel = nullptr;
    widgets::Sprite* m_sprUIIcoin = nullptr;
    engine::Handle<engine::Node> m_obFollowObject;
    std::vector<TimingEnable> m_timingEnable;
    std::string m_strNameOfSFX;
    float m_timerStartSFX = 0;
    // The moment of a camera shake into the run (0 or less: none) and its kind.
    float m_cameraShakeStartTime = 0;
    int m_cameraShakeType = 0;

    // ---- set by the owner at run time (a copy starts without them) ----
    widgets::Callback<void(const std::string&)> onEndAnimation;
    widgets::Callback<void(const std::string&)> onEventAnimation;
    // Used when onEndAnimation is not set.
    widgets::Callback<void(engine::Node*)> onEndAnimationWithObject;
    widgets::Callback<void(int)> onEventAnimationCustom;

    // ---- run state ----
    int m_state = 1;  // 1 new, 0 running, -1 ended
    float m_timer = 0;
    std::vector<float> m_baseParticleSizes;
    float m_sfxDelay = 0;

    OnceAnimation() = default;
    OnceAnimation(const OnceAnimation& o) = default;

    // Starts the run over as showing the object does: particles and animations from their start.
    void RestartRun();
    // Prepares a new run; with isDestroy the effect destroys itself at its end instead of hiding.
    void initialize(bool isDestroy);
    void SetTextLabel(std::string_view text);
    void SetIconSprite(std::string_view spriteName);
    void SetLifeTime(float seconds) { m_lifetime = seconds; }
    float maxLifeTime() const { return m_lifetime; }
    float timerLife() const { return m_timer; }
    widgets::Label* strUILabel() const { return m_strUILabel; }
    void SetFollowObject(engine::Node* object) {
        m_obFollowObject = object ? object->GetHandle() : engine::Handle<engine::Node>();
    }
    // Scales the particles by the length of the object's local scale.
    void UpdateParticleSize();

    // Animation events, called by the effect's clips by name (OnMessage).
    void EndAnimation();
    void EndAnimationUI() { EndAnimation(); }
    void EventAnimation();
    // Tells the object tagged "GameState" that this effect reached its event.
    void OnceAnimationEvent();

    void onAnimationEvent(engine::Node* sender) override;
    void onAnimationCustomEvent(engine::Node* sender, int k) override;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void CallEnd();
    // The particle systems of the object and its children, found on creation, in the same order as
    // m_baseParticleSizes.
    std::vector<engine::ParticleSystem*> m_particles;
};

// The pool of one effect template.
class OnceAnimMemPool : public MemoryPoolPrefabs<OnceAnimation> {
    TZ_COMPONENT(OnceAnimMemPool)
  public:
    // An effect from the pool at `position` with scale (scale, scale, 1), restarted; null when none.
    OnceAnimation* PlayObject(engine::Vec3 position, float scale);

  protected:
    // A capped pool's oldest effect, taken while it still shows, starts its run over.
    void OnGiveWay(OnceAnimation& effect) override { effect.RestartRun(); }
};
