#pragma once
// An enemy of a wave. The battle controller takes it from the pool "Prefabs/03 Enemies/m{kind}" and calls
// Initialize; from then on it chases the hero, attacks (ranged kinds shoot at their attack event, melee
// kinds hurt by touching the hero), suffers knockback, stun, slow and instant death, and reports its own
// death to the controller in the frame after the killing hit.
//
// Frame order (OnFrame), written once here:
//   1. gate      nothing while paused or the app is not ready; dt = the smoothed frame time
//   2. death     lifeState < 0: lifeState = 0, GamePlay::KilledEnemy(this); nothing more this frame
//   3. area      entering the game area engages the hero
//   4. gauge     the health gauge follows the head
//   5. knockback nothing more while knocked back
//   6. status    stun, slow and doom timers
//   7. stun      nothing more while stunned
//   8. attack    TryAttack
//   9. state     Idle / Move / Attack step
#include <string>

#include "battle/GClient.h"
#include "platform/engine/Routine.h"

class EnemyInfo;
class GamePlay;
class GProjectile;
class OnceAnimation;
class UIGaugeHP;

class GEnemy : public GClient {
    TZ_COMPONENT(GEnemy)
  public:
    // ---- template values ----
    int m_indexOfAnim = 3500;
    int m_attackDoubleFireProb = 0;
    float m_attackCooldown = 2;
    float m_attackDoubleTimeInterval = 0.4f;

    // ---- run state ----
    float speed = 0.71f;
    UIGaugeHP* hpGauge = nullptr;
    EnemyInfo* info = nullptr;
    float lastAttackAt = 0;
    bool isKnockedBack = false;
    float attackRange = 0.5f;
    bool isStunned = false;
    float stunTimer = 0;
    float stunDuration = 2;
    OnceAnimation* stunEffect = nullptr;
    bool isDoomed = false;
    float doomTimer = 0;
    OnceAnimation* doomMark = nullptr;
    bool isInArea = false;
    bool isSlowed = false;
    float slowTimer = 0;
    float slowDuration = 0;
    float baseSpeed = 0;
    float baseAnimSpeed = 1;

    GEnemy() = default;
    GEnemy(const GEnemy& o);

    bool isRushEnemy() const { return m_isRushEnemy; }
    const std::string& dieSound() const { return m_dieSound; }
    EnemyInfo* enemyData() const { return info; }
    // 0 melee, 1 ranged.
    int GetAttackType() const;

    virtual void Initialize(int idnr, int hpRate, int spdRate, bool rushKind);

    void SetState(ActorState state, const std::string& name = {}, int value = 0) override;
    // 0 ignored, 1 hit, 2 killed.
    int SetDamage(GObject* attacker, int64_t& damage) override;
    void SetDebuffState(DebuffType kind, double value) override;
    void UpdateIdle(float dt) override;
    void UpdateMove(float dt) override;
    void UpdateAttack(float dt) override;

    void Engage();
    void BeginAttack();
    void TryAttack();
    void FacePlayer();
    engine::Vec3 GetSeparation() const;

    // ---- status effects and knockback ----
    void ApplyStun();
    void ApplyDeath();
    void ApplySlow(float duration, float factor);
    void UpdateStatusTimers(float dt);
    void ClearStun();
    void ClearSlow();
    void StartKnockback(float force, float duration);
    void StartKnockback(GObject* source, float duration);

    // ---- animation events ----
    void onAnimStartAttack() override;
    void onAnimEndAttack() override;

  protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    engine::Routine FireShots(int count);
    engine::Routine KnockbackRoutine(engine::Vec3 velocity, float duration);
    // A death seen last frame is reported now (true: nothing more this frame).
    bool ReportDeathIfDue(GamePlay* gp);
    // The idle clock: true when it ran out and the enemy moves again; `secondTurned` when its whole
    // seconds changed this frame.
    bool AdvanceIdleClock(float dt, bool& secondTurned);
    // The health gauge follows the head.
    void FollowGauge(GamePlay* gp);
    // The scaled game clock the attack cooldown counts on.
    float GameTimeNow() const;
    bool CooldownPassed() const;
    static bool HeroAlive(const GClient* hero) { return hero && hero->healthPoint() > 0; }
    // A shot of this enemy's bullet kind from the scene pool at `origin`; null when none could be made.
    GProjectile* TakeShot(GamePlay& gp, engine::Vec3 origin) const;
    // After Fire (which clears it): the slow the hero's abilities put on enemy shots.
    static void SlowShot(GProjectile& shot);

  private:
    bool m_isRushEnemy = false;
    std::string m_dieSound;
};
