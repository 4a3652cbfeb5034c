#pragma once
// A blade that circles the hero while its weapon kind's signature ability is active (daggers and great
// swords of weapons that have an ability). The hero creates one per such block, binds it with Initialize
// and places all of them each frame through UpdateWeaponRotation; the blade itself only places and turns
// itself and hurts every enemy whose collider enters its trigger.
#include "core/define/GObject.h"

class GBlock;
namespace engine {
class Node;
}

class GWeaponAbilityCollider : public GObject {
    TZ_COMPONENT(GWeaponAbilityCollider)
  public:
    // ---- template data ----
    engine::Node* m_headPosition = nullptr;  // the blade's tip, in the object's own subtree
    float m_rotationSpeed = 180;             // degrees per second the hero turns the circle by
    float m_rotationRadius = 1.5f;

    GWeaponAbilityCollider() = default;
    GWeaponAbilityCollider(const GWeaponAbilityCollider& o) = default;

    // Binds the blade to its block; the ability variant digit speeds the circle up.
    void Initialize(GBlock* block);
    // Places the blade as the index-th of count on a circle whose base angle is `angle` degrees.
    void UpdateWeaponRotation(float angle, int index, int count);

    float rotationSpeed() const { return m_rotationSpeed; }
    void SetRotationSpeed(float s) { m_rotationSpeed = s; }
    float rotationRadius() const { return m_rotationRadius; }
    void SetRotationRadius(float r) { m_rotationRadius = r; }
    GBlock* ownerBlock() const { return m_ownerBlock; }

  protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    GBlock* m_ownerBlock = nullptr;
};
