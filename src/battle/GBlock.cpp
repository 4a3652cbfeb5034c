/*
 * Runs a weapon block's life cycle: it is cloned from a template, then Initialize makes it either
 * a draggable board item or a hero weapon that takes an attack step each frame. Cloning copies the
 * template fields and remaps their pointers to the new nodes, while rank, timers and catalog data
 * start fresh. Initialize relies on OnCreate having found the body sprite it toggles. Merging sets
 * rank, tint and symbol together, and frame steps reach the attack code only in battle mode.
 */
#include "battle/GBlock.h"

#include "battle/GamePlay.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/UIPanelBasic.h"

// A new template field must be added to this list, or clones get its default. The copied pointers
// still aim at the source's nodes until OnCloned runs.
GBlock::GBlock(const GBlock& o)
    : GObject(o),
      WeaponBlockStats(o),
      m_tiles(o.m_tiles),
      m_colliderOfBattle(o.m_colliderOfBattle),
      m_weaponType(o.m_weaponType),
      m_headPositon(o.m_headPositon),
      m_projectileSpawnPoint(o.m_projectileSpawnPoint),
      m_heroCenterY(o.m_heroCenterY),
      m_projectileName(o.m_projectileName),
      m_maskRenderer(o.m_maskRenderer),
      m_maxLvSymbol(o.m_maxLvSymbol) {}

void GBlock::OnCloned(const engine::CloneMap& map) {
    GObject::OnCloned(map);
    RemapComponent(map, m_colliderOfBattle);
    RemapComponent(map, m_maskRenderer);
    RemapComponent(map, m_maxLvSymbol);
    map.RemapInPlace(m_headPositon);
    map.RemapInPlace(m_projectileSpawnPoint);
}

void GBlock::OnCreate() {
    GObject::OnCreate();
    m_targets.reserve(4);
    m_bodyRenderer = GetNode()->GetComponent<widgets::SpriteRenderer>();
    if (m_maskRenderer) m_maskRenderer->SetEnabled(false);
    if (m_maxLvSymbol) m_maxLvSymbol->GetNode()->SetActive(true);
}

void GBlock::OnStart() {
    GObject::OnStart();
    m_idnr = s_nextIdnr++;
}

void GBlock::Initialize(bool battleMode) {
    m_battleMode = battleMode;
    if (battleMode) {
        if (m_colliderOfBattle) m_colliderOfBattle->SetEnabled(true);
        if (m_collider) m_collider->SetEnabled(false);
        if (m_maskRenderer) m_maskRenderer->SetEnabled(false);
        UpdateWeaponStatus();
        if (m_bodyRenderer) m_bodyRenderer->SetEnabled(false);
    } else {
        if (const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(m_kind)) m_weaponData = info;
        if (m_collider) m_collider->SetEnabled(true);
        if (m_colliderOfBattle) m_colliderOfBattle->SetEnabled(false);
        if (m_bodyRenderer) m_bodyRenderer->SetEnabled(true);
    }
    // Both modes hide the merge symbol, so a ranked block needs SetRankUpgradeOfCombine afterwards
    // to show it again.
    if (m_maxLvSymbol) m_maxLvSymbol->SetEnabled(false);
}

void GBlock::UpdateWeaponStatus() {
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(m_kind);
    // A template without a catalog row keeps its made-up stats and never learns a weapon row.
    if (!info) return;
    const float bonus = PlayerValues::GetAttackSpeedBonus(info->GetWeaponType());
    // The bonus is a percentage that shortens the interval: spd 1 with bonus 25 gives 1 / 1.25 =
    // 0.8 seconds.
    m_attackCooldown = info->spd / (1 + bonus / 100);
    m_attackRange = info->range;
    SetKnockbackForce(info->knockback);
    m_weaponData = info;
}

void GBlock::SetRankUpgradeOfCombine(int r) {
    // A merge at rank 4 asks for 5 and changes nothing. Rank 0 is accepted: it hides the symbol
    // but still tints the mask.
    if (r > 4) return;
    m_rank.SetValue(r);
    if (m_maxLvSymbol) {
        m_maxLvSymbol->SetEnabled(r > 0);
        GamePlay* play = GamePlay::get();
        const std::string* sprite = play ? play->GetMergeSprite(r) : nullptr;
        m_maxLvSymbol->sprite = sprite ? *sprite : std::string();
    }
    if (m_maskRenderer) {
        m_maskRenderer->SetEnabled(true);
        m_maskRenderer->color = BalanceFormulas::GetRankColor(r);
    }
}

engine::Vec3 GBlock::GetCenter() const {
    if (m_collider) return m_collider->GetBounds().center;
    return GetNode()->Position();
}

engine::Vec3 GBlock::GetProjectileSpawnPoint(bool jitter) const {
    engine::Vec3 p = m_projectileSpawnPoint ? m_projectileSpawnPoint->Position() : GetNode()->Position();
    if (jitter) {
        engine::Random& r = engine::Random::Gameplay();
        p.x += r.Range(-0.2f, 0.2f);
        p.y += r.Range(-0.2f, 0.2f);
    }
    return p;
}

engine::Vec3 GBlock::headPosition() const {
    return m_headPositon ? m_headPositon->Position() : GetNode()->Position();
}

void GBlock::OnFrame() {
    if (!m_battleMode) return;
    // Pending lashes run first, which frees finished whip entries before AttackStep may need one
    // for a new attack.
    StepWhip();
    AttackStep();
}

void GBlock::OnDisable() {
    GObject::OnDisable();
    // Lashes still to come end with the block, as the routine they stand for would.
    m_whips = {};
}
