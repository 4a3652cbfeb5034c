// Status effects on an enemy (stun, doom, slow) and its knockback.
#include <algorithm>

#include "battle/GEnemy.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/tables/EnemyTable.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "frame/OnceAnimation.h"

namespace {
// Takes the pointer by reference and clears it, so the enemy keeps no hold on a marker it has
// given up.
void Hide(OnceAnimation*& effect) {
    if (effect && effect->GetNode()) effect->GetNode()->SetActive(false);
    effect = nullptr;
}

// A marker above the head, carried by the enemy.
void Attach(OnceAnimation* marker, GEnemy& enemy) {
    if (!marker) return;
    engine::Node* n = marker->GetNode();
    n->SetParent(enemy.GetNode(), true);
    n->SetLocalScale({1, 1, 1});
    n->SetPosition(enemy.headPosition() + engine::Vec3{0, 0.15f, 0});
}
}  // namespace

// For Death and Stun, value is a percent chance: 30 succeeds on rolls below 30, and 0 never does.
// The Death roll is drawn only for a non-boss at half health or less, so moving the tests around
// would change how many numbers are taken from the gameplay random source.
void GEnemy::SetDebuffState(DebuffType kind, double value) {
    debuffType = kind;
    debuffValue = value;
    switch (kind) {
        case DebuffType::Death:
            if (!isBoss() && healthPoint() <= healthPointMax() / 2 &&
                value > engine::Random::Gameplay().Range(0, 100))
                ApplyDeath();
            break;
        case DebuffType::Stun:
            if (value > engine::Random::Gameplay().Range(0, 100)) ApplyStun();
            break;
        case DebuffType::Froze:
            debuffTime = 2;
            break;
        default:
            break;
    }
}

// A stun on a stunned enemy neither restarts nor extends the first: hit again at 1.5 s of 2, it
// still ends at 2.
void GEnemy::ApplyStun() {
    GamePlay* gp = GamePlay::get();
    if (isStunned || healthPoint() <= 0 || !gp) return;
    isStunned = true;
    stunTimer = 0;
    Hide(stunEffect);
    stunEffect = gp->GetObjectOfStun();
    Attach(stunEffect, *this);
}

void GEnemy::ApplyDeath() {
    GamePlay* gp = GamePlay::get();
    if (isDoomed || healthPoint() <= 0 || !gp) return;
    isDoomed = true;
    // Nothing dies here; UpdateStatusTimers counts the half second down and deals the damage.
    doomTimer = 0.5f;
    Hide(doomMark);
    doomMark = gp->GetObjectOfDeath();
    Attach(doomMark, *this);
}

void GEnemy::ApplySlow(float duration, float factor) {
    if (duration <= 0 || healthPoint() <= 0) return;
    // A further slow keeps the first factor, so slows do not stack. It restarts the clock with the
    // longer duration: 2 s on top of a 3 s slow gives 3 s from now.
    if (isSlowed) {
        slowTimer = 0;
        slowDuration = std::max(slowDuration, duration);
        return;
    }
    const bool animated = m_anim && m_anim->Controller();
    if (baseSpeed <= 0) baseSpeed = speed;
    if (animated && baseAnimSpeed <= 0) baseAnimSpeed = m_anim->speed;
    isSlowed = true;
    slowTimer = 0;
    slowDuration = duration;
    // Worked out from the base speed, so ClearSlow can restore it exactly: 0.71 with factor 0.5
    // gives 0.355, then 0.71 again.
    speed = baseSpeed * factor;
    if (animated) m_anim->speed = baseAnimSpeed * factor;
}

void GEnemy::UpdateStatusTimers(float dt) {
    if (isStunned) {
        stunTimer += dt;
        if (stunTimer >= stunDuration) ClearStun();
    }
    if (isSlowed) {
        slowTimer += dt;
        if (slowTimer >= slowDuration) ClearSlow();
    }
    if (isDoomed) {
        doomTimer -= dt;
        if (doomTimer <= 0) {
            // The flag is cleared before the damage, so the doom strikes once. The amount is the
            // full maximum health, with no attacker.
            isDoomed = false;
            Hide(doomMark);
            int64_t damage = healthPointMax();
            SetDamage(nullptr, damage);
        }
    }
}

void GEnemy::ClearStun() {
    isStunned = false;
    stunTimer = 0;
    Hide(stunEffect);
    Engage();
}

void GEnemy::ClearSlow() {
    if (!isSlowed) return;
    isSlowed = false;
    slowTimer = 0;
    slowDuration = 0;
    if (baseSpeed > 0) speed = baseSpeed;
    if (m_anim && m_anim->Controller() && baseAnimSpeed > 0) m_anim->speed = baseAnimSpeed;
}

void GEnemy::StartKnockback(GObject* source, float duration) {
    if (source) StartKnockback(source->knockbackForce(), duration);
}

// Resistance is subtracted from the force: 3 against 1 pushes at 2 units per second, and 1 against
// 1 does nothing. The push is directed away from the hero, even when another object is the source.
void GEnemy::StartKnockback(float force, float duration) {
    if (isKnockedBack || healthPoint() <= 0 || !info || !GetNode()->ActiveInHierarchy()) return;
    const float f = force - info->knockres;
    if (f <= 0) return;
    GClient* hero = GamePlay::Hero();
    const engine::Vec3 from = hero ? hero->worldPosition() : worldPosition();
    StartRoutine(KnockbackRoutine((worldPosition() - from).Normalized() * f, duration));
}

engine::Routine GEnemy::KnockbackRoutine(engine::Vec3 velocity, float duration) {
    isKnockedBack = true;
    // The step is frozen at the first frame that moves; a paused game moves nothing.
    float step = 0;
    float elapsed = 0;
    for (;;) {
        const engine::Time& t = GetWorld().GetTime();
        if (GameDefine::Define::isPause || t.deltaTime <= 0) {
            co_await engine::NextFrame{};
            continue;
        }
        // Each move and the elapsed time use this one step, so the distance does not depend on
        // later frame times: at a step of 0.05 a 0.2 s push makes about four moves.
        if (step <= 0) step = t.smoothDeltaTime > 0 ? t.smoothDeltaTime : t.deltaTime;
        if (elapsed >= duration) break;
        SetWorldPosition(worldPosition() + velocity * step);
        GamePlay* gp = GamePlay::get();
        if (gp && !gp->IsObjectInGameArea(this)) break;
        elapsed += step;
        co_await engine::NextFrame{};
    }
    // Both ways out of the loop must come here; a flag left set would stop the enemy's frame early
    // and refuse further knockbacks.
    isKnockedBack = false;
    Engage();
}
