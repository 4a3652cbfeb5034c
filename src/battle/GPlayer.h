#pragma once
// The hero: the one actor the player steers during a wave. It registers itself in `instance` when created
// and clears it when destroyed; enemies, shots, drops and the controller reach it only through `instance`.
// It carries the weapon blocks taken into battle, moves by the touch pad (or a direct touch when no pad
// is active), regenerates, takes damage through a 0.5 s real-time window with dodge and reductions, is hit
// by touching melee enemies on entry and every second, can be shielded and revived, and its death
// animation ends the battle as a defeat. Each weapon kind it carries with a signature ability cycles on
// its cool and keep times: daggers and great swords circle the hero as blades, the other kinds run their
// skill routine (strikes, arrow rain, fog, axes, boomerangs, whips, swords, shurikens).
//
// Frame order (OnFrame), written once here:
//   1. gate      nothing while paused or the app is not ready; dt = the smoothed frame time
//      (a running red flash counts down here, in any state)
//   2. battle    nothing more unless the controller exists and is in Battle
//   3. touch     UpdateTouchMove
//   4. action    UpdateAction
//   5. regen     UpdateRegeneration(dt)
//   6. abilities UpdateSignatureAbilities(dt)
//   7. contacts  UpdateContacts(dt)
//   8. gauge     the health gauge follows the head
//   9. power     every second, UpdatePowerEffect
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "battle/GClient.h"
#include "core/player/PlayerValues.h"
#include "core/player/ProtectedValues.h"
#include "core/tables/WeaponType.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Handlers.h"

namespace engine {
class Body;
class Collider;
class Node;
}  // namespace engine
class GBlock;
class GDamageArea;
class GEnemy;
class GProjectile;
class GWeaponAbilityCollider;
class UIGaugeHP;
class UITouchPad;

// "Prefabs/04 Ability/{id}" in a local buffer, so a skill's shot costs no heap allocation.
struct AbilityPath {
    explicit AbilityPath(int id);
    char buffer[40];
    std::string_view view;
};

struct ContactRecord {
    engine::Handle<GEnemy> enemy;
    int idnr = 0;
    float timer = 0;
};

class GPlayer : public GClient, public HeroStats {
    TZ_COMPONENT(GPlayer)
  public:
    static constexpr int kWeaponKinds = 15;

    static inline GPlayer* instance = nullptr;
    static GPlayer* get() { return instance; }

    // ---- template data ----
    float m_moveSpeed = 5;

    // ---- run state ----
    int action = 0;  // 0 idle, 1 moving, 2 dying
    int lastSentAction = -1;
    float regenTimer = 0;
    float regenCarry = 0;
    ProtectedInt reviveCount{0};
    engine::Node* shieldEffect = nullptr;
    int nextWeaponIdnr = 0;
    engine::Vec3 direction{-1, 0, 0};
    double lastHitTime = -1e9;  // real seconds; far back so the first hit counts
    int shieldTriggers = 0;
    std::vector<ContactRecord> contacts;
    float powerTimer = 0;
    engine::Node* powerEffect = nullptr;
    engine::Body* body = nullptr;
    UIGaugeHP* hpGauge = nullptr;
    // Orbiting ability objects of the Dagger and GreatSword kinds: children of the hero, made anew (and the
    // old ones destroyed) at every fighting phase.
    std::vector<GWeaponAbilityCollider*> daggerOrbit, greatSwordOrbit;
    float daggerAngle = 0, greatSwordAngle = 0;
    std::map<WeaponType, float> abilityActiveTime, abilityBaseCooldown, abilityCooldown, abilityTimer;
    std::map<WeaponType, bool> abilityActive;
    std::map<WeaponType, int> abilityIdByKind;
    std::vector<int> weaponIdByKind;
    std::array<engine::Vec3, 9> gridOffsets{{{-1, 1.5f, 0},
                                             {0, 1.5f, 0},
                                             {1, 1.5f, 0},
                                             {-1, 0, 0},
                                             {0, 0, 0},
                                             {1, 0, 0},
                                             {-1, -1.5f, 0},
                                             {0, -1.5f, 0},
                                             {1, -1.5f, 0}}};

    GPlayer();
    GPlayer(const GPlayer& o);

