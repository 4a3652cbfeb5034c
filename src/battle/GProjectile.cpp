/*
 * Carries a shot from firing to its end. The Fire forms all pass through ResetFlight, which clears
 * the last flight's state, and then set a direction. After that OnFrame moves the shot and runs
 * its clocks, while OnTriggerEnter deals damage and lets AfterContact choose between a chain stop,
 * piercing on and ending. DestroyProjectile is the common end for lifetime, contacts and shields.
 * The m_isActive flag ties these together: once it is false, frames and contacts are ignored until
 * the next Fire.
 */
#include "battle/GProjectile.h"

#include <algorithm>
#include <cmath>

#include "battle/GDamageArea.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "core/define/GameDefine.h"
#include "frame/GameBasic.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

GProjectile::GProjectile() {
    m_cltType = ObjectKind::Projectile;
}

// Copies the template data only; flight state, callbacks and handles start from their defaults in
// the new object. A template field added to the class must be added here too, or copies will carry
// its default.
GProjectile::GProjectile(const GProjectile& o)
    : GObject(o),
      m_projectileType(o.m_projectileType),
      m_speed(o.m_speed),
      m_speedOfRandom(o.m_speedOfRandom),
      m_lifetime(o.m_lifetime),
      m_hitEffectName(o.m_hitEffectName),
      m_hitSound(o.m_hitSound),
      m_fireSound(o.m_fireSound),
      m_directDamage(o.m_directDamage),
      m_rotateToDirection(o.m_rotateToDirection),
      m_explosionDamageAreaName(o.m_explosionDamageAreaName),
      m_explosionDelay(o.m_explosionDelay),
      m_explosionProbOfHit(o.m_explosionProbOfHit),
      m_pierceCount(o.m_pierceCount),
      m_pierceDamageRate(o.m_pierceDamageRate),
      m_trackingTimeLimit(o.m_trackingTimeLimit) {}

void GProjectile::OnCreate() {
    GObject::OnCreate();
    // Room for a whole flight, made once per pooled object (built or copied), so a warm hit never grows
    // these.
    m_chainTargets.reserve(8);
    m_hitColliders.reserve(128);
}

engine::Vec3 GProjectile::Normalize(engine::Vec3 v) {
    const float l = v.Length();
    // The cut-off avoids dividing by zero. A shot aimed at its own position therefore gets a zero
    // direction and stays in place.
    return l > 0.00001f ? v / l : engine::Vec3{};
}

GObject* GProjectile::attackerObject() const {
    return m_attacker.Get();
}

float GProjectile::FrameDt() const {
    return GetWorld().GetTime().smoothDeltaTime;
}

void GProjectile::Face(engine::Vec3 d) {
    // A direction of almost no length has no angle, so the current rotation is kept. Otherwise (1,
    // 0) gives 0 degrees and (0, 1) gives 90.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
    GetNode()->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg});
}

// Slow-down, debuff and chain settings made before firing are lost here, so set them after Fire.
// Pierce count and rate, explosion settings, speed and lifetime are left alone; the callbacks are
// cleared in OnEnable instead.
void GProjectile::ResetFlight(engine::Vec3 position, GObject* attacker, int64_t damage, int isCritical) {
    GetNode()->SetPosition(position);
    m_attacker = attacker ? attacker->HandleAs<GObject>() : engine::Handle<GObject>();
    m_moveSlowDown = 0;
    m_chainHitCount = 0;
    m_chainTargets.clear();
    m_chainHopTimer = 0;
    m_debuffType = DebuffType::None;
    m_debuffValue = 0;
    m_currentPierceCount = 0;
    m_chainTargetIndex = 0;
    m_currentChainHitCount = 0;
    m_isWaitingChainHop = false;
    m_hitColliders.clear();
    m_trackingTarget = {};
    m_isTracking = false;
    m_trackingElapsed = 0;
    m_damage.SetValue(static_cast<int32_t>(damage));
    m_isCritical = isCritical;
    m_isActive = true;
    elapsedTime = 0;
}

// The only form that plays the fire sound and respects m_rotateToDirection; the others turn the
// node to its direction regardless.
void GProjectile::Fire(engine::Vec3 position, engine::Vec3 direction, GObject* attacker, int64_t damage,
                       int isCritical) {
    ResetFlight(position, attacker, damage, isCritical);
    m_direction = Normalize(direction);
    if (m_rotateToDirection) Face(m_direction);
    if (!m_fireSound.empty()) GameDefine::Define::get()->PlayWave(m_fireSound);
}

