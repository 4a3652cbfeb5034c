// The battle attacks of a weapon block: the attack step by weapon kind, the shots, the whip routine, the
// choice of projectile, the changes each kind makes to its shots and the hit effects of the abilities.
#include <cmath>

#include "battle/GBlock.h"
#include "battle/GDamageArea.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileBoomerang.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "frame/GameBasic.h"

namespace {

// False when there is no GamePlay, so ability branches are simply skipped outside the scene.
bool Has(int ability) {
    GamePlay* play = GamePlay::get();
    return play && play->GetAbilityLv(ability) > 0;
}
int Value(int ability) {
    return PlayerValues::GetValue(ability);
}
// 1 + the ability's value in percent.
float Factor(int ability) {
    return 1 + Value(ability) / 100.0f;
}
engine::Vec3 Turn(engine::Vec3 d, float degrees) {
    return engine::Vec3(GameDefine::Define::RotateDirection(d.xy(), degrees));
}
void SetScale(GProjectile& p, engine::Vec3 s) {
    p.GetNode()->SetLocalScale(s);
}

}  // namespace

// The hit method is a template argument, so it takes no room in the capture. The handle is
// resolved at hit time: a shot that outlives its block finds null and the hit effect is skipped.
template <void (GBlock::*Fn)(GProjectile&)>
ProjectileCallback GBlock::HitCallback() {
    // Only the handle is captured, so the callback fits std::function's inline buffer: no allocation per
    // shot.
    return [self = HandleAs<GBlock>()](GProjectile& shot) {
        if (GBlock* b = self.Get()) (b->*Fn)(shot);
    };
}

void GBlock::RestartCooldown() {
    m_lastFireTime = GetWorld().GetTime().time;
}

// Every gate returns without touching the timer, so a block that is ready but has no target tries
// again on the next frame. m_lastFireTime starts far in the past, which lets the first attack go
// out at once.
void GBlock::AttackStep() {
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode()) return;
    GPlayer* hero = GPlayer::instance;
    if (!hero || hero->healthPoint() <= 0) return;
    if (GetWorld().GetTime().time - m_lastFireTime < m_attackCooldown) return;
    // The whip takes its own jittered start, once per attack.
    if (m_weaponType == WeaponType::Whip) {
        StartWhip();
        RestartCooldown();
        return;
    }
    // The jitter is rolled once here, so all shots of one volley leave from the same point.
    const engine::Vec3 s = GetProjectileSpawnPoint(true);
    switch (m_weaponType) {
        case WeaponType::Axe: {
            GObject* target = play->FindNearestEnemyInRange(this, m_attackRange);
            if (!target) return;
            FireChainShot(target, s);
            RestartCooldown();
            return;
        }
        // Scythe and Shuriken need no target: they fire in fixed directions and restart the
        // interval even when no projectile could be made.
        case WeaponType::Scythe: {
            GProjectile* up = FireShot({0, 1, 0}, s, 1);
            GProjectile* down = FireShot({0, -1, 0}, s, 1);
            RestartCooldown();
            if (up) ChangeByKind(*up);
            if (down) ChangeByKind(*down);
            return;
        }
        case WeaponType::Shuriken:
            for (float angle : {45.0f, 135.0f, 225.0f, 315.0f})
                if (GProjectile* p =
                        FireShot(engine::Vec3(GameDefine::Define::AngleToDirection(angle)), s, 1))
                    ChangeByKind(*p);
            RestartCooldown();
            return;
        default:
            break;
    }
    GObject* target = play->FindNearestEnemyInRange(this, m_attackRange);
    if (!target) return;
    // The direction is measured from the block's own position, not from the jittered start, so the
    // jitter shifts the shot's path without turning it.
    const engine::Vec3 d = GProjectile::Normalize(target->GetNode()->Position() - GetNode()->Position());
    GProjectile* shot = FireShot(d, s, 1);
    if (!shot) return;
    // Marks a first-generation shot. OnDaggerHit splits only shots numbered 0, and a pooled
    // projectile may still carry the 1 of an earlier split.
    shot->m_idnr = 0;
    RestartCooldown();
    ChangeByKind(*shot);
    // The value is a percent chance: 30 gives the two extra spears on roughly three attacks in
    // ten. They leave from the same start, turned 30 degrees to either side of the main shot.
    if (m_weaponType == WeaponType::Spear && Has(5123) &&
        engine::Random::Gameplay().Range(0, 100) < Value(5123)) {
        const engine::Vec3 first = shot->direction();
        for (float turn : {30.0f, -30.0f})
            if (GProjectile* p = FireShot(Turn(first, turn), s, 1)) ChangeByKind(*p);
    }
}

