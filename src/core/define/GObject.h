#pragma once
// The base of every object of the battle field and of one-shot effects: an identity (Idnr), a table id
// (Kind), a category (cltType), an optional 2D collider, a knock-back strength, a velocity the subclasses
// use, and a table from action numbers to animation state names. The hooks below do nothing here; the
// relays of animation events and contacts call them on whichever object they serve.
#include <map>
#include <string>

#include "core/define/ObjectKind.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Animator;
class Collider;
class Node;
}  // namespace engine

class GObject : public engine::Component {
    TZ_COMPONENT(GObject)
  public:
    int m_idnr = 0;
    int m_kind = 0;
    engine::Collider* m_collider = nullptr;  // in the object's own subtree
    ObjectKind m_cltType = ObjectKind::None;
    // Seconds since the object was fired or activated; subclasses advance it.
    float elapsedTime = 0;

    GObject() = default;
    GObject(const GObject& o) = default;

    int Idnr() const { return m_idnr; }
    void SetIdnr(int idnr) { m_idnr = idnr; }
    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    ObjectKind cltType() const { return m_cltType; }
    engine::Collider* collider2d() const { return m_collider; }
    void SetCollider2d(engine::Collider* collider) { m_collider = collider; }
    float knockbackForce() const { return m_knockbackForce; }
    void SetKnockbackForce(float force) { m_knockbackForce = force; }
    engine::Vec3 velocity() const { return m_velocity; }
    void SetVelocity(engine::Vec3 v) { m_velocity = v; }

    engine::Vec3 worldPosition() const;
    void SetWorldPosition(engine::Vec3 p);
    engine::Vec3 localPosition() const;
    void SetLocalPosition(engine::Vec3 p);
    engine::Vec3 localScale() const;
    void SetLocalScale(engine::Vec3 s);

    // The world position, or with a collider the collider object's position moved by the collider's 2D
    // offset.
    virtual engine::Vec3 GetPosition() const;

    // A number already in the table is refused with a log line (the first name stays); false then.
    bool AddAnimAction(int action, std::string stateName);
    // "" for a number that is not in the table.
    std::string GetAnimAction(int action) const;
    // Plays the action's state from its start and sets the animator's "action" parameter, unless the
    // action is unknown, there is no animator, or the parameter already holds it.
    virtual void ChangeAnimAction(engine::Animator* animator, int action);

    // ---- hooks called by the relays (all empty here) ----
    // Generic animation event; `sender` is the relay's object.
    virtual void onAnimationEvent(engine::Node* sender) {}
    // Numbered animation event.
    virtual void onAnimationCustomEvent(engine::Node* sender, int k) {}
    // The death animation reached its event.
    virtual void onAnimDie() {}
    // The attack animation reached its hit frame.
    virtual void onAnimStartAttack() {}
    // The attack animation ended.
    virtual void onAnimEndAttack() {}
    // Contacts relayed from a collider child arrive through the engine's DeliverTriggerEnter and
    // DeliverCollisionStart, so subclasses override OnTriggerEnter / OnCollisionStart only.

  protected:
    void OnCloned(const engine::CloneMap& map) override;

  private:
    float m_knockbackForce = 0;
    std::map<int, std::string> m_animActions;
    engine::Vec3 m_velocity;
};