void GProjectile::FireTracking(engine::Vec3 position, engine::Vec3 direction, GObject* target,
                               GObject* attacker, int64_t damage, int isCritical) {
    ResetFlight(position, attacker, damage, isCritical);
    m_trackingTarget = target ? target->HandleAs<GObject>() : engine::Handle<GObject>();
    m_isTracking = m_projectileType == ProjectileType::Tracking && target;
    // Measured after ResetFlight has placed the node at the firing position. TrackingStep compares
    // later target directions with this one.
    if (target) m_trackingStartDirection = Normalize(target->GetPosition() - GetNode()->Position());
    m_direction = Normalize(direction);
    Face(m_direction);
}

void GProjectile::Fire(engine::Vec3 position, GObject* target, GObject* attacker, int64_t damage,
                       int isCritical) {
    if (m_projectileType == ProjectileType::Tracking && target) {
        FireTracking(position, Normalize(target->GetPosition() - position), target, attacker, damage,
                     isCritical);
        return;
    }
    // The list is shared by all projectiles, which works because the call below copies its entries
    // into m_chainTargets before returning.
    sharedTargetList.clear();
    sharedTargetList.push_back(target);
    Fire(position, sharedTargetList, attacker, damage, isCritical);
}

void GProjectile::Fire(engine::Vec3 position, const std::vector<GObject*>& targets, GObject* attacker,
                       int64_t damage, int isCritical) {
    ResetFlight(position, attacker, damage, isCritical);
    // The first target is reached by the shot itself, so three targets mean two hops. An empty
    // list gives -1, which AfterContact treats as no chain.
    m_chainHitCount = static_cast<int>(targets.size()) - 1;
    for (GObject* t : targets)
        m_chainTargets.push_back(t ? t->HandleAs<GObject>() : engine::Handle<GObject>());
    // With no first target the direction is not set and keeps its former value.
    if (!targets.empty() && targets.front()) {
        m_direction = Normalize(targets.front()->GetPosition() - GetNode()->Position());
        Face(m_direction);
    }
}

void GProjectile::SetMoveSlowDown(float rate) {
    // The rate is the share of speed taken away: 0.3 on speed 10 leaves 7, and 1 stops the shot.
    m_moveSlowDown = std::clamp(rate, 0.0f, 1.0f);
}

void GProjectile::SetExplosionDamageInfo(std::string name, float delay, float probOfHit) {
    m_explosionDamageAreaName = std::move(name);
    m_explosionDelay = delay;
    m_explosionProbOfHit = probOfHit;
}

void GProjectile::SetChainHitInfo(int count, float range, float delay) {
    m_chainHitCount = count;
    m_chainHitRange = range;
    m_chainHitDelay = delay;
}

void GProjectile::RegistCallbackOfRepeatLife(ProjectileCallback cb, float seconds) {
    callbackOfRepeatLifeTime = std::move(cb);
    m_repeatLifeTimer = 0;
    m_repeatLifeInterval = seconds;
}

// Clears the callbacks so a reused object does not call its former user's code; register new ones
// after activation. A random speed drawn here also replaces one set earlier.
void GProjectile::OnEnable() {
    GObject::OnEnable();
    callbackOfFinishLifeTime = nullptr;
    callbackOfRepeatLifeTime = nullptr;
    callbackOfHitEvent = nullptr;
    if (m_speedOfRandom.y > 0)
        m_speed = engine::Random::Gameplay().Range(m_speedOfRandom.x, m_speedOfRandom.y);
}

void GProjectile::OnFrame() {
    if (!m_isActive) return;
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = FrameDt();
    if (m_isWaitingChainHop) {
        m_chainHopTimer += dt;
        if (m_chainHopTimer >= m_chainHitDelay) ChainHop();
    } else {
        if (m_projectileType == ProjectileType::Tracking && m_isTracking && m_trackingTarget.Get())
            TrackingStep(dt);
        if (m_speed > 0) GetNode()->Translate(m_direction * (m_speed * (1 - m_moveSlowDown) * dt));
        if (m_rotateToDirection) Face(m_direction);
    }
    // Also runs during a chain stop, so waiting uses up lifetime. ChainHop may have ended the shot
    // just before, which StepLifetime checks first.
    StepLifetime(dt);
}

void GProjectile::StepLifetime(float dt) {
    if (!m_isActive) return;
    elapsedTime += dt;
    if (elapsedTime >= m_lifetime) {
        // The finish callback runs while the shot is still active, before any explosion and before
        // the node is hidden.
        if (callbackOfFinishLifeTime) callbackOfFinishLifeTime(*this);
        DestroyProjectile();
        return;
    }
    if (m_repeatLifeInterval > 0) {
        m_repeatLifeTimer += dt;
        if (m_repeatLifeTimer >= m_repeatLifeInterval) {
            // Restarting at 0 allows at most one repeat call per frame, even when a long frame
            // covers several intervals.
            m_repeatLifeTimer = 0;
            if (callbackOfRepeatLifeTime) callbackOfRepeatLifeTime(*this);
        }
    }
}

