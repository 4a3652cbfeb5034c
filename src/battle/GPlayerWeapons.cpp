// The hero's weapon objects (copies of the blocks taken into battle) and the timing of the weapon kinds'
// signature abilities. The orbiting blades and the skill routines are not part of this battle yet: the
// timing tables load and answer the screens, and the orbit lists stay empty.
#include <stdexcept>

#include "battle/GBlock.h"
#include "battle/GPlayer.h"
#include "battle/GamePlay.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace {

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

}  // namespace

void GPlayer::LoadAbilityTimes() {
    AbilityTable& table = AbilityTable::GetInstance();
    for (const AbilityRowOfKind& r : kAbilityRows) {
        float keep = 0, cool = 0;
        try {
            const StatTableRow& row = table.GetRow(r.row);
            keep = row.keeptime;
            cool = row.cooltime;
        } catch (const std::out_of_range&) {
            engine::LogWarning("ability table lacks the signature row {}", r.row);
        }
        abilityActiveTime[r.kind] = keep + 0.1f;
        abilityBaseCooldown[r.kind] = cool;
        abilityCooldown[r.kind] = cool;
        abilityTimer[r.kind] = 0;
        abilityActive[r.kind] = false;
    }
}

void GPlayer::UpdateSignatureAbilities(float dt) {
    // Without the orbiting blades and skill routines there is nothing to cycle.
}

void GPlayer::CreateWeapons(const std::vector<int>& weaponIds, const std::vector<int>& ranks) {
    for (size_t i = 0; i < weaponIds.size(); ++i)
        if (weaponIds[i] >= 2100) CreateWeapon(weaponIds[i], i < ranks.size() ? ranks[i] : 0);
}

float GPlayer::GenerateWeaponScale(int weaponId) {
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
    if (!info || info->GetWeaponType() != WeaponType::GreatSword) return 0.8f;
    const int v = PlayerValues::GetValue(5114);
    return v <= 0 ? 0.5f : 0.5f + v * 0.5f / 100;
}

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
    if (info && info->ability > 0 && !abilityIdByKind.contains(block->m_weaponType))
        abilityIdByKind[block->m_weaponType] = info->ability;
    node->SetLocalPosition({0, 0.2f, 0});
    m_allWeapons.push_back(block);
    node->SetActive(true);
}

int GPlayer::hasWeapon(WeaponType kind) const {
    const auto k = static_cast<size_t>(kind);
    return k < weaponIdByKind.size() ? weaponIdByKind[k] : 0;
}

void GPlayer::SetAbilityVisibility(WeaponType kind, bool visible) {
    if (!abilityIdByKind.contains(kind)) return;
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode() || play->enemies.empty()) return;
    if (kind == WeaponType::Dagger || kind == WeaponType::GreatSword) {
        for (GObject* o : kind == WeaponType::Dagger ? daggerOrbit : greatSwordOrbit) {
            if (!o) continue;
            o->GetNode()->SetActive(visible);
            o->SetKnockbackForce(0);
        }
    }
}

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

float GPlayer::GetSignatureAbilityTimer(WeaponType kind) const {
    auto it = abilityTimer.find(kind);
    return it == abilityTimer.end() ? 0 : it->second;
}