    // ---- set-up and movement (GPlayer.cpp) ----
    // Set-up for one wave: health refilled only in the first wave, weapons made anew.
    void InitializePlayer(const std::vector<int>& weaponIds, const std::vector<int>& ranks, int wave);
    const std::vector<GBlock*>& allWeapons() const { return m_allWeapons; }
    // Facing left: the animation object's turn about the vertical axis is below 180 degrees.
    bool isLeftDirection() const;
    engine::Vec3 GetDirection() const { return direction; }
    void SetMoveSpeed(float s) { m_moveSpeed = s; }
    float itemGainRangeRateOfArrowRain() const { return m_itemGainRangeRateOfArrowRain; }
    void SetItemGainRangeRateOfArrowRain(float v) { m_itemGainRangeRateOfArrowRain = v; }
    // The touch pad's listener: above 0.1 moves, otherwise stops.
    void OnPadInput(engine::Vec2 d, float strength);
    void MoveByPad(engine::Vec3 d, float strength);
    void MoveToward(engine::Vec3 d);
    void Face(engine::Vec3 d);
    void StopMoving();
    engine::Vec3 GetCameraCenter() const;
    bool HasLiveEnemies() const;

    // ---- weapons and signature abilities (GPlayerWeapons.cpp; the skill routines in GPlayerSkills.cpp) ----
    void CreateWeapons(const std::vector<int>& weaponIds, const std::vector<int>& ranks);
    void CreateWeapon(int weaponId, int rank);
    static float GenerateWeaponScale(int weaponId);
    int hasWeapon(WeaponType kind) const;
    // The signature ability the hero carries for the kind (its first weapon of the kind decides); 0 none.
    int AbilityIdOf(WeaponType kind) const;
    void SetAbilityVisibility(WeaponType kind, bool visible);
    bool isActivitySignatureAbility(WeaponType kind) const;
    float GetSignatureAbilityActiveTime(WeaponType kind) const;
    float GetSignatureAbilityCooldownTime(WeaponType kind) const;
    float GetSignatureAbilityTimer(WeaponType kind) const;
    // Base cooldowns shortened by each kind's attack-speed bonus, at least 0.1 s.
    void RefreshAbilityCooldowns();
    GProjectile* FireAbilityProjectile(GBlock* block, engine::Vec3 spawn, engine::Vec3 direction,
                                       double multiplier);
    GDamageArea* SpawnAbilityArea(GBlock* block, engine::Vec3 position, float knockback);
    void SpawnFireRoad(GProjectile& projectile);
    void OnFogDamage(GClient& target);

    // ---- skill routines, one per weapon kind with a routine ----
    engine::Routine StrikeSkill(WeaponType kind, float wait);
    engine::Routine ArrowRainSkill();
    engine::Routine AxeSkill(WeaponType kind, float wait);
    engine::Routine FogSkill();
    engine::Routine BoomerangSkill(WeaponType kind, float wait);
    engine::Routine WhipSkill(WeaponType kind, float wait);
    engine::Routine SwordSkill(WeaponType kind, float wait);
    engine::Routine ShurikenSkill(WeaponType kind, float wait);

    // ---- damage, contacts, shield, revive, death (GPlayerDamage.cpp) ----
    int SetDamage(GObject* attacker, int64_t& damage) override;
    void AddedReviveCount() { reviveCount.SetValue(reviveCount.GetValue() + 1); }
    void CreateShield(int level);
    void IncreaseShieldTrigger() { ++shieldTriggers; }
    void onAnimDie() override;
    void TakeContactHit(GEnemy* enemy);
    void AddContact(GEnemy* enemy);
    void UpdateContacts(float dt);
    void Revive();

    // HeroStats.
    double GetHealth() const override { return healthPoint(); }
    double GetMaxHealth() const override { return healthPointMax(); }
    float GetItemGainRangeRateOfArrowRain() const override { return m_itemGainRangeRateOfArrowRain; }

    // Every step of the frame order names itself here when set (the order test listens).
    static inline std::function<void(const char*)> frameTrace;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The screen's red edge shows while the hero's flash runs.
    void OnFlash(bool on) override;

  private:
    void UpdateTouchMove();
    void UpdateAction();
    void UpdateRegeneration(float dt);
    void UpdateSignatureAbilities(float dt);
    void TurnOrbit(std::vector<GWeaponAbilityCollider*>& orbit, float& angle, float sign);
    void DestroyOrbits();
    void UpdatePowerEffect();
    void LoadAbilityTimes();
    void SendAction();
    void HideGauge();
    void ListenToPad(UITouchPad* pad);
    void Trace(const char* step) const {
        if (frameTrace) frameTrace(step);
    }

    std::vector<GBlock*> m_allWeapons;
    float m_itemGainRangeRateOfArrowRain = 0;
    UITouchPad* m_pad = nullptr;
    widgets::ListenerId m_padListener = 0;
    engine::TimerId m_cooldownTimer = 0;
    // Working storage of the skills (strike targets).
    std::vector<GEnemy*> m_strikeTargets;
};
