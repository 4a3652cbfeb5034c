// The skill routines of the weapon kinds' signature abilities. Each starts when its kind becomes active
// (SetAbilityVisibility), walks the hero's weapons of that kind in order and waits between shots on the
// game clock; a new activation starts a new routine beside a running one. They end with the hero's
// object, so none outlives a fighting phase.
#include <array>
#include <cmath>

#include "battle/GBlock.h"
#include "battle/GDamageArea.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileBoomerang.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"

namespace {

// Also guards against missing weapon data: the whip, sword and shuriken routines read
// weaponData()->ability unchecked after this test.
bool HasAbility(const GBlock* b) {
    return b->weaponData() && b->weaponData()->ability > 0;
}

void PlaySound(const char* name) {
    if (auto* d = GameDefine::Define::get()) d->PlayWave(name);
}

// The arrows or fogs of one activation, at most one per grid cell.
struct CellAreas {
    // Handles, not pointers, because the routines wait between ticks and an area may be gone by
    // then; Get() then gives null and the entry is skipped. TakeCell hands out at most nine cells,
    // so `count` stays within the array.
    std::array<engine::Handle<GDamageArea>, 9> areas{};
    int count = 0;

    void Hide() {
        for (int i = 0; i < count; ++i)
            if (GDamageArea* a = areas[static_cast<size_t>(i)].Get()) a->DestroyDamageArea();
    }
    // One hit pass of every area, each able to hit again on the next tick.
    void Tick() {
        for (int i = 0; i < count; ++i)
            if (GDamageArea* a = areas[static_cast<size_t>(i)].Get()) {
                // Arrow rain creates its areas with a knockback of 1; clearing it before the pass
                // keeps the repeated ticks from pushing enemies.
                a->SetKnockbackForce(0);
                a->DealDamageToEnemiesInRange();
                a->SetHasDealtDamage(false);
            }
    }
};

// Takes a random free cell out of `cells` (count of them still free); false when none is left.
bool TakeCell(std::array<engine::Vec3, 9>& cells, int& free, engine::Vec3& cell) {
    if (free <= 0) return false;
    const int i = engine::Random::Gameplay().Range(0, free);
    cell = cells[static_cast<size_t>(i)];
    // Closes the gap so the free cells stay at the front: with 4 free and index 1 taken, cells 2
    // and 3 move to 1 and 2, and the next draw covers 3.
    for (int j = i; j + 1 < free; ++j) cells[static_cast<size_t>(j)] = cells[static_cast<size_t>(j + 1)];
    --free;
    return true;
}

engine::Vec3 Direction(engine::Vec3 from, engine::Vec3 to) {
    return GProjectile::Normalize(to - from);
}

}  // namespace

engine::Routine GPlayer::StrikeSkill(WeaponType kind, float wait) {
    // The index and the size are read afresh after each wait. Iterators held across it would
    // become invalid if m_allWeapons were rebuilt or grew meanwhile.
    for (size_t i = 0; i < m_allWeapons.size(); ++i) {
        GBlock* block = m_allWeapons[i];
        if (!block || block->m_weaponType != kind) continue;
        GamePlay* play = GamePlay::get();
        GEnemy* target = play ? play->FindRandomEnemyInRange(m_strikeTargets, this, 2.4f) : nullptr;
        // Each weapon looks for its own target when its turn comes; finding none ends the
        // activation for the remaining weapons as well.
        if (!target) co_return;
        SpawnAbilityArea(block, target->GetNode()->Position(), block->knockbackForce());
        PlaySound(kind == WeaponType::Staff ? "Skill5310" : "Skill5350");
        co_await engine::WaitSeconds{wait};
    }
}

// Places all areas at once, waits 1 s, then makes ten passes 0.5 s apart: hits fall from 1 s to
// 5.5 s and the routine ends at 6 s. The placing loop holds no wait, so iterating m_allWeapons
// directly is fine here.
engine::Routine GPlayer::ArrowRainSkill() {
    PlaySound("Skill5320");
    m_itemGainRangeRateOfArrowRain = 0;
    // A copy, since TakeCell reorders the array; gridOffsets stays whole for the next activation.
    std::array<engine::Vec3, 9> cells = gridOffsets;
    int free = static_cast<int>(cells.size());
    CellAreas arrows;
    for (GBlock* block : m_allWeapons) {
        if (!block || block->m_weaponType != WeaponType::Bow || !HasAbility(block)) continue;
        engine::Vec3 cell;
        // Every cell used: further bows place none.
        if (!TakeCell(cells, free, cell)) continue;
        if (GDamageArea* a = SpawnAbilityArea(block, GetCameraCenter() + cell, 1))
            arrows.areas[static_cast<size_t>(arrows.count++)] = a->HandleAs<GDamageArea>();
        // Each bow that got a cell adds 5, so three bows give 15 and nine or more give 45.
        // HeroStats reports this value until the routine sets it back to 0.
        m_itemGainRangeRateOfArrowRain += 5;
    }
    co_await engine::WaitSeconds{1};
    if (!HasLiveEnemies()) arrows.Hide();
    for (int tick = 0; tick < 10; ++tick) {
        arrows.Tick();
        // Hiding the arrows does not leave the loop: the later ticks find nothing to hit, but the
        // item range bonus lasts its full time.
        if (!HasLiveEnemies()) arrows.Hide();
        co_await engine::WaitSeconds{0.5f};
    }
    m_itemGainRangeRateOfArrowRain = 0;
}

