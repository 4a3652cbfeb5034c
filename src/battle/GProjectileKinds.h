#pragma once
// Two projectile kinds that change when a shot deals its damage or how it looks while it flies:
//   GProjectileGrowing    an enemy shot that grows from its initial to its largest scale while it flies.
//   GProjectileGreatSword a cut that gathers the enemies it passes and damages them all when it ends,
//                         each the harder the more it caught (ability 5115).
#include <vector>

#include "battle/GProjectile.h"
#include "platform/engine/Handle.h"

class GEnemy;

class GProjectileGrowing : public GProjectile {
    TZ_COMPONENT(GProjectileGrowing)
  public:
    float m_initialScale = 1;
    float m_maxScale = 2;
    float m_scaleGrowthSpeed = 0.5f;  // scale units per second

    // Straight along attacker -> target (never homing), starting at the initial scale.
    void Fire(engine::Vec3 position, GObject* target, GObject* attacker, int64_t damage,
              int isCritical) override;
    using GProjectile::Fire;
    void SetCurrentScale(float s);

    float initialScale() const { return m_initialScale; }
    void SetInitialScale(float s) { m_initialScale = s < 0.01f ? 0.01f : s; }
    float maxScale() const { return m_maxScale; }
    void SetMaxScale(float s) { m_maxScale = s < 0.01f ? 0.01f : s; }
    float scaleGrowthSpeed() const { return m_scaleGrowthSpeed; }
    void SetScaleGrowthSpeed(float s) { m_scaleGrowthSpeed = s < 0 ? 0 : s; }
    float currentScale() const { return m_currentScale; }
    void ResetProjectile() override;

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    void ApplyScale();
    float m_currentScale = 1;
};

class GProjectileGreatSword : public GProjectile {
    TZ_COMPONENT(GProjectileGreatSword)
  public:
    GProjectileGreatSword();
    GProjectileGreatSword(const GProjectileGreatSword& o);

    int collectedCount() const { return static_cast<int>(m_collectedEnemies.size()); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void DamageCollected();
    std::vector<engine::Handle<GEnemy>> m_collectedEnemies;
};
