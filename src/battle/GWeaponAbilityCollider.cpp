/*
 * Places and turns one blade on a circle round the hero and damages enemies it touches. Initialize
 * has to come first: UpdateWeaponRotation does nothing without an owner block, and that block's
 * weapon type decides both the speed bonus and how the blade is turned. Contacts go through
 * OnTriggerEnter, which takes its damage from the same block.
 */
#include "battle/GWeaponAbilityCollider.h"

#include <cmath>

#include "battle/GBlock.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

void GWeaponAbilityCollider::Initialize(GBlock* block) {
    m_ownerBlock = block;
    if (!block) return;
    const WeaponInfo* info = block->weaponData();
    // The last decimal digit is the variant, so 32 gives 2. Zero, or no weapon data, leaves the
    // speed unchanged.
    const int v = info ? info->ability % 10 : 0;
    // From 180 the speed becomes 252, or 360 for a dagger whose digit is above 1. The bonus builds
    // on the current speed, so a second call would compound it.
    if (block->m_weaponType == WeaponType::GreatSword && v != 0)
        m_rotationSpeed += m_rotationSpeed * 40 * 0.01f;
    else if (block->m_weaponType == WeaponType::Dagger && v != 0)
        m_rotationSpeed += m_rotationSpeed * (v == 1 ? 40 : 100) * 0.01f;
}

void GWeaponAbilityCollider::UpdateWeaponRotation(float angle, int index, int count) {
    if (!m_ownerBlock || count <= 0) return;
    // Blades are spaced evenly: index 1 of 3 at base angle 30 stands at 150 degrees.
    const float a = (360.0f / count * index + angle) * kPi / 180;
    const float centerY = m_ownerBlock->m_heroCenterY;
    engine::Node* node = GetNode();
    node->SetLocalPosition({std::cos(a) * m_rotationRadius, std::sin(a) * m_rotationRadius + centerY, 0});
    if (m_ownerBlock->m_weaponType == WeaponType::GreatSword) {
        const GPlayer* hero = GPlayer::instance;
        if (!hero || !m_headPosition) return;
        const engine::Vec3 own = node->Position();
        const engine::Vec3 head = GProjectile::Normalize(m_headPosition->Position() - own);
        const engine::Vec3 centre =
            GProjectile::Normalize(hero->GetNode()->Position() + engine::Vec3{0, centerY, 0} - own);
        // Signed angle from the tip's direction to the hero's centre. A tip pointing up (0, 1)
        // with the centre at the right (1, 0) gives -90; adding 180 turns the blade by 90, and the
        // tip points left, away from the hero.
        const float s =
            std::atan2(head.x * centre.y - head.y * centre.x, head.x * centre.x + head.y * centre.y) * 180 /
            kPi;
        engine::Vec3 e = node->LocalEuler();
        // Kept within one turn: a tip already pointing outward gives s = 180 every frame.
        e.z = std::fmod(e.z + s + 180, 360.0f);
        node->SetLocalEuler(e);
    } else if (m_ownerBlock->m_weaponType == WeaponType::Dagger) {
        node->SetLocalEuler({0, 0, a * 180 / kPi});
    }
}

void GWeaponAbilityCollider::OnTriggerEnter(engine::Collider& other) {
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode() || !other.CompareTag("Enemy")) return;
    GEnemy* enemy = other.GetNode()->GetComponent<GEnemy>();
    if (!enemy) return;
    int style = 0;
    int64_t hit = BalanceFormulas::GetAbilityDamage(m_ownerBlock, style);
    GameDefine::Define::get()->PlayWave("Damage00");
    // A negative result means no damage number and no knockback, though the sound has already
    // played.
    if (enemy->SetDamage(this, hit) < 0) return;
    play->CreateDamageFont(style, hit, enemy->GetNode()->Position(), 1);
    enemy->StartKnockback(this, 0.2f);
}

void GWeaponAbilityCollider::OnCloned(const engine::CloneMap& map) {
    GObject::OnCloned(map);
    // The copy constructor takes the pointer as it is, so without the remap a clone would turn by
    // its source's tip.
    map.RemapInPlace(m_headPosition);
}
