// The hero's weapon objects (copies of the blocks taken into battle), the orbiting blades of the Dagger and
// GreatSword kinds, the timing of every kind's signature ability and the spawn operations its skills use.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/GBlock.h"
#include "battle/GDamageArea.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GWeaponAbilityCollider.h"
#include "battle/GamePlay.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

// Ties a weapon kind to the ability table row that holds its signature timing. LoadAbilityTimes
// and UpdateSignatureAbilities both walk this list, so a kind left out of it gets neither times
// nor a cycle.
struct AbilityRowOfKind {
    WeaponType kind;
    int row;
};
// In the order the per-frame cycle visits the kinds.
constexpr AbilityRowOfKind kAbilityRows[] = {
    {WeaponType::Dagger, 5300}, {WeaponType::GreatSword, 5330}, {WeaponType::Staff, 5310},
    {WeaponType::Bow, 5320},    {WeaponType::Axe, 5340},        {WeaponType::Spear, 5350},
    {WeaponType::Scythe, 5360}, {WeaponType::Boomerang, 5370},  {WeaponType::Whip, 5380},
    {WeaponType::Sword, 5391},  {WeaponType::Shuriken, 5401},
};

// Degrees per second, used by TurnOrbit when the first entry of the orbit list is null.
constexpr float kDefaultOrbitSpeed = 180;

}  // namespace

// Builds the path in the object's own buffer, so id 7 gives "Prefabs/04 Ability/7" without a heap
// string. The view points into that buffer and is valid only while this object lives; a temporary
// passed straight into a call lasts until that call returns.
AbilityPath::AbilityPath(int id) {
    const auto r = fmt::format_to_n(buffer, sizeof buffer, "Prefabs/04 Ability/{}", id);
    // format_to_n reports the full length the text would need, even when it was cut, so the view
    // is limited to the buffer size. No terminating zero is written; use the view's length.
    view = std::string_view(buffer, r.size < sizeof buffer ? r.size : sizeof buffer);
}

void GPlayer::LoadAbilityTimes() {
    AbilityTable& table = AbilityTable::GetInstance();
    for (const AbilityRowOfKind& r : kAbilityRows) {
        float keep = 0, cool = 0;
        try {
            const StatTableRow& row = table.GetRow(r.row);
            keep = row.keeptime;
            cool = row.cooltime;
        } catch (const std::out_of_range&) {
            // A missing row is logged and the loop goes on with zero times, so one gap in the
            // table does not stop the other kinds from loading.
            engine::LogWarning("ability table lacks the signature row {}", r.row);
        }
        // The active time is 0.1 s longer than the table's keeptime: a row with 2.0 stays on for
        // 2.1 s.
        abilityActiveTime[r.kind] = keep + 0.1f;
        abilityBaseCooldown[r.kind] = cool;
        abilityCooldown[r.kind] = cool;
        abilityTimer[r.kind] = 0;
        abilityActive[r.kind] = false;
    }
    // Must come after the loop, because the refresh only changes cooldown entries that already
    // exist.
    RefreshAbilityCooldowns();
    // Kept through the Ready phases, when the hero is hidden.
    if (!m_cooldownTimer)
        m_cooldownTimer =
            InvokeRepeating([this] { RefreshAbilityCooldowns(); }, 1, 1, {.keepWhenDisabled = true});
}

// Derives each cooldown from the unmodified base, not from the last result, so repeated calls do
// not pile up the bonus. A base of 10 s with a bonus of 25 becomes 10 / 1.25 = 8 s. The 0.1 s
// floor applies only when there is a bonus.
void GPlayer::RefreshAbilityCooldowns() {
    for (auto& [kind, base] : abilityBaseCooldown) {
        auto it = abilityCooldown.find(kind);
        if (it == abilityCooldown.end()) continue;
        float v = base;
        const float r = PlayerValues::GetAttackSpeedBonus(kind);
        if (r > 0) v = std::max(v / (1 + r * 0.01f), 0.1f);
        it->second = v;
    }
}

