#pragma once
// An enemy that shoots along a locked line instead of at the hero: with the hero in range it shows an aim
// line that follows the hero for a tracking time, freezes the line for a waiting time, then plays its
// attack and fires one straight shot along the frozen line at the attack event. The rest (set-up, damage,
// status, knockback, death report, attack end) is the enemy's.
//
// Frame order (OnFrame), written once here:
//   1. gate      nothing while paused or the app is not ready; dt = the smoothed frame time
//   2. death     lifeState < 0: reported as for every enemy; nothing more
//   3. area      isInArea refreshed (entering does not engage)
//   4. gauge     the health gauge follows the head
//   5. knockback nothing more while knocked back (remembered for the next frame)
//   6. status    status timers; the end of a stun re-evaluates
//   7. stun      nothing more while stunned
//   8. knockback the end of a knockback re-evaluates
//   9. laser     UpdateLaser while a phase runs, else TryAim
//  10. state     Idle / Move step (Attack does nothing)
#include "battle/GEnemy.h"
#include "platform/engine/Handle.h"

enum class LaserState : int32_t { None = 0, Aiming = 1, Waiting = 2 };

class GEnemyLaser : public GEnemy {
    TZ_COMPONENT(GEnemyLaser)
  public:
    // ---- template values ----
    float m_trackingDuration = 1;
    float m_waitingDuration = 2;

    // ---- run state ----
    LaserState laserState = LaserState::None;
    float laserTimer = 0;
    engine::Handle<OnceAnimation> aimEffect;
    engine::Vec3 laserDirection;
    bool wasStunned = false;
    bool wasKnockedBack = false;

    GEnemyLaser() = default;
    GEnemyLaser(const GEnemyLaser& o) = default;

    void Initialize(int idnr, int hpRate, int spdRate, bool rushKind) override;
    int SetDamage(GObject* attacker, int64_t& damage) override;
    void UpdateIdle(float dt) override;
    void UpdateMove(float dt) override;
    void UpdateAttack(float dt) override {}
    void onAnimStartAttack() override;

    void BeginAiming();
    void TryAim();
    void UpdateLaser(float dt);
    void UpdateAiming(engine::Vec3 target);
    void UpdateWaiting();
    void BeginLaserAttack();
    void FireLaser();
    void ResetLaser();
    void Reevaluate();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    engine::Vec3 AttackOrigin() const;
    void TurnAim(engine::Vec3 d);
    void ClearLaser();
};
