#pragma once
// A shot that flies out a set distance and comes back to the hero (Normal), or winds outward along a
// spiral from its fire point (Spiral). Contacts, pierce and callbacks are those of every projectile.
//
// Frame step (replaces the projectile's): Normal flies out, turns back at the distance (halving its damage
// unless the return ability is owned, and forgetting whom it hit), then follows the hero until it reaches
// it; Spiral widens and turns until its radius or lifetime ends it.
#include "battle/GProjectile.h"

class GClient;

enum class BoomerangType : int32_t { Normal = 0, Spiral = 1 };

class GProjectileBoomerang : public GProjectile {
    TZ_COMPONENT(GProjectileBoomerang)
  public:
    BoomerangType m_boomerangType = BoomerangType::Normal;
    float m_maxDistance = 10;
    float m_spiralRotationSpeed = 180;  // degrees per second
    float m_spiralRadiusIncrease = 0.5f;
    float m_spiralMaxRadius = 15;

    // maxDistance > 0 replaces the template's distance.
    void FireBoomerang(engine::Vec3 position, engine::Vec3 direction, GObject* attacker, int64_t damage,
                       int isCritical, float maxDistance);
    // Toward the target's centre, out 3 units.
    void FireBoomerang(engine::Vec3 position, GClient* target, GObject* attacker, int64_t damage,
                       int isCritical);

    float maxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float d) { m_maxDistance = d < 0 ? 0 : d; }
    bool isReturning() const { return m_isReturning; }
    float travelledDistance() const { return m_travelledDistance; }
    void ResetProjectile() override;

  protected:
    void OnFrame() override;

  private:
    engine::Vec3 m_startPosition;
    bool m_isReturning = false;
    float m_travelledDistance = 0;
    float m_spiralAngle = 0;
    float m_spiralRadius = 0;
    engine::Vec3 m_spiralAxis;
};
