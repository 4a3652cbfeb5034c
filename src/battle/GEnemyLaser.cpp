/*
 * Runs the aim, lock and fire cycle of an enemy that shoots along a fixed line. OnFrame drives it:
 * TryAim or a state step calls BeginAiming, UpdateLaser then moves Aiming to Waiting to the
 * attack, and the attack's animation event reaches FireLaser. The phase, its timer, the locked
 * direction and the pooled aim marker are shared by these steps. The direction and marker must
 * outlive the Waiting phase, because FireLaser reads the direction only when the event arrives and
 * ResetLaser then drops both.
 */
#include "battle/GEnemyLaser.h"

#include <cmath>

#include "battle/BattleRelays.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/tables/EnemyTable.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "frame/OnceAnimation.h"

// Unlike ResetLaser, this also forgets the remembered stun and knockback, so an enemy reused from
// the pool does not re-evaluate because of something that happened in its former life.
void GEnemyLaser::ClearLaser() {
    laserState = LaserState::None;
    laserTimer = 0;
    wasStunned = wasKnockedBack = false;
    laserDirection = {};
    if (OnceAnimation* a = aimEffect.Get()) a->GetNode()->SetActive(false);
    aimEffect = {};
}

void GEnemyLaser::Initialize(int idnr, int hpRate, int spdRate, bool rushKind) {
    GEnemy::Initialize(idnr, hpRate, spdRate, rushKind);
    ClearLaser();
}

void GEnemyLaser::OnEnable() {
    GEnemy::OnEnable();
    ClearLaser();
}

// The marker is a node of its own, so it is hidden here or it would stay on screen when the enemy
// vanishes in mid-aim. The phase itself is cleared by OnEnable.
void GEnemyLaser::OnDisable() {
    GEnemy::OnDisable();
    if (OnceAnimation* a = aimEffect.Get()) a->GetNode()->SetActive(false);
    aimEffect = {};
}

// The sound plays whatever the result is, and also for the damage that ends a doom, since that
// goes through this override too.
int GEnemyLaser::SetDamage(GObject* attacker, int64_t& damage) {
    const int result = GEnemy::SetDamage(attacker, damage);
    GameDefine::Define::get()->PlayWave("Damage00");
    return result;
}

engine::Vec3 GEnemyLaser::AttackOrigin() const {
    return m_attPosition ? m_attPosition->Position() : GetNode()->Position();
}

// Turns the marker about z so that its x axis lies along d: (1, 0) gives 0 degrees, (0, 1) gives
// 90.
void GEnemyLaser::TurnAim(engine::Vec3 d) {
    if (OnceAnimation* a = aimEffect.Get())
        a->GetNode()->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg});
}

void GEnemyLaser::OnFrame() {
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = GetWorld().GetTime().smoothDeltaTime;
    TickFlash(dt);
    GamePlay* gp = GamePlay::get();
    if (ReportDeathIfDue(gp)) return;
    // Last frame's flags are copied before the code below overwrites them; comparing old with new
    // is how the end of a stun or knockback is noticed.
    const bool k = wasKnockedBack, s = wasStunned;
    isInArea = !gp || gp->IsObjectInGameArea(this);
    FollowGauge(gp);
    if (isKnockedBack) {
        wasKnockedBack = true;
        // Status timers do not run during a knockback, so a stun with 0.5 s left still has 0.5 s
        // left afterwards. Its flag is kept up to date here so that its end is still noticed.
        wasStunned = isStunned;
        return;
    }
    wasKnockedBack = false;
    UpdateStatusTimers(dt);
    if (s && !isStunned) Reevaluate();
    // If the knockback has ended but the stun has not, k is dropped here; the end of the stun
    // re-evaluates later instead.
    if (isStunned) {
        wasStunned = true;
        return;
    }
    wasStunned = false;
    if (k) Reevaluate();
    // Reached only when neither stunned nor knocked back, so both freeze laserTimer and a phase
    // goes on where it stopped.
    if (laserState != LaserState::None)
        UpdateLaser(dt);
    else
        TryAim();
    switch (m_currState) {
        case ActorState::Idle:
            UpdateIdle(dt);
            break;
        case ActorState::Move:
            UpdateMove(dt);
            break;
        default:
            break;
    }
}

// The enemy goes to Idle first and stands still while it aims. If no marker can be had, the phase
// stays None, so a later frame can try again.
void GEnemyLaser::BeginAiming() {
    if (laserState != LaserState::None) return;
    FacePlayer();
    SetState(ActorState::Idle);
    GamePlay* gp = GamePlay::get();
    if (!gp) return;
    const engine::Vec3 origin = AttackOrigin();
    engine::Node* node = gp->CreateObjectOfPool("ShotEnemyLaserAim", origin, nullptr);
    OnceAnimation* aim = node ? node->GetComponent<OnceAnimation>() : nullptr;
    if (!aim) return;
    aimEffect = aim->HandleAs<OnceAnimation>();
    node->SetPosition(origin);
    laserState = LaserState::Aiming;
    laserTimer = 0;
    laserDirection = {};
}

void GEnemyLaser::TryAim() {
    GamePlay* gp = GamePlay::get();
    if (!gp || !gp->IsInBattleMode()) return;
    if (!CooldownPassed() || laserState != LaserState::None || m_currState == ActorState::Attack) return;
    GClient* hero = GamePlay::Hero();
    if (!hero) return;
    if (engine::Vec3::Distance(worldPosition(), hero->worldPosition()) <= attackRange) BeginAiming();
}

