#pragma once
// A state machine of animation clips, run headless. It keeps layer 0's current state and the time in it,
// follows transitions driven by its parameters, and at the events of the playing clip calls the object's
// named handler (Node::SendMessage with the event's argument). It steps on scaled game time in the world's
// animation stage, so it stands still while the game is paused.
//
// The controller (clips with their lengths, loop flags and events; states; parameters; transitions) is
// plain data made once by a prefab builder and shared by every copy. The default state is current from the
// moment a controller is set, so code that reads the playing clip in its own creation step (before the
// animator's) finds it. Enabling the animator (showing its object) starts over in the default state with
// the parameters at their defaults.
//
// Time: normalised time is the time in the state over its clip's length and keeps growing past 1 (a clip
// that does not loop holds its last frame). Events fire once per pass of the clip, for times in
// (previous, now]; entering a state at t fires the events at exactly t on the next step. One transition is
// taken per step: transitions from any state are tried before those from the current state, each in the
// controller's order; triggers used by the taken transition are cleared.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string function;
    MessageArg argument;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
};

enum class AnimatorParamType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Int;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time the state must have reached
    bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorState {
    std::string name;
    std::string clip;  // may name no clip: the state then has length 0
    float speed = 1;
};

struct AnimatorController {
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    const AnimationClip* FindClip(std::string_view name) const;
    int FindState(std::string_view name) const;  // -1 when missing
};

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
};

class Animator : public Component {
    TZ_COMPONENT(Animator)
  public:
    float speed = 1;

    Animator() = default;
    Animator(const Animator& o);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    // The controller's clips, in its order.
    std::span<const AnimationClip> Clips() const;

    // Layer 0 only; other layers read as empty.
    AnimatorStateInfo CurrentState(int layer = 0) const;
    std::string_view CurrentStateName() const;
    float NormalizedTime() const { return CurrentState().normalizedTime; }
    // The clip the current state plays; null without one.
    const AnimationClip* CurrentClip() const;
    bool HasState(std::string_view state) const;

    // Plays a state of layer 0 from a normalised time / from a time in seconds. Unknown states are ignored
    // with a warning.
    void Play(std::string_view state, float normalizedTime = 0);
    void PlayAtTime(std::string_view state, float seconds);

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // One step of `dt` scaled seconds (the animation stage calls it; tests may too).
    void Advance(float dt);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Rebind();
    void Enter(int state, float seconds);
    float Length() const;
    bool FireEvents(float from, float to);  // false when a handler changed the animator's state
    void TakeTransition();
    bool ConditionsHold(const AnimatorTransition& t) const;
    int Param(std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    float time_ = 0;        // seconds in the state
    float cursor_ = 0;      // events up to here have fired
    uint64_t entered_ = 0;  // counts state entries, so a handler's Play is noticed
    std::vector<float> params_;
};

}  // namespace engine
