/*
 * Forwards a component's timers, routines, enabling and destruction to the current world, which
 * does the work. The component passes itself as owner, and that is how its timers and routines can
 * later be cancelled together. Each call that reaches GetWorld() needs a current world, because
 * the pointer is dereferenced unchecked.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {

World& Component::GetWorld() const {
    return *World::Current();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside a live scene only the flag is stored.
    if (node_ && node_->IsLive()) GetWorld().RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    // Not the same as Enabled(): an enabled component on an inactive object reports false here.
    return enableCalled_;
}

TimerId Component::Invoke(std::function<void()> fn, float delay, TimerOptions options) {
    World& w = GetWorld();
    // Period 0 and false make this a single call.
    return w.GetScheduler().Add(this, std::move(fn), delay, 0, false, options, w.GetTime());
}

TimerId Component::InvokeRepeating(std::function<void()> fn, float firstDelay, float period,
                                   TimerOptions options) {
    World& w = GetWorld();
    return w.GetScheduler().Add(this, std::move(fn), firstDelay, period, true, options, w.GetTime());
}

void Component::CancelInvoke(TimerId id) {
    GetWorld().GetScheduler().Cancel(id);
}
void Component::CancelAllInvokes() {
    GetWorld().GetScheduler().CancelOwner(this, false);
}
bool Component::IsInvoking(TimerId id) const {
    return GetWorld().GetScheduler().IsActive(id);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The refused routine is dropped and the caller gets an empty handle.
    if (!IsActiveAndEnabled()) {
        LogWarning("routine not started: {} on \"{}\" is inactive", TypeName(), node_ ? node_->Name() : "");
        return {};
    }
    World& w = GetWorld();
    return w.Routines().Start(this, routine.Release(), w.GetTime());
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    GetWorld().Routines().StopOwner(this);
}

void Component::Destroy() {
    // Repeated calls are harmless: once destruction is pending, nothing is queued again.
    if (destroyPending_) return;
    if (!node_ || !node_->IsLive()) {
        LogWarning("Destroy on a component that is not in a scene is ignored");
        return;
    }
    GetWorld().QueueDestroy(this);
}

}  // namespace engine