engine::Routine GPlayer::AxeSkill(WeaponType kind, float wait) {
    for (size_t i = 0; i < m_allWeapons.size(); ++i) {
        GBlock* block = m_allWeapons[i];
        if (!block || block->m_weaponType != kind) continue;
        GamePlay* play = GamePlay::get();
        GEnemy* target = play ? play->FindNearestEnemyInRange(this, 2.5f) : nullptr;
        if (!target) co_return;
        // The aim is taken from the weapon's spawn point rather than the hero's centre, so the axe
        // flies straight at where the target stands now.
        const engine::Vec3 spawn = block->GetProjectileSpawnPoint(true);
        FireAbilityProjectile(block, spawn, Direction(spawn, target->GetNode()->Position()), 1);
        PlaySound("Skill5340");
        co_await engine::WaitSeconds{wait};
    }
}

// Same pattern as ArrowRainSkill with other times: five passes 1 s apart, from 0.2 s to 4.2 s,
// ending at 5.2 s. The fogs have no knockback from the start.
engine::Routine GPlayer::FogSkill() {
    PlaySound("Skill5360");
    std::array<engine::Vec3, 9> cells = gridOffsets;
    int free = static_cast<int>(cells.size());
    CellAreas fogs;
    for (GBlock* block : m_allWeapons) {
        if (!block || block->m_weaponType != WeaponType::Scythe || !HasAbility(block)) continue;
        engine::Vec3 cell;
        if (!TakeCell(cells, free, cell)) continue;
        if (GDamageArea* a = SpawnAbilityArea(block, GetCameraCenter() + cell, 0)) {
            // Set before the first tick, so that every pass can apply the slow through
            // OnFogDamage.
            a->callbackOfDamageObject = [this](GClient& target) { OnFogDamage(target); };
            fogs.areas[static_cast<size_t>(fogs.count++)] = a->HandleAs<GDamageArea>();
        }
    }
    co_await engine::WaitSeconds{0.2f};
    if (!HasLiveEnemies()) fogs.Hide();
    for (int tick = 0; tick < 5; ++tick) {
        fogs.Tick();
        co_await engine::WaitSeconds{1};
        if (!HasLiveEnemies()) fogs.Hide();
    }
}

void GPlayer::OnFogDamage(GClient& target) {
    // The slow needs a hasWeapon value of at least 2760 for the scythe; below that, fog only deals
    // its damage.
    if (!target.isEnemy() || hasWeapon(WeaponType::Scythe) < 2760) return;
    if (auto* enemy = dynamic_cast<GEnemy*>(&target)) enemy->ApplySlow(1, 0.85f);
}

engine::Routine GPlayer::BoomerangSkill(WeaponType kind, float wait) {
    for (size_t i = 0; i < m_allWeapons.size(); ++i) {
        GBlock* block = m_allWeapons[i];
        if (!block || block->m_weaponType != kind || !HasAbility(block)) continue;
        const engine::Vec3 spawn = block->GetProjectileSpawnPoint(true);
        GamePlay* play = GamePlay::get();
        // The object follows the ability of the hero's first boomerang, so all boomerangs look
        // alike, while damage and knockback come from each weapon itself.
        const int id = AbilityIdOf(WeaponType::Boomerang);
        // The temporary AbilityPath lives until the end of this full expression, which keeps its
        // view valid during the call; storing the view for later would leave it dangling.
        engine::Node* node =
            play && id ? play->CreateObjectOfPool(AbilityPath(id).view, spawn, nullptr) : nullptr;
        if (auto* boomerang = node ? node->GetComponent<GProjectileBoomerang>() : nullptr) {
            int style = 0;
            const int64_t damage = BalanceFormulas::GetAbilityDamage(block, style);
            boomerang->SetKnockbackForce(block->knockbackForce());
            boomerang->FireBoomerang(spawn, {0, 0, 0}, block, damage, style, 0);
        }
        PlaySound("Skill5370");
        co_await engine::WaitSeconds{wait};
    }
}