void GProjectile::TrackingStep(float dt) {
    GObject* target = m_trackingTarget.Get();
    if (!target) {
        m_isTracking = false;
        return;
    }
    // When the target is hidden or the time limit is reached, homing ends and the shot flies
    // straight on in its last direction.
    bool stop = !target->GetNode()->ActiveInHierarchy();
    if (!stop && m_trackingTimeLimit > 0) {
        m_trackingElapsed += dt;
        stop = m_trackingElapsed >= m_trackingTimeLimit;
    }
    if (stop) {
        m_isTracking = false;
        m_trackingTarget = {};
        return;
    }
    const engine::Vec3 d = Normalize(target->GetPosition() - GetNode()->Position());
    const float dot = d.x * m_trackingStartDirection.x + d.y * m_trackingStartDirection.y +
                      d.z * m_trackingStartDirection.z;
    // Turns only toward targets in the half-space ahead of the starting direction. With a start of
    // (1, 0, 0), a target direction of (0.6, 0.8, 0) is followed, while (-0.6, 0.8, 0) gives -0.6
    // and the old direction stays, so the shot does not turn back.
    if (dot >= 0) m_direction = d;
}

// Only the current entry of the chain list counts. Another enemy touched on the way does not set
// off a hop.
bool GProjectile::IsChainTarget(const GObject* target) const {
    return m_chainTargetIndex < static_cast<int>(m_chainTargets.size()) &&
           m_chainTargets[static_cast<size_t>(m_chainTargetIndex)].Get() == target;
}

int64_t GProjectile::CurrentHitDamage() const {
    if (m_currentPierceCount <= 0) return m_damage.GetValue();
    // The rate is applied once, not once more per target, and the fraction is cut off: 25 at rate
    // 0.5 gives 12.
    return static_cast<int64_t>(m_pierceDamageRate * static_cast<float>(m_damage.GetValue()));
}

int64_t GProjectile::StrikeDamage() {
    const int64_t hit = CurrentHitDamage();
    if (!m_explosionDamageAreaName.empty() &&
        engine::Random::Gameplay().Range(0.0f, 100.0f) < m_explosionProbOfHit) {
        // Explode reads its damage from m_damage, so the hit's value is stored there first. A
        // probability of 30 sets off the explosion on draws below 30; 0 or less does not, and
        // DestroyProjectile explodes at the end instead.
        m_damage.SetValue(static_cast<int32_t>(hit));
        Explode();
    }
    return hit;
}

void GProjectile::OnTriggerEnter(engine::Collider& other) {
    if (!m_isActive || m_isWaitingChainHop) return;
    // A collider that leaves the trigger and enters again is not hit twice in the same flight.
    if (std::find(m_hitColliders.begin(), m_hitColliders.end(), other.Id()) != m_hitColliders.end()) return;
    GameBasic* scene = GameBasic::Instance();
    engine::Node* otherNode = other.GetNode();
    if (other.CompareTag("Enemy")) {
        if (GEnemy* enemy = otherNode->GetComponent<GEnemy>()) {
            const bool chain = IsChainTarget(enemy);
            if (m_directDamage) {
                int64_t hit = StrikeDamage();
                HitEnemy(*enemy, hit);
            }
            // Reached without direct damage too, so such a contact still uses up chain hops or
            // pierces.
            AfterContact(other, chain);
            return;
        }
    } else if (other.CompareTag("Player")) {
        if (GPlayer* hero = otherNode->GetComponent<GPlayer>()) {
            const bool chain = IsChainTarget(hero);
            if (m_directDamage) {
                int64_t hit = StrikeDamage();
                GameDefine::Define::get()->PlayWave("HeroDamage");
                const int result = hero->SetDamage(m_attacker.Get(), hit);
                if (result >= 0) {
                    const engine::Vec3 at = hero->damageTextPosition();
                    if (scene) {
                        scene->CreateDamageFont(2, hit, at, 1);
                        if (!m_hitEffectName.empty())
                            scene->CreateGame2DEffectOnceObject(m_hitEffectName, at, nullptr, 1);
                    }
                    if (!m_hitSound.empty()) GameDefine::Define::get()->PlayWave(m_hitSound);
                }
            }
            AfterContact(other, chain);
            return;
        }
    } else if (other.CompareTag("Shield")) {
        // A shield ends the shot whatever pierces or hops remain.
        DestroyProjectile();
        return;
    }
    // Other colliders stop a shot that cannot pierce; a piercing one passes through them without
    // using up a pierce.
    if (m_pierceCount == 0 && m_isActive) DestroyProjectile();
}