// Callers set critical to 0 beforehand, because ProjectileName writes it only for the Staff. The
// result then goes into both the damage calculation and the shot.
GProjectile* GBlock::TakeShot(engine::Vec3 s, int& critical) const {
    const std::string& name = ProjectileName(critical);
    if (name.empty()) return nullptr;
    GameBasic* scene = GameBasic::Instance();
    engine::Node* node = scene ? scene->CreateObjectOfPool(name, s, nullptr) : nullptr;
    return node ? node->GetComponent<GProjectile>() : nullptr;
}

GProjectile* GBlock::FireShot(engine::Vec3 d, engine::Vec3 s, float f) {
    int critical = 0;
    GProjectile* p = TakeShot(s, critical);
    if (!p) return nullptr;
    int64_t damage = PlayerValues::GetBlockDamage(this, critical);
    // The scaled damage is cut to a whole number: 251 at factor 0.5 gives 125. A factor of 1 skips
    // the conversion and keeps the integer exact.
    if (f != 1) damage = static_cast<int64_t>(static_cast<double>(damage) * f);
    p->SetKnockbackForce(knockbackForce());
    if (m_weaponType == WeaponType::Boomerang) {
        // The base flight distance is 3, and 5131 lengthens it by its percentage: a value of 50
        // gives 4.5.
        const float distance = Has(5131) ? 3 * (1 + Value(5131) / 100.0f) : 3;
        if (auto* boomerang = dynamic_cast<GProjectileBoomerang*>(p))
            boomerang->FireBoomerang(s, d, this, damage, critical, distance);
        else
            p->Fire(s, d, this, damage, critical);
    } else {
        p->Fire(s, d, this, damage, critical);
    }
    // Kept after scaling; OnAxeHit and OnSwordHit work out their percentages from this figure.
    m_lastShotDamage = damage;
    return p;
}

// Fires one projectile at a list of targets, the nearest enemy first, with at most 3 in total when
// 5119 adds neighbours. The list is a reused member, so it must be cleared for each attack. Unlike
// FireShot, this applies ChangeByKind itself, so the caller must not do so again.
GProjectile* GBlock::FireChainShot(GObject* target, engine::Vec3 s) {
    m_targets.clear();
    m_targets.push_back(target);
    GamePlay* play = GamePlay::get();
    if (m_weaponType == WeaponType::Axe && Has(5119) && play)
        play->FindNearEnemyInRange(m_targets, target, 2.5f, 3);
    if (m_targets.size() > 3) m_targets.resize(3);
    int critical = 0;
    GProjectile* p = TakeShot(s, critical);
    if (!p) return nullptr;
    const int64_t damage = PlayerValues::GetBlockDamage(this, critical);
    p->SetKnockbackForce(knockbackForce());
    p->Fire(s, m_targets, this, damage, critical);
    ChangeByKind(*p);
    m_lastShotDamage = damage;
    return p;
}

// Fires the first lash now and queues the rest: the lash back at 0.15 seconds and, with 5135, a
// third at 0.35. Start point and side are stored, so later lashes ignore any movement or turn of
// the hero in between. Without a hero the first lash goes right.
void GBlock::StartWhip() {
    WhipAttack w;
    w.start = GetProjectileSpawnPoint(true);
    GPlayer* hero = GPlayer::instance;
    w.first = hero && hero->isLeftDirection() ? engine::Vec3{-1, 0, 0} : engine::Vec3{1, 0, 0};
    if (GProjectile* p = FireShot(w.first, w.start, 1)) ChangeByKind(*p);
    w.stage = 1;
    w.nextAt = GetWorld().GetTime().time + 0.15;
    // A free entry, else the one nearest its end gives way (only with an interval far below the lashes').
    WhipAttack* slot = &m_whips[0];
    for (WhipAttack& e : m_whips) {
        if (e.stage == 0) {
            slot = &e;
            break;
        }
        if (e.nextAt < slot->nextAt) slot = &e;
    }
    *slot = w;
}

