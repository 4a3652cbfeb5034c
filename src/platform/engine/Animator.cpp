/*
 * Runs clip state machines. One runner per world steps the enabled animators from the world's
 * Animate hook. For each, Advance moves the time in the state, fires the events passed, then lets
 * TakeTransition make at most one change. State entries go through Enter, whose counter tells
 * FireEvents that a handler switched state in the middle of a step. Parameter values are floats in
 * an array parallel to the controller's parameter list, so Rebind rebuilds it whenever the
 * controller changes.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {

// ---- controller ----

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// The index points into the controller's own list, and the first of several equal names wins.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- the world's animators ----

namespace {

// The animators of one world, stepped by its animation hook.
class AnimatorRunner : public WorldService {
  public:
    // The hook captures a bare `this`, so the runner must live as long as the world calls its
    // hooks.
    explicit AnimatorRunner(World& w) : world_(&w) {
        list_.reserve(64);
        w.AddHook(World::HookStage::Animate, [this] { Step(); });
    }
    void Add(Animator* a) {
        if (std::find(list_.begin(), list_.end(), a) == list_.end()) list_.push_back(a);
    }
    // During a step the slot is only emptied, because erasing it would shift later animators under
    // the loop index. With A, B, C listed, if A's handler disables B, C stays at index 2 and is
    // still stepped this frame.
    void Remove(Animator* a) {
        auto it = std::find(list_.begin(), list_.end(), a);
        if (it == list_.end()) return;
        if (stepping_)
            *it = nullptr;
        else
            list_.erase(it);
    }
    void Step() {
        float dt = world_->GetTime().deltaTime;
        stepping_ = true;
        // The count is fixed up front, so an animator enabled by a handler is appended and first
        // steps in the next frame. Access is by index because that append may reallocate the list.
        const size_t count = list_.size();
        for (size_t i = 0; i < count; ++i)
            if (Animator* a = list_[i]) a->Advance(dt);
        stepping_ = false;
        std::erase(list_, nullptr);
    }

  private:
    World* world_;
    std::vector<Animator*> list_;
    bool stepping_ = false;
};

AnimatorRunner* FindRunner(World& w) { return w.FindService<AnimatorRunner>(); }
AnimatorRunner& RunnerOf(World& w) { return w.Service<AnimatorRunner>(); }

// Events fire for times strictly after the cursor, so Enter places the cursor this far before the
// entry time. Entering at 0 gives a cursor of -0.000001, and an event at 0 then fires on the next
// step.
constexpr float kEntryEpsilon = 1e-6f;

}  // namespace

// ---- animator ----

Animator::Animator(const Animator& o) : Component(o), speed(o.speed), controller_(o.controller_) {
    // A copy shares the controller and the speed but not the progress: it begins in the default
    // state with default parameters.
    Rebind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

std::span<const AnimationClip> Animator::Clips() const {
    if (!controller_) return {};
    return controller_->clips;
}

void Animator::Rebind() {
    state_ = -1;
    params_.clear();
    if (!controller_) return;
    for (auto& p : controller_->parameters) params_.push_back(p.defaultValue);
    // An empty default name means state 0. A name that is not found falls back to state 0 with a
    // warning; a controller without states leaves -1, on which Advance does nothing.
    int s = controller_->defaultState.empty() ? 0 : controller_->FindState(controller_->defaultState);
    if (s < 0 || static_cast<size_t>(s) >= controller_->states.size()) {
        if (!controller_->states.empty())
            LogWarning("animator default state \"{}\" is missing", controller_->defaultState);
        s = controller_->states.empty() ? -1 : 0;
    }
    if (s >= 0) Enter(s, 0);
}

void Animator::Enter(int state, float seconds) {
    state_ = state;
    time_ = seconds;
    cursor_ = seconds - kEntryEpsilon;
    // Counted even when the same state is entered again, so a handler that restarts its own state
    // is noticed too.
    ++entered_;
}

const AnimationClip* Animator::CurrentClip() const {
    if (!controller_ || state_ < 0) return nullptr;
    return controller_->FindClip(controller_->states[static_cast<size_t>(state_)].clip);
}

float Animator::Length() const {
    const AnimationClip* c = CurrentClip();
    return c ? c->length : 0;
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0 || !controller_ || state_ < 0) return info;
    const AnimationClip* c = CurrentClip();
    info.name = controller_->states[static_cast<size_t>(state_)].name;
    info.length = c ? c->length : 0;
    info.loop = c && c->loop;
    // A state without a clip length counts as complete, so a transition with the default exit time
    // of 1 can leave it at once.
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1;
    return info;
}

std::string_view Animator::CurrentStateName() const {
    return CurrentState().name;
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        LogWarning("animator on \"{}\" has no state \"{}\"", GetNode() ? GetNode()->Name() : "", state);
        return;
    }
    state_ = s;  // so Length() reads the new clip
    // For a 2 second clip, 0.5 enters at 1 second; a state without a clip enters at 0.
    Enter(s, normalizedTime * Length());
}

void Animator::PlayAtTime(std::string_view state, float seconds) {
    int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        LogWarning("animator on \"{}\" has no state \"{}\"", GetNode() ? GetNode()->Name() : "", state);
        return;
    }
    Enter(s, seconds);
}

// ---- parameters ----

int Animator::Param(std::string_view name) const {
    // The position found here is also the index into params_. An unknown name is only logged at
    // debug level: setters then do nothing, getters return 0 and conditions fail.
    if (controller_)
        for (size_t i = 0; i < controller_->parameters.size(); ++i)
            if (controller_->parameters[i].name == name) return static_cast<int>(i);
    LogDebug("animator parameter \"{}\" does not exist", name);
    return -1;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Integers are stored as floats, which are exact for whole numbers up to 16,777,216 in size.
    if (int i = Param(name); i >= 0) params_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name);
    return i >= 0 ? static_cast<int>(params_[static_cast<size_t>(i)]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name); i >= 0) params_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name);
    return i >= 0 ? params_[static_cast<size_t>(i)] : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    SetFloat(name, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0;
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that uses it is taken, ResetTrigger clears it or
    // Rebind restores the defaults.
    SetFloat(name, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    SetFloat(name, 0);
}

// ---- stepping ----

bool Animator::FireEvents(float from, float to) {
    const AnimationClip* clip = CurrentClip();
    // A step that stands still or runs backwards has an empty interval and fires nothing.
    if (!clip || clip->events.empty() || to <= from || !GetNode()) return true;
    const uint64_t entry = entered_;
    const float len = clip->length;
    // One pass for a clip that does not loop; one per cycle the step touches for a looping one.
    int first = 0, last = 0;
    if (clip->loop && len > 0) {
        // With a length of 2, a step from 1.5 to 4.5 touches cycles 0 to 2, so an event at 0.5 is
        // tried at 0.5, 2.5 and 4.5, and the last two fire. The clamp keeps the slightly negative
        // entry cursor from yielding cycle -1.
        first = static_cast<int>(std::floor(std::max(from, 0.0f) / len));
        last = static_cast<int>(std::floor(to / len));
        if (last - first > 1000) first = last - 1000;  // a huge step fires at most a thousand passes
    }
    for (int k = first; k <= last; ++k) {
        float base = k * len;
        for (const AnimationEvent& e : clip->events) {
            float at = base + e.time;
            // Open at the start and closed at the end, so an event on the border of two steps
            // fires once. Within a cycle, events fire in the clip's list order, not sorted by
            // time.
            if (at <= from || at > to) continue;
            GetNode()->SendMessage(e.function, e.argument);
            // The handler may have played another state, disabled the animator or removed its
            // controller, so this is checked before the clip is touched again.
            if (entered_ != entry || !IsActiveAndEnabled() || !controller_) return false;
        }
    }
    return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold; an empty list holds, and an unknown parameter fails whatever the
    // mode.
    for (const AnimatorCondition& c : t.conditions) {
        int i = Param(c.parameter);
        if (i < 0) return false;
        float v = params_[static_cast<size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransition() {
    const std::string& current = controller_->states[static_cast<size_t>(state_)].name;
    float normalized = CurrentState().normalizedTime;
    // Pass 0 looks only at transitions from any state, pass 1 only at those from the current one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            bool fromAny = t.from.empty();
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.from != current) continue;
            if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every step
            // Normalised time keeps growing, so the exit time stays met once reached: 0.75 on a 2
            // second clip is met from 1.5 seconds on.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            int target = controller_->FindState(t.to);
            if (target < 0) {
                LogWarning("animator transition to missing state \"{}\"", t.to);
                continue;
            }
            // Triggers are cleared only now that the target is known to exist; a rejected
            // transition leaves them set for later ones.
            for (const AnimatorCondition& c : t.conditions) {
                int i = Param(c.parameter);
                if (i >= 0 &&
                    controller_->parameters[static_cast<size_t>(i)].type == AnimatorParamType::Trigger)
                    params_[static_cast<size_t>(i)] = 0;
            }
            Enter(target, 0);
            return;
        }
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || state_ < 0) return;
    float stateSpeed = controller_->states[static_cast<size_t>(state_)].speed;
    float to = time_ + dt * speed * stateSpeed;
    // Time and cursor are stored before any handler runs, so that a Play in a handler is not
    // overwritten afterwards. The cursor never moves back here: if negative speed takes the time
    // from 1 to 0.5 and it then runs on to 1.25, only events after 1 fire.
    float from = cursor_;
    time_ = to;
    if (to > cursor_) cursor_ = to;
    // After a handler's change, transitions wait for the next step, as this one's state may no
    // longer be current.
    if (!FireEvents(from, to)) return;
    TakeTransition();
}

void Animator::OnEnable() {
    // Done before joining the runner, so the first step already sees the default state.
    Rebind();
    RunnerOf(GetWorld()).Add(this);
}

void Animator::OnDisable() {
    if (AnimatorRunner* r = FindRunner(GetWorld())) r->Remove(this);
}

}  // namespace engine