void GProjectile::HitEnemy(GEnemy& enemy, int64_t hit) {
    GameDefine::Define::get()->PlayWave("Damage00");
    GObject* attacker = m_attacker.Get();
    if (enemy.SetDamage(attacker, hit) < 0) return;
    const engine::Vec3 at = enemy.GetNode()->Position();
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->CreateDamageFont(m_isCritical, hit, at, 1);
        if (!m_hitEffectName.empty()) scene->CreateGame2DEffectOnceObject(m_hitEffectName, at, nullptr, 1);
    }
    if (!m_hitSound.empty()) GameDefine::Define::get()->PlayWave(m_hitSound);
    enemy.StartKnockback(attacker, 0.2f);
    enemy.SetDebuffState(m_debuffType, m_debuffValue);
}

void GProjectile::AfterContact(engine::Collider& other, bool isChainTarget) {
    // Called before the pierce count goes up, so the callback sees the number of pierces before
    // this contact. It may also end the shot, hence the check of m_isActive below.
    if (callbackOfHitEvent) callbackOfHitEvent(*this);
    m_hitColliders.push_back(other.Id());
    if (!m_isActive) return;
    // The chain comes before piercing: a contact that leads to a hop leaves the pierce count
    // alone, so it does not bring in the pierce rate.
    if (isChainTarget && m_chainHitCount > 0 && m_currentChainHitCount < m_chainHitCount) {
        m_chainHopTimer = 0;
        m_isWaitingChainHop = true;
        return;
    }
    // A pierce count of 2 lets the shot strike three targets: the first two contacts raise the
    // counter and the third ends it.
    if (m_pierceCount <= 0 || m_currentPierceCount >= m_pierceCount)
        DestroyProjectile();
    else
        ++m_currentPierceCount;
}

void GProjectile::ChainHop() {
    m_isWaitingChainHop = false;
    m_chainHopTimer = 0;
    if (m_chainTargetIndex + 1 < static_cast<int>(m_chainTargets.size()) &&
        m_currentChainHitCount < m_chainHitCount) {
        ++m_chainTargetIndex;
        ++m_currentChainHitCount;
        // If the next target is gone, the hop is still counted and the shot flies on in its old
        // direction.
        if (GObject* next = m_chainTargets[static_cast<size_t>(m_chainTargetIndex)].Get()) {
            m_direction = Normalize(next->GetPosition() - GetNode()->Position());
            if (m_rotateToDirection) Face(m_direction);
        }
        return;
    }
    // With no hops left, a piercing shot goes on flying and another one ends here.
    if (m_pierceCount < 1) DestroyProjectile();
}

void GProjectile::Explode() {
    GameBasic* scene = GameBasic::Instance();
    if (!scene) return;
    const engine::Vec3 at = GetNode()->Position();
    engine::Node* node = scene->CreateObjectOfPool(m_explosionDamageAreaName, at, nullptr);
    if (!node) return;
    GDamageArea* area = node->GetComponent<GDamageArea>();
    if (!area) return;
    area->m_damageDelay = m_explosionDelay;
    area->SetDamage(m_damage.GetValue());
    area->ActivateDamageArea(at, m_attacker.Get(), m_damage.GetValue(), 0);
}

void GProjectile::DestroyProjectile() {
    // Ended already: a second end (a shield right after the last pierce) must not explode again.
    if (!m_isActive) {
        GetNode()->SetActive(false);
        return;
    }
    m_isActive = false;
    // Explodes at the end only when no hit probability is set, so each shot uses one of the two
    // ways. With a probability of 30 the end of the flight sets off nothing.
    if (m_explosionProbOfHit <= 0 && !m_explosionDamageAreaName.empty()) Explode();
    GetNode()->SetActive(false);
}

// Puts the shot to rest without exploding or hiding the node, unlike DestroyProjectile. The
// direction (1, 0, 0) matches the zero rotation set below.
void GProjectile::ResetProjectile() {
    m_isActive = false;
    elapsedTime = 0;
    m_trackingElapsed = 0;
    m_attacker = {};
    m_direction = {1, 0, 0};
    m_damage.SetValue(0);
    m_chainTargets.clear();
    m_chainTargetIndex = 0;
    m_currentChainHitCount = 0;
    m_chainHitCount = 0;
    m_isWaitingChainHop = false;
    m_chainHopTimer = 0;
    m_currentPierceCount = 0;
    m_hitColliders.clear();
    m_trackingTarget = {};
    m_isTracking = false;
    GetNode()->SetPosition({0, 0, 0});
    GetNode()->SetEulerAngles({0, 0, 0});
}