// One timer per kind serves both phases: it counts up to the active time, restarts, then counts up
// to the cooldown. With 2.1 s active and 8 s cooldown a full cycle takes about 10.1 s. Restarting
// at 0 drops the part of the frame that ran over.
void GPlayer::UpdateSignatureAbilities(float dt) {
    for (const AbilityRowOfKind& r : kAbilityRows) {
        const WeaponType k = r.kind;
        // The timer stands still while the hero lacks the kind and goes on from the same value
        // later.
        if (hasWeapon(k) == 0) continue;
        if (k == WeaponType::Dagger && daggerOrbit.empty()) continue;
        if (k == WeaponType::GreatSword && greatSwordOrbit.empty()) continue;
        float& timer = abilityTimer[k];
        bool& active = abilityActive[k];
        timer += dt;
        if (active) {
            if (timer >= abilityActiveTime[k]) {
                active = false;
                timer = 0;
                SetAbilityVisibility(k, false);
            }
        } else if (timer >= abilityCooldown[k]) {
            active = true;
            timer = 0;
            SetAbilityVisibility(k, true);
        }
    }
    // Runs after the switching above, so blades shown in this frame are also placed in this frame.
    // The two orbits turn in opposite directions.
    TurnOrbit(daggerOrbit, daggerAngle, 1);
    TurnOrbit(greatSwordOrbit, greatSwordAngle, -1);
}

void GPlayer::TurnOrbit(std::vector<GWeaponAbilityCollider*>& orbit, float& angle, float sign) {
    // The kind is told by the address of the list, so callers must pass the member itself; a copy
    // of daggerOrbit would be taken for the GreatSword list.
    const WeaponType kind = &orbit == &daggerOrbit ? WeaponType::Dagger : WeaponType::GreatSword;
    if (orbit.empty() || !isActivitySignatureAbility(kind)) return;
    const float speed = orbit.front() ? orbit.front()->rotationSpeed() : kDefaultOrbitSpeed;
    // The plain frame time: the blades keep their pace whatever the smoothing does.
    angle += sign * speed * GetWorld().GetTime().deltaTime;
    // Keeps the angle within one turn: 358 plus a step of 3.6 gives 361.6, which becomes 1.6. The
    // other direction wraps at 0 or below.
    if (sign > 0 && angle >= 360) angle -= 360;
    if (sign < 0 && angle <= 0) angle += 360;
    const int n = static_cast<int>(orbit.size());
    // A null entry is skipped but still counts in n and keeps its index, so the remaining blades
    // hold their places.
    for (int i = 0; i < n; ++i)
        if (orbit[static_cast<size_t>(i)]) orbit[static_cast<size_t>(i)]->UpdateWeaponRotation(angle, i, n);
}

// The lists hold plain pointers, so they are emptied together with destroying the nodes. With an
// empty list, UpdateSignatureAbilities passes over that kind.
void GPlayer::DestroyOrbits() {
    for (auto* list : {&daggerOrbit, &greatSwordOrbit}) {
        for (GWeaponAbilityCollider* o : *list)
            if (o) o->GetNode()->Destroy();
        list->clear();
    }
}

// The index runs over both lists, so a skipped id below 2100 also skips its rank. A weapon beyond
// the end of ranks gets rank 0.
void GPlayer::CreateWeapons(const std::vector<int>& weaponIds, const std::vector<int>& ranks) {
    for (size_t i = 0; i < weaponIds.size(); ++i)
        if (weaponIds[i] >= 2100) CreateWeapon(weaponIds[i], i < ranks.size() ? ranks[i] : 0);
}

float GPlayer::GenerateWeaponScale(int weaponId) {
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
    if (!info || info->GetWeaponType() != WeaponType::GreatSword) return 0.8f;
    const int v = PlayerValues::GetValue(5114);
    // Half size plus half a percent per point: a value of 40 gives 0.5 + 0.2 = 0.7, and 100 gives
    // full size.
    return v <= 0 ? 0.5f : 0.5f + v * 0.5f / 100;
}

