#pragma once
// A short-lived zone that damages every enemy inside its collider: projectile explosions, block ability
// areas and skill areas. Pooled: the user takes it from the scene pool, may set damage and delay, and
// calls ActivateDamageArea. It waits its delay, shows its effect, hits the enemies it overlaps once,
// optionally again at a fixed period, and hides itself when its lifetime is over.
//
// Frame step: lifetime clock (end), the delayed first hit, then the repeat clock (a hit pass, then the
// pass flag cleared). The delay is a clock of the frame step, not a routine, so an explosion allocates
// nothing; hiding the area stops it all the same.
#include <functional>
#include <string>
#include <vector>

#include "core/define/GObject.h"
#include "core/player/ProtectedValues.h"
#include "platform/engine/Handle.h"

class GClient;
namespace engine {
class Collider;
}

using DamageObjectCallback = std::function<void(GClient&)>;

class GDamageArea : public GObject {
    TZ_COMPONENT(GDamageArea)
  public:
    // ---- template data ----
    float m_damageDelay = 0.5f;
    float m_lifetime = 2;
    std::string m_effectName;
    std::string m_soundName;
    bool m_doubleHitDisable = true;
    float m_repeatHitTime = 0;
    bool m_autoActivateCollider = true;

    DamageObjectCallback callbackOfDamageObject;

    GDamageArea();
    GDamageArea(const GDamageArea& o);

    // Damage 0 keeps the damage set just before.
    void ActivateDamageArea(engine::Vec3 position, GObject* attacker, int64_t damage, int fontStyle);
    void DealDamageToEnemiesInRange();
    void DestroyDamageArea();
    void ResetDamageArea();
    void SetHasDealtDamage(bool v) { m_hasDealtDamage = v; }

    int32_t damage() const { return m_damage.GetValue(); }
    void SetDamage(int32_t d) { m_damage.SetValue(d); }
    float damageDelay() const { return m_damageDelay; }
    void SetDamageDelay(float d) { m_damageDelay = d; }
    float lifetime() const { return m_lifetime; }
    void SetLifetime(float l) { m_lifetime = l; }
    bool isActive() const { return m_isActive; }
    int damageFontStyle() const { return m_damageFontStyle; }

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

  private:
    void FirstHit();

    bool m_isActive = false;
    bool m_hasDealtDamage = false;
    engine::Handle<GObject> m_attacker;
    ProtectedInt m_damage;
    int m_damageFontStyle = 0;
    std::vector<int> m_hitEnemyIds;
    float m_repeatHitTimer = 0;
    std::vector<engine::Collider*> m_overlapResults;
    bool m_waitingFirstHit = false;
    float m_firstHitTimer = 0;
};