void GBlock::StepWhip() {
    const double now = GetWorld().GetTime().time;
    for (WhipAttack& w : m_whips) {
        if (w.stage == 0 || now < w.nextAt) continue;
        if (w.stage == 1) {
            if (GProjectile* p = FireShot(-w.first, w.start, 1)) ChangeByKind(*p);
            if (Has(5135)) {
                w.stage = 2;
                // Counts from the planned time rather than from now, so a late frame does not push
                // the third lash back. The entry stays in use until that lash has been tried.
                w.nextAt += 0.2;
                continue;
            }
        } else if (GProjectile* p = FireShot(w.first, w.start, 1)) {
            ChangeByKind(*p);
        }
        // The entry is freed even when no projectile could be made; a failed lash is not retried.
        w.stage = 0;
    }
}

// Returns a reference, which is why the fixed names are static. For the Staff this is also the
// critical roll: with 5107 at 20, about one shot in five becomes the fireball and is marked
// critical.
const std::string& GBlock::ProjectileName(int& critical) const {
    static const std::string kNone, kFireball = "ShotFireball02", kArrow = "ShotArrow02",
                                    kCut = "ShotBloadeCut02", kSword = "ShotSword02";
    if (!GamePlay::get()) return kNone;
    switch (m_weaponType) {
        case WeaponType::Staff:
            if (engine::Random::Gameplay().Range(0, 100) < Value(5107)) {
                critical = 1;
                return kFireball;
            }
            critical = 0;
            return m_projectileName;
        case WeaponType::Bow:
            return Has(5111) ? kArrow : m_projectileName;
        case WeaponType::GreatSword:
            return Has(5115) ? kCut : m_projectileName;
        case WeaponType::Sword:
            return Has(5139) ? kSword : m_projectileName;
        default:
            return m_projectileName;
    }
}

// Applies the abilities of the weapon kind to a shot that has already been fired. That order
// matters for the Shuriken, which doubles the damage the shot carries by then. Size abilities are
// percentages: a value of 30 scales by 1.3, on x alone for Spear and Whip.
void GBlock::ChangeByKind(GProjectile& p) {
    switch (m_weaponType) {
        case WeaponType::Dagger:
            p.RegistCallbackOfHitEvent(HitCallback<&GBlock::OnDaggerHit>());
            break;
        case WeaponType::Staff:
            p.RegistCallbackOfHitEvent(HitCallback<&GBlock::OnStaffHit>());
            break;
        case WeaponType::Bow:
            p.RegistCallbackOfHitEvent(HitCallback<&GBlock::OnBowHit>());
            if (Has(5111)) {
                p.SetPierceDamageRate(Value(5111) / 100.0f);
                SetKnockbackForce(0);
            }
            break;
        case WeaponType::GreatSword:
            if (Has(5114)) SetScale(p, {Factor(5114), Factor(5114), 0});
            break;
        case WeaponType::Axe:
            if (Value(5118) > 0) p.SetDebuff(DebuffType::Stun, Value(5118));
            p.RegistCallbackOfHitEvent(HitCallback<&GBlock::OnAxeHit>());
            break;
        case WeaponType::Spear:
            if (Has(5122)) SetScale(p, {Factor(5122), 1, 0});
            break;
        case WeaponType::Scythe:
            if (Has(5126)) SetScale(p, {Factor(5126), Factor(5126), 0});
            if (Value(5127) > 0) p.SetDebuff(DebuffType::Death, Value(5127));
            break;
        case WeaponType::Boomerang:
            if (Has(5130)) SetScale(p, {Factor(5130), Factor(5130), 0});
            break;
        case WeaponType::Whip:
            if (Has(5134)) SetScale(p, {Factor(5134), 1, 0});
            break;
        case WeaponType::Sword:
            if (Has(5138)) SetScale(p, {Factor(5138), Factor(5138), 0});
            if (Has(5139)) p.RegistCallbackOfHitEvent(HitCallback<&GBlock::OnSwordHit>());
            break;
        case WeaponType::Shuriken:
            if (Has(5142)) {
                if (engine::Random::Gameplay().Range(0, 100) < Value(5142)) {
                    SetScale(p, {1.6f, 1.6f, 0});
                    p.SetDamage(p.damage() * 2);
                } else {
                    // A pooled shuriken may still have the 1.6 scale of an earlier lucky roll, so
                    // a failed roll has to set the normal size again.
                    SetScale(p, {1, 1, 1});
                }
            }
            if (Has(5143)) p.SetPierceInfo(1, Value(5143) / 100.0f);
            break;
        case WeaponType::None:
            break;
    }
}