engine::Routine GPlayer::WhipSkill(WeaponType kind, float wait) {
    for (size_t i = 0; i < m_allWeapons.size(); ++i) {
        GBlock* block = m_allWeapons[i];
        if (!block || block->m_weaponType != kind || !HasAbility(block)) continue;
        // One draw decides for the pair: half the time the two shots go left and right, otherwise
        // up and down.
        const bool horizontal = engine::Random::Gameplay().Range(0, 100) < 50;
        const engine::Vec3 dirs[2] = {horizontal ? engine::Vec3{-1, 0, 0} : engine::Vec3{0, 1, 0},
                                      horizontal ? engine::Vec3{1, 0, 0} : engine::Vec3{0, -1, 0}};
        const engine::Vec3 spawn = block->GetProjectileSpawnPoint(true);
        for (const engine::Vec3& d : dirs) {
            GProjectile* p = FireAbilityProjectile(block, spawn, d, 1);
            if (!p) continue;
            // Both shots of a pair carry the same number, which tells horizontal whips (1000) from
            // vertical ones (2000).
            p->m_idnr = horizontal ? 1000 : 2000;
            if (block->weaponData()->ability == 5382)
                p->RegistCallbackOfRepeatLife([this](GProjectile& shot) { SpawnFireRoad(shot); }, 0.5f);
        }
        PlaySound("Skill5380");
        co_await engine::WaitSeconds{wait};
    }
}

engine::Routine GPlayer::SwordSkill(WeaponType kind, float wait) {
    for (size_t i = 0; i < m_allWeapons.size(); ++i) {
        GBlock* block = m_allWeapons[i];
        if (!block || block->m_weaponType != kind || !HasAbility(block)) continue;
        std::array<int, 12> slots{};
        // Twelve slots of 30 degrees each, drawn without repeats so no two swords of one weapon
        // share a direction. Drawing index 4 first gives 120 degrees; the slots after it move down
        // and the next draw is among 11. At most 8 are taken, so the draw is never from an empty
        // range.
        for (int k = 0; k < 12; ++k) slots[static_cast<size_t>(k)] = k;
        int free = 12;
        const int n = block->weaponData()->ability == 5392 ? 8 : 5;
        for (int k = 0; k < n; ++k) {
            const int at = engine::Random::Gameplay().Range(0, free);
            const engine::Vec2 d =
                GameDefine::Define::AngleToDirection(slots[static_cast<size_t>(at)] * 30.0f);
            for (int j = at; j + 1 < free; ++j)
                slots[static_cast<size_t>(j)] = slots[static_cast<size_t>(j + 1)];
            --free;
            FireAbilityProjectile(block, block->GetProjectileSpawnPoint(true), {d.x, d.y, 0}, 1);
        }
        PlaySound("Skill5391");
        co_await engine::WaitSeconds{wait};
    }
}

engine::Routine GPlayer::ShurikenSkill(WeaponType kind, float wait) {
    // The order matters: three shots use only the first entries, straight ahead and 30 degrees to
    // either side, and five add 60 degrees to either side.
    static constexpr float kOffsets[] = {0, 30, 330, 60, 300};
    for (size_t i = 0; i < m_allWeapons.size(); ++i) {
        GBlock* block = m_allWeapons[i];
        if (!block || block->m_weaponType != kind || !HasAbility(block)) continue;
        // The hero's own direction is the fallback when no enemy is within 3.5.
        engine::Vec2 aim{direction.x, direction.y};
        GamePlay* play = GamePlay::get();
        if (GEnemy* target = play ? play->FindNearestEnemyInRange(this, 3.5f) : nullptr) {
            const engine::Vec3 d = Direction(GetNode()->Position(), target->GetNode()->Position());
            aim = {d.x, d.y};
        }
        const bool strong = block->weaponData()->ability == 5402;
        const int n = strong ? 5 : 3;
        for (int k = 0; k < n; ++k) {
            const engine::Vec2 d = GameDefine::Define::RotateDirection(aim, kOffsets[k]);
            // Only the strong ability rolls, once per shuriken: draws 0 to 14 of 100 double the
            // damage. For the others the test stops at `strong` and uses up no random number.
            const double multiplier = strong && engine::Random::Gameplay().Range(0, 100) < 15 ? 2 : 1;
            GProjectile* p =
                FireAbilityProjectile(block, block->GetProjectileSpawnPoint(true), {d.x, d.y, 0}, multiplier);
            // The scale is set in both cases, so an ordinary shot gets its plain size whatever
            // scale its node had before; 1.3 marks a doubled one.
            if (p)
                p->GetNode()->SetLocalScale(multiplier > 1 ? engine::Vec3{1.3f, 1.3f, 0}
                                                           : engine::Vec3{1, 1, 0});
        }
        PlaySound("Skill5401");
        co_await engine::WaitSeconds{wait};
    }
}
