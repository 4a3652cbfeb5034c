/*
 * Runs a pooled damage zone on clocks advanced in OnFrame. ActivateDamageArea rearms every clock
 * and flag, FirstHit or the repeat clock calls DealDamageToEnemiesInRange, and DestroyDamageArea
 * hides the node at the end. Two guards limit the hits: m_hasDealtDamage blocks a whole pass,
 * while m_hitEnemyIds blocks single enemies across passes.
 */
#include "battle/GDamageArea.h"

#include <algorithm>

#include "battle/GEnemy.h"
#include "core/define/GameDefine.h"
#include "frame/GameBasic.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Physics.h"
#include "platform/engine/World.h"

GDamageArea::GDamageArea() {
    m_cltType = ObjectKind::DamageArea;
}

GDamageArea::GDamageArea(const GDamageArea& o)
    : GObject(o),
      m_damageDelay(o.m_damageDelay),
      m_lifetime(o.m_lifetime),
      m_effectName(o.m_effectName),
      m_soundName(o.m_soundName),
      m_doubleHitDisable(o.m_doubleHitDisable),
      m_repeatHitTime(o.m_repeatHitTime),
      m_autoActivateCollider(o.m_autoActivateCollider) {}

void GDamageArea::OnCreate() {
    GObject::OnCreate();
    // Made once per pooled area (built or copied), so a warm hit pass never grows them.
    m_hitEnemyIds.reserve(64);
    m_overlapResults.reserve(64);
}

void GDamageArea::ActivateDamageArea(engine::Vec3 position, GObject* attacker, int64_t damage,
                                     int fontStyle) {
    GetNode()->SetPosition(position);
    // Kept as a handle, since the attacker may be gone by the time the delayed hit looks it up.
    m_attacker = attacker ? attacker->HandleAs<GObject>() : engine::Handle<GObject>();
    m_damageFontStyle = fontStyle;
    m_repeatHitTimer = 0;
    if (damage > 0) m_damage.SetValue(static_cast<int32_t>(damage));
    elapsedTime = 0;
    m_isActive = true;
    m_hasDealtDamage = false;
    m_hitEnemyIds.clear();
    // With m_autoActivateCollider off no first hit is scheduled, which leaves the repeat clock or
    // a direct call to deal the damage.
    m_waitingFirstHit = m_autoActivateCollider;
    m_firstHitTimer = 0;
}

void GDamageArea::FirstHit() {
    m_waitingFirstHit = false;
    if (!m_effectName.empty())
        if (GameBasic* scene = GameBasic::Instance())
            scene->CreateGame2DEffectOnceObject(m_effectName, GetNode()->Position(), nullptr, 1);
    if (!m_soundName.empty()) GameDefine::Define::get()->PlayWave(m_soundName);
    DealDamageToEnemiesInRange();
}

void GDamageArea::DealDamageToEnemiesInRange() {
    if (m_hasDealtDamage) return;
    engine::Collider* shape = m_collider ? m_collider : GetNode()->GetComponent<engine::Collider>();
    if (!shape) return;
    m_overlapResults.clear();
    engine::Physics& physics = engine::Physics::Of(GetWorld());
    const bool heroSide = GetNode()->LayerName().find("Player") != std::string::npos;
    const uint32_t mask = physics.MaskOf({heroSide ? "Enemy" : "Player"});
    if (auto* circle = dynamic_cast<engine::CircleCollider*>(shape)) {
        // The larger axis scale sets the reach: a radius of 0.5 on a node scaled 2 by 1 searches a
        // radius of 1. Other shapes are searched by the rectangle of their bounds.
        const engine::Vec3 s = circle->GetNode()->LossyScale();
        physics.OverlapCircle(GetNode()->Position().xy(), circle->Radius() * std::max(s.x, s.y), mask,
                              m_overlapResults);
    } else {
        const engine::Bounds b = shape->GetBounds();
        physics.OverlapArea((b.center - b.extents).xy(), (b.center + b.extents).xy(), mask, m_overlapResults);
    }
    GameBasic* scene = GameBasic::Instance();
    for (engine::Collider* c : m_overlapResults) {
        if (!c->CompareTag("Enemy")) continue;
        GEnemy* enemy = c->GetNode()->GetComponent<GEnemy>();
        if (!enemy) continue;
        if (std::find(m_hitEnemyIds.begin(), m_hitEnemyIds.end(), enemy->m_idnr) != m_hitEnemyIds.end())
            continue;
        // Remembered for the rest of the activation, so a repeat pass skips this enemy. With
        // m_doubleHitDisable off the list stays empty and each pass can hit it again.
        if (m_doubleHitDisable) m_hitEnemyIds.push_back(enemy->m_idnr);
        GameDefine::Define::get()->PlayWave("Damage00");
        int64_t hit = m_damage.GetValue();
        const int result = enemy->SetDamage(m_attacker.Get(), hit);
        // A dodge, -1, shows no number and causes no knockback.
        if (result >= 0) {
            if (scene) scene->CreateDamageFont(m_damageFontStyle, hit, enemy->GetNode()->Position(), 1);
            enemy->StartKnockback(knockbackForce(), 0.2f);
        }
        if (callbackOfDamageObject && enemy->healthPoint() > 0) callbackOfDamageObject(*enemy);
    }
    m_hasDealtDamage = true;
}

void GDamageArea::OnFrame() {
    if (!m_isActive) return;
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = GetWorld().GetTime().smoothDeltaTime;
    if (m_lifetime > 0) elapsedTime += dt;
    // Checked ahead of the hits, so the delay must be shorter than the lifetime for the first hit
    // to land. A lifetime of 0 ends the area on its first running frame.
    if (elapsedTime >= m_lifetime) {
        DestroyDamageArea();
        return;
    }
    if (m_waitingFirstHit) {
        m_firstHitTimer += dt;
        if (m_firstHitTimer >= m_damageDelay) FirstHit();
    }
    if (m_repeatHitTime > 0) {
        m_repeatHitTimer += dt;
        if (m_repeatHitTimer >= m_repeatHitTime) {
            m_repeatHitTimer = 0;
            // The flag is cleared after the pass, not before. With a delay of 0.5, a period of 1
            // and a lifetime of 4, passes deal damage at about 0.5, 2 and 3 seconds: the one at 1
            // finds the flag set by the first hit and just clears it.
            DealDamageToEnemiesInRange();
            m_hasDealtDamage = false;
        }
    }
}

void GDamageArea::OnDisable() {
    GObject::OnDisable();
    m_waitingFirstHit = false;
}

void GDamageArea::DestroyDamageArea() {
    m_isActive = false;
    m_waitingFirstHit = false;
    GetNode()->SetActive(false);
}

void GDamageArea::ResetDamageArea() {
    // The callback and the template values stay as they are; after this, an activation with damage
    // 0 needs SetDamage first.
    m_attacker = {};
    m_isActive = false;
    m_hasDealtDamage = false;
    elapsedTime = 0;
    m_damage.SetValue(0);
    m_hitEnemyIds.clear();
    GetNode()->SetPosition({0, 0, 0});
}