// Takes a damage area from the scene pool and activates it with this block as its owner and with
// the block's knockback. Without a scene, a node or a GDamageArea on it, the hit simply has no
// explosion.
void GBlock::ActivateExplosion(std::string_view name, engine::Vec3 at, int64_t damage, int critical,
                               float scale, float angle) {
    GameBasic* scene = GameBasic::Instance();
    engine::Node* node = scene ? scene->CreateObjectOfPool(name, at, nullptr) : nullptr;
    GDamageArea* area = node ? node->GetComponent<GDamageArea>() : nullptr;
    if (!area) return;
    if (scale != 1) node->SetLocalScale({scale, scale, 0});
    if (angle != 0) node->SetEulerAngles({0, 0, angle});
    area->SetKnockbackForce(knockbackForce());
    area->ActivateDamageArea(at, this, damage, critical);
}

// Rolls two independent effects, each with its chance from AbilityParam and its damage percentage
// from Value. For 5102, a value of 40 fires two splits at 0.4 of a newly calculated block damage,
// turned 20 degrees to either side (340 is -20) and starting ahead of the hit point.
void GBlock::OnDaggerHit(GProjectile& p) {
    const engine::Vec3 at = p.GetNode()->Position();
    if (Has(5102) && p.m_idnr == 0 &&
        engine::Random::Gameplay().Range(0.0f, 100.0f) < GamePlay::AbilityParam(5102)) {
        const engine::Vec3 start = at + p.direction();
        const float f = Value(5102) / 100.0f;
        for (float turn : {20.0f, 340.0f}) {
            if (GProjectile* split = FireShot(Turn(p.direction(), turn), start, f)) {
                // The 1 stops a split from splitting again. The callback is still registered, so
                // splits can set off the 5103 explosion.
                split->m_idnr = 1;
                split->RegistCallbackOfHitEvent(HitCallback<&GBlock::OnDaggerHit>());
            }
        }
    }
    if (Has(5103) && engine::Random::Gameplay().Range(0.0f, 100.0f) < GamePlay::AbilityParam(5103)) {
        const int64_t damage = static_cast<int64_t>(Value(5103) / 100.0 * p.damage());
        ActivateExplosion("EffExploAbility01", at, damage, 0, 1, 0);
    }
}

// Every staff hit explodes, with or without an ability; 5106 only enlarges the area. The fireball
// is recognised by finding its name within the node's name, so extra text around it does no harm,
// and its explosion counts as critical.
void GBlock::OnStaffHit(GProjectile& p) {
    const float e = Has(5106) ? Factor(5106) : 1;
    const bool fireball = p.GetNode()->Name().find("ShotFireball02") != std::string::npos;
    ActivateExplosion("EffExploAbility01", p.GetNode()->Position(), p.damage(), fireball ? 1 : 0, e, 0);
}

void GBlock::OnBowHit(GProjectile& p) {
    if (!Has(5110)) return;
    const engine::Vec3 d = p.direction();
    // The halving is integer division: a value of 25 becomes 12, so a shot of 50 damage gives 600
    // / 100 = 6. Small results are raised to 1.
    const int64_t damage = std::max<int64_t>(1, (Value(5110) / 2) * int64_t{p.damage()} / 100);
    ActivateExplosion("Prefabs/04 Ability/5110", p.GetNode()->Position(), damage, p.isCritical(), 1,
                      std::atan2(d.y, d.x) * engine::kRad2Deg);
}

void GBlock::OnAxeHit(GProjectile& p) {
    if (!Has(5119)) return;
    // Percentages of the block's last shot damage, not of the projectile's current damage, so the
    // reductions do not compound: with 200, index 0 sets 66 and later indexes set 34. The stun
    // chance is halved as well, 20 becoming 10.
    const int64_t share = p.chainTargetIndex() == 0 ? 33 : 17;
    p.SetDamage(static_cast<int32_t>(std::max<int64_t>(1, m_lastShotDamage * share / 100)));
    if (Has(5118)) p.SetDebuff(DebuffType::Stun, Value(5118) * 0.5);
}

void GBlock::OnSwordHit(GProjectile& p) {
    if (!Has(5139)) return;
    // The bonus percentage grows with the pierce count up to the ability's parameter. With a value
    // of 10 and a cap of 50, count 1 gives 20, while count 5 would give 60 and is held at 50. At
    // 20 percent and a last shot of 200, the projectile gains 40 damage.
    int64_t bonus = int64_t{p.GetCurrentPierceCount() + 1} * Value(5139);
    bonus = std::min<int64_t>(bonus, static_cast<int64_t>(GamePlay::AbilityParam(5139)));
    if (bonus > 0) p.SetDamage(static_cast<int32_t>(p.damage() + bonus * m_lastShotDamage / 100));
}
