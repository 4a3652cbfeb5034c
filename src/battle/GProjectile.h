#pragma once
// Every flying attack of the battle: the hero's block shots, skill shots and enemy shots. A pooled object:
// the firing code takes it from the scene pool, calls one of the Fire forms, then adjusts damage, pierce,
// debuff and callbacks through the setters (Fire resets those). It moves itself each frame, may home in on
// a target, hits what its trigger touches ("Enemy", "Player", "Shield"), hops along a chain list, pierces a
// set number of targets, may leave an explosion (a damage area), and hides itself when done, which hands
// it back to the pool. It is never deleted.
//
// Frame step: chain stop (stands still until the hop) or tracking, move, face; then the lifetime clock
// (finish callback and end) or the repeat clock (repeat callback).
#include <functional>
#include <string>
#include <vector>

#include "battle/DebuffType.h"
#include "core/define/GObject.h"
#include "core/player/ProtectedValues.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class Collider;
}
class GEnemy;

enum class ProjectileType : int32_t { Normal = 0, Tracking = 1 };

class GProjectile;
using ProjectileCallback = std::function<void(GProjectile&)>;

class GProjectile : public GObject {
    TZ_COMPONENT(GProjectile)
  public:
    // ---- template data ----
    ProjectileType m_projectileType = ProjectileType::Normal;
    float m_speed = 10;
    engine::Vec2 m_speedOfRandom{0, 0};  // (min, max); max > 0 draws the speed at each activation
    float m_lifetime = 3;
    std::string m_hitEffectName;
    std::string m_hitSound;
    std::string m_fireSound;
    bool m_directDamage = true;
    bool m_rotateToDirection = true;
    std::string m_explosionDamageAreaName;
    float m_explosionDelay = 0.3f;
    float m_explosionProbOfHit = 0;  // percent per damaging hit; 0 or less explodes at the end instead
    int m_pierceCount = 0;
    float m_pierceDamageRate = 1;
    float m_trackingTimeLimit = 0;  // 0 or less homes for the whole flight

    // ---- callbacks, cleared at every activation ----
    ProjectileCallback callbackOfFinishLifeTime;
    ProjectileCallback callbackOfRepeatLifeTime;
    ProjectileCallback callbackOfHitEvent;

    GProjectile();
    GProjectile(const GProjectile& o);

    // ---- firing ----
    virtual void Fire(engine::Vec3 position, GObject* target, GObject* attacker, int64_t damage,
                      int isCritical);
    virtual void Fire(engine::Vec3 position, engine::Vec3 direction, GObject* attacker, int64_t damage,
                      int isCritical);
    virtual void Fire(engine::Vec3 position, const std::vector<GObject*>& targets, GObject* attacker,
                      int64_t damage, int isCritical);
    void FireTracking(engine::Vec3 position, engine::Vec3 direction, GObject* target, GObject* attacker,
                      int64_t damage, int isCritical);