// Takes the weapon from the pool, sets it up as a block and adds it to m_allWeapons. For the two
// orbiting kinds it also makes one blade per weapon, so the blade count follows the number of such
// weapons.
void GPlayer::CreateWeapon(int weaponId, int rank) {
    GamePlay* play = GamePlay::get();
    if (!play) return;
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
    const float s = GenerateWeaponScale(weaponId);
    engine::Node* node = play->CreateObjectOfPool("Prefabs/01 Block/" + std::to_string(weaponId), GetNode());
    if (!node) return;
    node->SetParent(GetNode(), false);
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({s, s, 1});
    GBlock* block = node->GetComponent<GBlock>();
    if (!block) {
        node->Destroy();
        return;
    }
    block->m_idnr = nextWeaponIdnr++;
    block->Initialize(true);
    block->SetRank(rank);
    // An id the catalog does not know still yields a weapon, just without an ability.
    const int a = info ? info->ability : 0;
    if (a > 0) {
        // The first weapon of a kind decides the ability id; later ones of the same kind leave it.
        // AbilityIdOf and the spawn methods below read this entry.
        if (!abilityIdByKind.contains(block->m_weaponType)) abilityIdByKind[block->m_weaponType] = a;
        const bool dagger = block->m_weaponType == WeaponType::Dagger;
        if (dagger || block->m_weaponType == WeaponType::GreatSword) {
            engine::Node* orbitNode = play->CreateGameObject(AbilityPath(a).view, GetNode());
            if (orbitNode) {
                if (auto* blade = orbitNode->GetComponent<GWeaponAbilityCollider>()) {
                    blade->Initialize(block);
                    // The blade starts hidden and is shown by SetAbilityVisibility when the cycle
                    // switches the kind on.
                    orbitNode->SetActive(false);
                    if (!dagger) orbitNode->SetLocalScale({0.5f, 0.5f, 0});
                    (dagger ? daggerOrbit : greatSwordOrbit).push_back(blade);
                } else {
                    orbitNode->Destroy();
                }
            }
        }
    }
    node->SetLocalPosition({0, 0.2f, 0});
    m_allWeapons.push_back(block);
    node->SetActive(true);
}

int GPlayer::hasWeapon(WeaponType kind) const {
    // The cast to an unsigned index lets one comparison cover both ends: a negative kind turns
    // into a huge index and also returns 0.
    const auto k = static_cast<size_t>(kind);
    return k < weaponIdByKind.size() ? weaponIdByKind[k] : 0;
}

int GPlayer::AbilityIdOf(WeaponType kind) const {
    auto it = abilityIdByKind.find(kind);
    return it == abilityIdByKind.end() ? 0 : it->second;
}

// Carries out the switches made by UpdateSignatureAbilities. Orbiting kinds have lasting blades
// that are shown and hidden; the other kinds start a skill routine when switched on and need
// nothing here when switched off.
void GPlayer::SetAbilityVisibility(WeaponType kind, bool visible) {
    if (!AbilityIdOf(kind)) return;
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode() || play->enemies.empty()) return;
    switch (kind) {
        case WeaponType::Dagger:
        case WeaponType::GreatSword:
            for (GWeaponAbilityCollider* o : kind == WeaponType::Dagger ? daggerOrbit : greatSwordOrbit) {
                if (!o) continue;
                o->GetNode()->SetActive(visible);
                o->SetKnockbackForce(0);
            }
            return;
        default:
            break;
    }
    if (!visible) return;
    switch (kind) {
        case WeaponType::Staff:
        case WeaponType::Spear:
            StartRoutine(StrikeSkill(kind, 0.3f));
            break;
        case WeaponType::Bow:
            StartRoutine(ArrowRainSkill());
            break;
        case WeaponType::Axe:
            StartRoutine(AxeSkill(kind, 0.3f));
            break;
        case WeaponType::Scythe:
            StartRoutine(FogSkill());
            break;
        case WeaponType::Boomerang:
            StartRoutine(BoomerangSkill(kind, 0.3f));
            break;
        case WeaponType::Whip:
            StartRoutine(WhipSkill(kind, 0.2f));
            break;
        case WeaponType::Sword:
            StartRoutine(SwordSkill(kind, 0.25f));
            break;
        case WeaponType::Shuriken:
            StartRoutine(ShurikenSkill(kind, 0.25f));
            break;
        default:
            break;
    }
}

