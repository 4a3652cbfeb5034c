/*
 * Adds growth in flight to one kind of shot and delayed damage to another, by overriding hooks of
 * the shared projectile. The growing shot restarts from m_initialScale in Fire, OnEnable and
 * ResetProjectile, while m_currentScale changes per frame and reaches the node through ApplyScale.
 * The great sword stores enemy handles in OnTriggerEnter without hurting anyone, and OnDisable
 * turns the list into damage. That list is emptied on enabling and on disabling, so a reused
 * object does not carry over earlier enemies.
 */
#include "battle/GProjectileKinds.h"

#include <algorithm>

#include "battle/GEnemy.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

// ---- growing ----

void GProjectileGrowing::Fire(engine::Vec3 position, GObject* target, GObject* attacker, int64_t damage,
                              int isCritical) {
    engine::Vec3 d = m_direction;
    // The line runs from attacker to target, not from the fire point: with the attacker at (0, 0),
    // the target at (4, 0) and a start at (0, 1), the shot flies level along y = 1. If either is
    // null, m_direction is kept.
    if (target && attacker) d = Normalize(target->worldPosition() - attacker->worldPosition());
    m_currentScale = m_initialScale;
    ApplyScale();
    GProjectile::Fire(position, d, attacker, damage, isCritical);
}

void GProjectileGrowing::SetCurrentScale(float s) {
    // The initial scale changes too, because Fire restarts from it and would otherwise undo the
    // new size.
    m_initialScale = s;
    m_currentScale = s;
    ApplyScale();
}

void GProjectileGrowing::ApplyScale() {
    GetNode()->SetLocalScale({m_currentScale, m_currentScale, m_currentScale});
}

void GProjectileGrowing::ResetProjectile() {
    GProjectile::ResetProjectile();
    m_currentScale = m_initialScale;
    ApplyScale();
}

void GProjectileGrowing::OnEnable() {
    GProjectile::OnEnable();
    m_currentScale = m_initialScale;
}

void GProjectileGrowing::OnFrame() {
    // Growing from 1 to 2 at 0.5 per second takes two seconds. A shot that starts above m_maxScale
    // keeps its size.
    if (m_isActive && m_currentScale < m_maxScale) {
        m_currentScale = std::min(m_currentScale + FrameDt() * m_scaleGrowthSpeed, m_maxScale);
        ApplyScale();
    }
    GProjectile::OnFrame();
}

// ---- great sword ----

GProjectileGreatSword::GProjectileGreatSword() {
    m_collectedEnemies.reserve(16);
}

// Copies the base part alone: the clone starts with an empty list and its own reserved room.
GProjectileGreatSword::GProjectileGreatSword(const GProjectileGreatSword& o) : GProjectile(o) {
    m_collectedEnemies.reserve(16);
}

void GProjectileGreatSword::OnEnable() {
    GProjectile::OnEnable();
    m_collectedEnemies.clear();
}

void GProjectileGreatSword::OnTriggerEnter(engine::Collider& other) {
    if (!m_isActive) return;
    // A collider that enters again is neither listed twice nor counted twice against the pierce
    // limit.
    if (std::find(m_hitColliders.begin(), m_hitColliders.end(), other.Id()) != m_hitColliders.end()) return;
    GEnemy* enemy = other.CompareTag("Enemy") ? other.GetNode()->GetComponent<GEnemy>() : nullptr;
    if (!enemy) {
        if (m_pierceCount == 0) DestroyProjectile();
        return;
    }
    // Stored before DestroyProjectile can run, so the last enemy caught is in the list when
    // OnDisable reads it.
    if (m_directDamage) m_collectedEnemies.push_back(enemy->HandleAs<GEnemy>());
    m_hitColliders.push_back(other.Id());
    if (m_pierceCount <= 0 || GetCurrentPierceCount() >= m_pierceCount)
        DestroyProjectile();
    else
        CountPierce();
}

void GProjectileGreatSword::OnDisable() {
    GProjectile::OnDisable();
    // Torn down with the scene: the cut is gone and hurts nobody.
    if (!IsDestroyed()) DamageCollected();
    m_collectedEnemies.clear();
}

void GProjectileGreatSword::DamageCollected() {
    const size_t n = m_collectedEnemies.size();
    GamePlay* play = GamePlay::get();
    if (n == 0 || !play || play->IsDestroyed()) return;
    int64_t hit = damage();
    if (n >= 2) {
        const int64_t v = PlayerValues::GetValue(5115);
        const auto t = static_cast<int64_t>(GamePlay::AbilityParam(5115));
        // If v were 120 and t 30, two enemies would take 120 percent each, three 150, and four or
        // more 180. A single enemy takes the plain damage.
        const int64_t percent = n == 2 ? v : n == 3 ? v + t : v + 2 * t;
        hit = hit * percent / 100;
    }
    for (const engine::Handle<GEnemy>& h : m_collectedEnemies) {
        GEnemy* enemy = h.Get();
        // Only enemies still on the field: one hidden or reused from the pool since is left alone.
        if (!enemy || enemy->healthPoint() <= 0 || !enemy->GetNode()->ActiveInHierarchy()) continue;
        HitEnemy(*enemy, hit);
    }
}
