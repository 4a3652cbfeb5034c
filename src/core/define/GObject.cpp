/*
 * Forwards transform calls to the object's node, which must exist by then, and maps action numbers
 * to animation state names. ChangeAnimAction plays only what AddAnimAction registered before.
 */
#include "core/define/GObject.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

engine::Vec3 GObject::worldPosition() const {
    return GetNode()->Position();
}
void GObject::SetWorldPosition(engine::Vec3 p) {
    GetNode()->SetPosition(p);
}
engine::Vec3 GObject::localPosition() const {
    return GetNode()->LocalPosition();
}
void GObject::SetLocalPosition(engine::Vec3 p) {
    GetNode()->SetLocalPosition(p);
}
engine::Vec3 GObject::localScale() const {
    return GetNode()->LocalScale();
}
void GObject::SetLocalScale(engine::Vec3 s) {
    GetNode()->SetLocalScale(s);
}

engine::Vec3 GObject::GetPosition() const {
    if (!m_collider || !m_collider->GetNode()) return worldPosition();
    // With the collider's node at (2, 3, 0) and an offset of (0.5, 1) the result is (2.5, 4, 0); z
    // takes no offset.
    const engine::Vec3 at = m_collider->GetNode()->Position();
    const engine::Vec2 offset = m_collider->Offset();
    return {at.x + offset.x, at.y + offset.y, at.z};
}

bool GObject::AddAnimAction(int action, std::string stateName) {
    if (!m_animActions.emplace(action, std::move(stateName)).second) {
        engine::LogError("\"{}\": animation action {} is already in the table",
                         GetNode() ? GetNode()->Name() : "", action);
        return false;
    }
    return true;
}

std::string GObject::GetAnimAction(int action) const {
    auto it = m_animActions.find(action);
    return it == m_animActions.end() ? std::string() : it->second;
}

void GObject::ChangeAnimAction(engine::Animator* animator, int action) {
    auto it = m_animActions.find(action);
    if (it == m_animActions.end() || !animator) return;
    // Calling this every frame with the same action is harmless: the state is not restarted while
    // the parameter still holds the number.
    if (animator->GetInteger("action") == action) return;
    animator->SetInteger("action", action);
    animator->Play(it->second, 0);
}

// The copied pointer still names the source's collider, so it is swapped for the clone's own; a
// result that is no Collider becomes null.
void GObject::OnCloned(const engine::CloneMap& map) {
    if (m_collider)
        m_collider = dynamic_cast<engine::Collider*>(map.Remap(static_cast<engine::Component*>(m_collider)));
}
