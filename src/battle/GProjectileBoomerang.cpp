/*
 * Moves a shot along one of two paths, out and back or an expanding spiral, in place of the base
 * projectile's motion. Both FireBoomerang overloads end in the one taking a direction, which fills
 * the path fields and then launches through Fire. OnFrame picks up those fields each frame and
 * returns early while the shot is inactive, has no speed, or the game is paused or not ready. The
 * flight ends through DestroyProjectile in either mode, and ResetProjectile clears the path
 * fields.
 */
#include "battle/GProjectileBoomerang.h"

#include <algorithm>
#include <cmath>

#include "battle/GClient.h"
#include "battle/GPlayer.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

void GProjectileBoomerang::FireBoomerang(engine::Vec3 position, engine::Vec3 direction, GObject* attacker,
                                         int64_t damage, int isCritical, float maxDistance) {
    m_startPosition = position;
    m_isReturning = false;
    m_travelledDistance = 0;
    // Zero or less keeps the distance already held. A new distance stays with the object, as
    // ResetProjectile does not restore the old one.
    if (maxDistance > 0) m_maxDistance = maxDistance;
    if (m_boomerangType == BoomerangType::Spiral) {
        m_spiralAngle = 0;
        m_spiralRadius = 0;
        const float sq = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
        // The squared length is tested, so the limit is a length of 0.1: a direction of (0.05, 0,
        // 0) gives 0.0025 and falls back to the x axis.
        m_spiralAxis = sq > 0.01f ? Normalize(direction) : engine::Vec3{1, 0, 0};
        direction = m_spiralAxis;
    }
    Fire(position, direction, attacker, damage, isCritical);
}

void GProjectileBoomerang::FireBoomerang(engine::Vec3 position, GClient* target, GObject* attacker,
                                         int64_t damage, int isCritical) {
    // Without a target the shot keeps the direction it last had.
    const engine::Vec3 d = target ? Normalize(target->GetCenter() - position) : m_direction;
    FireBoomerang(position, d, attacker, damage, isCritical, 3);
}

void GProjectileBoomerang::ResetProjectile() {
    GProjectile::ResetProjectile();
    m_spiralAngle = m_spiralRadius = m_travelledDistance = 0;
    m_startPosition = m_spiralAxis = {};
    m_isReturning = false;
}

void GProjectileBoomerang::OnFrame() {
    if (!m_isActive || m_speed <= 0) return;
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = GetWorld().GetTime().deltaTime;
    engine::Node* node = GetNode();
    if (m_boomerangType == BoomerangType::Spiral) {
        // With the default values the radius takes 30 seconds to reach 15, so a shorter lifetime
        // ends the spiral first.
        m_spiralRadius = std::min(m_spiralRadius + m_spiralRadiusIncrease * dt, m_spiralMaxRadius);
        m_spiralAngle += m_spiralRotationSpeed * dt * 3.14159265358979f / 180;
        // The axis turned a quarter turn in the xy plane: (1, 0, 0) gives (0, 1, 0). At 90 degrees
        // and radius 2 the shot then sits 2 units along side from its start.
        const engine::Vec3 side = Normalize({-m_spiralAxis.y, m_spiralAxis.x, 0});
        const engine::Vec3 p = m_startPosition + m_spiralAxis * (m_spiralRadius * std::cos(m_spiralAngle)) +
                               side * (m_spiralRadius * std::sin(m_spiralAngle));
        // Taken before the node moves; afterwards p and the node's position would coincide and
        // leave no direction.
        m_direction = Normalize(p - node->Position());
        node->SetPosition(p);
        elapsedTime += dt;
        if (elapsedTime >= m_lifetime || m_spiralRadius >= m_spiralMaxRadius)
            DestroyProjectile();
        else
            Face(m_direction);
        return;
    }
    if (m_isReturning) {
        const GPlayer* hero = GPlayer::instance;
        const engine::Vec3 h = hero ? hero->GetNode()->Position() : m_startPosition;
        // Within one step counts as arrived: a step longer than 0.2 would otherwise overshoot a standing
        // hero back and forth for ever.
        const float step = m_speed * dt;
        // At speed 12 and a frame of 0.05 s the step is 0.6 and decides; at speed 1 it is 0.05 and
        // the 0.1 floor decides.
        if (engine::Vec3::Distance(node->Position(), h) < std::max(0.1f, step)) {
            DestroyProjectile();
            return;
        }
        m_direction = Normalize(h - node->Position());
        node->Translate(m_direction * step);
    } else {
        const engine::Vec3 step = m_direction * (m_speed * dt);
        node->Translate(step);
        m_travelledDistance += step.Length();
        if (m_travelledDistance >= m_maxDistance) {
            m_isReturning = true;
            m_direction = Normalize(m_startPosition - node->Position());
            m_hitColliders.clear();
            GamePlay* play = GamePlay::get();
            // Runs once per flight, on the frame that turns the shot. Integer halving makes 7 into
            // 3, and the floor keeps 1 at 1. With no GamePlay the ability counts as not owned.
            if (!(play && play->GetAbilityLv(5131) > 0))
                m_damage.SetValue(std::max(m_damage.GetValue() / 2, 1));
        }
    }
    Face(m_direction);
}
