#pragma once
// Relays of animation events. Battle objects and screens are built from a root (the GObject or the screen)
// and a child that carries the animator; the child's clips call these handlers by name and the relay passes
// them up to its receivers. AnimationPlayer plays an animator's states by clip name.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Animator;
class Node;
class ParticleSystem;
}  // namespace engine
class GObject;
class UIPanelBasic;

class AnimationEvent : public engine::Component {
    TZ_COMPONENT(AnimationEvent)
  public:
    GObject* m_sender = nullptr;         // receiver of the game-object events
    UIPanelBasic* m_senderUI = nullptr;  // receiver of screen events
    engine::Node* m_dummy = nullptr;

    void SetReceiverObject(GObject* receiver) { m_sender = receiver; }
    void SetReceiverObject(UIPanelBasic* receiver) { m_senderUI = receiver; }
    engine::Node* GetDummyTransform() const { return m_dummy; }

    // Each does nothing without its receiver.
    void onAnimStartAttack();
    void onAnimEndAttack();
    void onAnimDie();
    void onAnimationEvent();
    void onAnimationCustomEvent(int k);
    void onAnimationEventUI(int evt);
    // Needs no receiver.
    void onPlaySound(std::string_view name);

  protected:
    bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
    void OnCloned(const engine::CloneMap& map) override;
};

class AnimationPlayer : public AnimationEvent {
    TZ_COMPONENT(AnimationPlayer)
  public:
    // Plays the state `name` on layer 0 from its start; nothing for a name that is not a clip.
    void Play(std::string_view name);
    // Plays the state `name` at its clip's last frame.
    void PlayLast(std::string_view name);
    // The current state is one of the clips and lies strictly inside it.
    bool isPlaying() const;
    engine::Animator* GetAnimator() const { return m_animator; }
    const std::vector<std::pair<std::string, float>>& ClipLengths() const { return m_clipLengths; }

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    const float* FindLength(std::string_view name) const;
    engine::Animator* m_animator = nullptr;
    // Clip name to length in seconds, in the controller's order; a clip used twice keeps its first entry.
    std::vector<std::pair<std::string, float>> m_clipLengths;
};

// Runs the particle system of its object (and those below) on real time, so it keeps moving while the
// game is paused.
class ParticleUnscaleAnimate : public engine::Component {
    TZ_COMPONENT(ParticleUnscaleAnimate)
  public:
    engine::ParticleSystem* particles() const { return m_particles; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    engine::ParticleSystem* m_particles = nullptr;
    double m_lastRealTime = 0;
};