// Returns null when the battle, the block, the ability id or the pooled projectile is lacking, so
// callers must check before adjusting the shot.
GProjectile* GPlayer::FireAbilityProjectile(GBlock* block, engine::Vec3 spawn, engine::Vec3 direction,
                                            double multiplier) {
    GamePlay* play = GamePlay::get();
    if (!play || !block) return nullptr;
    const int id = AbilityIdOf(block->m_weaponType);
    if (!id) return nullptr;
    engine::Node* node = play->CreateObjectOfPool(AbilityPath(id).view, spawn, nullptr);
    GProjectile* p = node ? node->GetComponent<GProjectile>() : nullptr;
    if (!p) return nullptr;
    const int64_t base =
        BalanceFormulas::weaponKindAverageDamage.GetAt(static_cast<int>(block->m_weaponType));
    p->SetKnockbackForce(block->knockbackForce());
    // A multiplier of 1 or less leaves the base as it is, so it cannot weaken the shot. Above 1
    // the result is rounded to the nearest whole number: 101 * 1.5 = 151.5 becomes 152.
    const int64_t damage = multiplier <= 1 ? base : static_cast<int64_t>(std::floor(base * multiplier + 0.5));
    p->Fire(spawn, direction, block, damage, 0);
    return p;
}

GDamageArea* GPlayer::SpawnAbilityArea(GBlock* block, engine::Vec3 position, float knockback) {
    GamePlay* play = GamePlay::get();
    if (!play || !block) return nullptr;
    const int id = AbilityIdOf(block->m_weaponType);
    if (!id) return nullptr;
    int style = 0;
    const int64_t damage = BalanceFormulas::GetAbilityDamage(block, style);
    engine::Node* node = play->CreateObjectOfPool(AbilityPath(id).view, position, nullptr);
    GDamageArea* area = node ? node->GetComponent<GDamageArea>() : nullptr;
    if (!area) return nullptr;
    // The striking block's damage always, even when it is 0: a pooled area must never carry the damage
    // of its last use into a strike.
    area->SetDamage(static_cast<int32_t>(std::clamp<int64_t>(damage, 0, INT32_MAX)));
    area->ActivateDamageArea(position, block, damage, style);
    area->SetKnockbackForce(knockback);
    return area;
}

void GPlayer::SpawnFireRoad(GProjectile& projectile) {
    GamePlay* play = GamePlay::get();
    if (!play) return;
    const int64_t d = projectile.damage();
    engine::Node* node = play->CreateObjectOfPool("EffFireRoadOfTornado", play->GetNode());
    GDamageArea* area = node ? node->GetComponent<GDamageArea>() : nullptr;
    if (!area) return;
    // Five percent of the projectile's damage, rounded down and held between 1 and 99999: 250
    // gives 12, and 10 gives 0.5, which is raised to 1.
    const int64_t damage = std::clamp<int64_t>(static_cast<int64_t>(std::floor(d * 0.05)), 1, 99999);
    area->ActivateDamageArea(projectile.GetNode()->Position(), projectile.attackerObject(), damage, 0);
    node->SetLocalScale({1, 1, 1});
    node->SetEulerAngles({0, 0, projectile.m_idnr == 1000 ? 90.0f : 0.0f});
    area->SetKnockbackForce(0);
}

// Uses find, as the getters below do, so asking about an unloaded kind gives false or 0 and adds
// no entry to the map.
bool GPlayer::isActivitySignatureAbility(WeaponType kind) const {
    auto it = abilityActive.find(kind);
    return it != abilityActive.end() && it->second;
}

float GPlayer::GetSignatureAbilityActiveTime(WeaponType kind) const {
    auto it = abilityActiveTime.find(kind);
    return it == abilityActiveTime.end() ? 0 : it->second;
}

float GPlayer::GetSignatureAbilityCooldownTime(WeaponType kind) const {
    auto it = abilityCooldown.find(kind);
    return it == abilityCooldown.end() ? 0 : it->second;
}

// Seconds spent in the current phase, active or cooling down; isActivitySignatureAbility tells
// which of the two it is.
float GPlayer::GetSignatureAbilityTimer(WeaponType kind) const {
    auto it = abilityTimer.find(kind);
    return it == abilityTimer.end() ? 0 : it->second;
}