    // ---- setters and queries ----
    int32_t damage() const { return m_damage.GetValue(); }
    void SetDamage(int32_t d) { m_damage.SetValue(d); }
    void SetPierceInfo(int count, float rate) {
        m_pierceCount = count;
        m_pierceDamageRate = rate;
    }
    int pierceCount() const { return m_pierceCount; }
    void SetPierceCount(int c) { m_pierceCount = c < 0 ? 0 : c; }
    float pierceDamageRate() const { return m_pierceDamageRate; }
    void SetPierceDamageRate(float r) { m_pierceDamageRate = r < 0 ? 0 : r; }
    void SetDebuff(DebuffType type, double value) {
        m_debuffType = type;
        m_debuffValue = value;
    }
    DebuffType debuffType() const { return m_debuffType; }
    double debuffValue() const { return m_debuffValue; }
    void SetMoveSlowDown(float rate);
    float moveSlowDown() const { return m_moveSlowDown; }
    void SetExplosionDamageInfo(std::string name, float delay, float probOfHit);
    void SetChainHitInfo(int count, float range, float delay);
    int chainHitCount() const { return m_chainHitCount; }
    void SetChainHitCount(int c) { m_chainHitCount = c < 0 ? 0 : c; }
    float chainHitRange() const { return m_chainHitRange; }
    void SetChainHitRange(float r) { m_chainHitRange = r < 0 ? 0 : r; }
    float chainHitDelay() const { return m_chainHitDelay; }
    void SetChainHitDelay(float d) { m_chainHitDelay = d < 0 ? 0 : d; }
    void RegistCallbackOfHitEvent(ProjectileCallback cb) { callbackOfHitEvent = std::move(cb); }
    void RegistCallbackOfRepeatLife(ProjectileCallback cb, float seconds);
    engine::Vec3 direction() const { return m_direction; }
    void SetDirection(engine::Vec3 d) { m_direction = Normalize(d); }
    float speed() const { return m_speed; }
    void SetSpeed(float s) { m_speed = s; }
    float lifetime() const { return m_lifetime; }
    void SetLifetime(float l) { m_lifetime = l; }
    bool isActive() const { return m_isActive; }
    GObject* attackerObject() const;
    int isCritical() const { return m_isCritical; }
    int GetCurrentPierceCount() const { return m_currentPierceCount; }
    int GetCurrentChainHitCount() const { return m_currentChainHitCount; }
    int chainTargetIndex() const { return m_chainTargetIndex; }
    bool isWaitingChainHop() const { return m_isWaitingChainHop; }
    bool isTracking() const { return m_isTracking; }

    void DestroyProjectile();
    virtual void ResetProjectile();

    // Unit vector the engine's way: length 0.00001 or less gives zero.
    static engine::Vec3 Normalize(engine::Vec3 v);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Shared by the Fire forms: every chain, pierce, debuff and hit state back to a new flight.
    void ResetFlight(engine::Vec3 position, GObject* attacker, int64_t damage, int isCritical);
    void Face(engine::Vec3 d);
    // Damage of the current hit: full for the first target, times the pierce rate after it.
    int64_t CurrentHitDamage() const;
    // CurrentHitDamage of a damaging contact, which may set off the explosion with that damage first.
    int64_t StrikeDamage();
    void Explode();
    // A damaging hit on an enemy: sound, damage, then unless it was ignored the number, the hit effect and
    // sound, the knockback and the debuff.
    void HitEnemy(GEnemy& enemy, int64_t hit);
    // The frame step of a straight or chain shot; kinds with their own motion replace OnFrame.
    void StepLifetime(float dt);
    bool IsChainTarget(const GObject* target) const;
    void AfterContact(engine::Collider& other, bool isChainTarget);
    // The frame's smoothed step.
    float FrameDt() const;
    void CountPierce() { ++m_currentPierceCount; }

    bool m_isActive = false;
    engine::Vec3 m_direction{1, 0, 0};
    engine::Handle<GObject> m_attacker;
    ProtectedInt m_damage;
    int m_isCritical = 0;
    std::vector<uint32_t> m_hitColliders;  // collider ids handled in this flight

  private:
    void TrackingStep(float dt);
    void ChainHop();

    float m_moveSlowDown = 0;
    DebuffType m_debuffType = DebuffType::None;
    double m_debuffValue = 0;
    float m_repeatLifeInterval = 0;
    float m_repeatLifeTimer = 0;
    engine::Handle<GObject> m_trackingTarget;
    bool m_isTracking = false;
    float m_trackingElapsed = 0;
    engine::Vec3 m_trackingStartDirection;
    std::vector<engine::Handle<GObject>> m_chainTargets;
    int m_chainTargetIndex = 0;
    int m_currentChainHitCount = 0;
    int m_chainHitCount = 0;
    float m_chainHitRange = 3;
    float m_chainHitDelay = 0.1f;
    bool m_isWaitingChainHop = false;
    float m_chainHopTimer = 0;
    int m_currentPierceCount = 0;

    // Fire at a single target goes through the chain form with this one-element list.
    static inline std::vector<GObject*> sharedTargetList;
};