// Losing the hero in either phase cancels the cycle without touching lastAttackAt, so no cooldown
// is spent.
void GEnemyLaser::UpdateLaser(float dt) {
    laserTimer += dt;
    GClient* hero = GamePlay::Hero();
    if (!HeroAlive(hero)) {
        ResetLaser();
        return;
    }
    if (laserState == LaserState::Aiming)
        UpdateAiming(hero->worldPosition());
    else if (laserState == LaserState::Waiting)
        UpdateWaiting();
}

// A marker that is gone or hidden ends the cycle. Otherwise the line follows the hero until the
// tracking time is up, and the direction of that very frame is locked. With the default times of 1
// and 2 s, the hero has 2 s to step off the line.
void GEnemyLaser::UpdateAiming(engine::Vec3 target) {
    OnceAnimation* aim = aimEffect.Get();
    if (!aim || !aim->GetNode()->ActiveInHierarchy()) {
        ResetLaser();
        return;
    }
    FacePlayer();
    aim->GetNode()->SetPosition(AttackOrigin());
    const engine::Vec3 d = GProjectile::Normalize(target - aim->GetNode()->Position());
    TurnAim(d);
    if (laserTimer >= m_trackingDuration) {
        laserDirection = d;
        laserState = LaserState::Waiting;
        laserTimer = 0;
    }
}

void GEnemyLaser::UpdateWaiting() {
    if (laserTimer >= m_waitingDuration) {
        // The phase ends before the attack starts, but ResetLaser is not called: it would wipe the
        // direction that the shot still needs.
        laserState = LaserState::None;
        laserTimer = 0;
        BeginLaserAttack();
        return;
    }
    TurnAim(laserDirection);
}

void GEnemyLaser::BeginLaserAttack() {
    if (m_currState == ActorState::Attack) return;
    laserState = LaserState::None;
    SetState(ActorState::Attack);
    // The attack time is taken here, not when aiming began, so the time spent on aiming and
    // waiting is not counted in it.
    lastAttackAt = GameTimeNow();
}

void GEnemyLaser::onAnimStartAttack() {
    if (info) FireLaser();
}

void GEnemyLaser::FireLaser() {
    GamePlay* gp = GamePlay::get();
    // The squared length tells whether a line was locked; a zero direction fires nothing.
    const float l2 = laserDirection.x * laserDirection.x + laserDirection.y * laserDirection.y +
                     laserDirection.z * laserDirection.z;
    if (gp && GamePlay::Hero() && l2 > 0) {
        const engine::Vec3 origin = AttackOrigin();
        if (GProjectile* p = TakeShot(*gp, origin)) {
            p->GetNode()->SetLocalScale(m_kind >= 3038 ? engine::Vec3{1.3f, 1.3f, 0} : engine::Vec3{1, 1, 0});
            p->Fire(origin, laserDirection, this, attPoint(), false);
            SlowShot(*p);
        }
    }
    // Runs whether or not a shot was made. It clears the direction, so a second event of the same
    // animation fires nothing.
    ResetLaser();
}

void GEnemyLaser::ResetLaser() {
    if (OnceAnimation* a = aimEffect.Get()) a->GetNode()->SetActive(false);
    aimEffect = {};
    laserState = LaserState::None;
    laserTimer = 0;
    laserDirection = {};
}

void GEnemyLaser::UpdateIdle(float dt) {
    if (laserState != LaserState::None) return;
    bool secondTurned = false;
    if (AdvanceIdleClock(dt, secondTurned)) return;
    GClient* hero = GamePlay::Hero();
    GamePlay* gp = GamePlay::get();
    if (!HeroAlive(hero) || (gp && gp->battleState > GameState::Battle)) return;
    // In range, the cooldown is checked each frame, but the chase starts only when the idle clock
    // reaches a new whole second, so the enemy may linger up to about a second after the hero
    // leaves.
    if (engine::Vec3::Distance(worldPosition(), hero->worldPosition()) <= attackRange) {
        if (CooldownPassed()) BeginAiming();
    } else if (secondTurned) {
        SetState(ActorState::Move);
    }
}

void GEnemyLaser::UpdateMove(float dt) {
    if (laserState != LaserState::None) return;
    GClient* hero = GamePlay::Hero();
    GamePlay* gp = GamePlay::get();
    if (HeroAlive(hero) && !(gp && gp->battleState == GameState::Result)) {
        engine::Vec3 d = hero->worldPosition() - worldPosition();
        const float dist = d.Length();
        // The guard avoids dividing by zero when the enemy stands on the hero.
        d = dist <= 0.00001f ? engine::Vec3{} : d / dist;
        if (dist > attackRange) {
            SetWorldPosition(worldPosition() + d * (speed * dt));
            FacePlayer();
            return;
        }
        if (CooldownPassed()) {
            BeginAiming();
            return;
        }
    }
    // Reached with no living hero, after the battle's result, or in range while the cooldown still
    // runs.
    SetState(ActorState::Idle);
}

// Picks a new state after a stun or knockback. A running phase or attack is left alone, which also
// makes a second call in the same frame harmless once the first has begun aiming.
void GEnemyLaser::Reevaluate() {
    if (m_currState == ActorState::Attack || laserState != LaserState::None) return;
    GamePlay* gp = GamePlay::get();
    if (!gp || !gp->IsInBattleMode()) return;
    GClient* hero = GamePlay::Hero();
    if (!HeroAlive(hero)) {
        SetState(ActorState::Idle);
        return;
    }
    const bool inRange = engine::Vec3::Distance(worldPosition(), hero->worldPosition()) <= attackRange;
    if (!inRange)
        SetState(ActorState::Move);
    else if (CooldownPassed())
        BeginAiming();
    else
        SetState(ActorState::Idle);
}
