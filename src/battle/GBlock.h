#pragma once
// One item of the block board and, in battle, one weapon of the hero. On the board it is a draggable shape
// of tiles with a merge rank (tint and symbol); in battle it sits on the hero and attacks on its own once
// per attack interval, in the way of its weapon kind, with the changes the battle abilities make to its
// shots. Initialize switches between the two uses. Templates live under "Prefabs/01 Block/{id}".
//
// Frame step (battle mode): the whip's pending lashes, then the attack step, gated by the battle state, the
// hero's health and the interval counted on game time. The whip's later lashes wait on the game clock in
// the frame step rather than in a routine, so an attack allocates nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/define/GObject.h"
#include "core/player/PlayerValues.h"
#include "core/tables/WeaponType.h"
#include "platform/engine/Math.h"

namespace engine {
class Collider;
class Node;

}  // namespace engine
class GProjectile;
namespace widgets {
class SpriteRenderer;
}

class GBlock : public GObject, public WeaponBlockStats {
    TZ_COMPONENT(GBlock)
  public:
    // ---- template data ----
    std::vector<std::pair<int, int>> m_tiles;
    engine::Collider* m_colliderOfBattle = nullptr;
    WeaponType m_weaponType = WeaponType::None;
    engine::Node* m_headPositon = nullptr;
    engine::Node* m_projectileSpawnPoint = nullptr;
    float m_heroCenterY = 0;
    std::string m_projectileName;
    widgets::SpriteRenderer* m_maskRenderer = nullptr;
    widgets::SpriteRenderer* m_maxLvSymbol = nullptr;

    GBlock() = default;
    GBlock(const GBlock& o);

    // Battle mode: battle collider on, drag collider off, tint off, stats from the catalog, own sprite
    // off. Board mode: the catalog row when known, drag collider on, battle collider off, own sprite on.
    void Initialize(bool battleMode);
    void UpdateWeaponStatus();
    // Ignored above 4.
    void SetRankUpgradeOfCombine(int r);
    void RankUpgradeOfCombine() { SetRankUpgradeOfCombine(rank() + 1); }
    int32_t rank() const { return m_rank.GetValue(); }
    void SetRank(int32_t r) { m_rank.SetValue(r); }

    virtual engine::Vec3 GetCenter() const;
    // The spawn point (own position when unset); with jitter x and y move by up to 0.2 each way.
    engine::Vec3 GetProjectileSpawnPoint(bool jitter) const;

    const std::vector<std::pair<int, int>>& tiles() const { return m_tiles; }
    WeaponType weaponType() const { return m_weaponType; }
    const WeaponInfo* weaponData() const { return m_weaponData; }
    float attackCooldown() const { return m_attackCooldown; }
    float attackRange() const { return m_attackRange; }
    engine::Vec3 headPosition() const;
    float heroCenterY() const { return m_heroCenterY; }
    int64_t lastShotDamage() const { return m_lastShotDamage; }
    bool isBattleMode() const { return m_battleMode; }

    // WeaponBlockStats.
    const WeaponInfo* GetWeaponInfo() const override { return m_weaponData; }
    WeaponType GetWeaponType() const override { return m_weaponType; }
    int32_t GetRank() const override { return rank(); }

    // The shared counter of block numbers (7000 at start-up).
    static inline int s_nextIdnr = 7000;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    // ---- attacks (GBlockAttack.cpp) ----
    void AttackStep();
    // The kind's projectile (see ProjectileName) from the scene pool at `s`; null when none could be made.
    GProjectile* TakeShot(engine::Vec3 s, int& critical) const;
    // One shot along `d` from `s`, damage times `f`; null when no projectile could be made.
    GProjectile* FireShot(engine::Vec3 d, engine::Vec3 s, float f);
    GProjectile* FireChainShot(GObject* target, engine::Vec3 s);
    void StartWhip();
    void StepWhip();
    const std::string& ProjectileName(int& critical) const;
    void ChangeByKind(GProjectile& p);
    void OnDaggerHit(GProjectile& p);
    void OnStaffHit(GProjectile& p);
    void OnBowHit(GProjectile& p);
    void OnAxeHit(GProjectile& p);
    void OnSwordHit(GProjectile& p);
    void ActivateExplosion(std::string_view name, engine::Vec3 at, int64_t damage, int critical, float scale,
                           float angle);
    void RestartCooldown();
    template <void (GBlock::*Fn)(GProjectile&)>
    std::function<void(GProjectile&)> HitCallback();

    ProtectedInt m_rank;
    const WeaponInfo* m_weaponData = nullptr;
    float m_attackCooldown = 1;
    float m_attackRange = 3;
    double m_lastFireTime = -1e9;
    int64_t m_lastShotDamage = 0;
    std::vector<GObject*> m_targets;
    widgets::SpriteRenderer* m_bodyRenderer = nullptr;
    bool m_battleMode = false;
    // One whip attack's lashes still to come. Attacks overlap when the interval is shorter than the
    // lashes, so each keeps its own; a stage of 0 marks a free entry.
    struct WhipAttack {
        int stage = 0;  // 1 the lash back, 2 the third lash (with 5135)
        double nextAt = 0;
        engine::Vec3 start;
        engine::Vec3 first;
    };
    std::array<WhipAttack, 8> m_whips{};
};
