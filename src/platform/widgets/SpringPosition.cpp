/*
 * Eases a node toward a target, one step per StepMotion call. Begin reuses the node's component or
 * adds one; enabling it puts it in the UiSystem's motions list, and disabling takes it out again.
 */
#include "platform/widgets/SpringPosition.h"

#include "platform/engine/World.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

SpringPosition* SpringPosition::Begin(engine::Node& node, engine::Vec3 position, float strength) {
    auto* sp = node.GetComponent<SpringPosition>();
    if (!sp) sp = node.AddComponent<SpringPosition>();
    sp->target = position;
    sp->strength = strength;
    sp->onFinished.Clear();
    sp->SetEnabled(true);
    return sp;
}

void SpringPosition::StepMotion(const engine::Time& time) {
    engine::Node* n = GetNode();
    float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    engine::Vec3 cur = worldSpace ? n->Position() : n->LocalPosition();
    engine::Vec3 next = SpringLerp(cur, target, strength, dt);
    bool arrived = (target - next).Length() < 0.01f;
    // With a strength below 1000 SpringLerp covers only part of the gap, so snapping closes the
    // rest exactly.
    if (arrived) next = target;
    if (worldSpace)
        n->SetPosition(next);
    else
        n->SetLocalPosition(next);
    if (!arrived) return;
    // Off before the handlers run, so a handler that calls Begin again leaves the spring enabled.
    SetEnabled(false);
    onFinished.Invoke();
}

void SpringPosition::OnEnable() {
    UiSystem::Of(GetWorld()).motions.Add(this);
}

void SpringPosition::OnDisable() {
    if (UiSystem* s = UiSystem::Find(GetWorld())) s->motions.Remove(this);
}

}  // namespace widgets
