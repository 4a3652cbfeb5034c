#pragma once
// The base of the fighting actors (the hero and the enemies): health, attack, the actor's state and life
// state, head / attack markers, the sprites tinted when hit, and a queue of animation actions played one
// after another.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/DebuffType.h"
#include "core/define/GObject.h"
#include "core/player/ProtectedValues.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine
namespace widgets {
class SpriteRenderer;
}

enum class ActorState : int32_t {
    Idle = 0,
    Move = 1,
    Ready = 2,
    Defence = 3,
    Attack = 4,
    Damage = 5,
    Die = 6,
    Appear = 7,
    Skill = 8,
};

class GClient : public GObject {
    TZ_COMPONENT(GClient)
  public:
    static constexpr const char* kTintProperty = "_ColorRGBA_Color_1";

    engine::Animator* m_anim = nullptr;     // in the actor's subtree
    engine::Node* m_headPositon = nullptr;  // optional head marker
    engine::Node* m_attPosition = nullptr;  // optional attack-origin marker
    float m_radius = 0.6f;
    widgets::SpriteRenderer* m_shadow = nullptr;

    // 1 alive, -1 dying, 0 dead and reported (or inactive).
    float lifeState = 0;
    float stateTime = 0;
    float motionTime = 0;
    DebuffType debuffType = DebuffType::None;
    double debuffValue = 0;
    float debuffTime = 0;

    GClient() = default;
    GClient(const GClient& o);

    engine::Animator* anim() const { return m_anim; }
    void SetAnim(engine::Animator* a) { m_anim = a; }
    void SetHeadPosition(engine::Node* marker) { m_headPositon = marker; }
    engine::Node* attPositionObject() const { return m_attPosition; }
    float radius() const { return m_radius; }
    widgets::SpriteRenderer* GetShadowRenderer() const { return m_shadow; }
    const std::vector<widgets::SpriteRenderer*>& GetSpriteArray() const { return m_sprites; }

    int32_t healthPoint() const { return m_healthPoint.GetValue(); }
    void SetHealthPoint(int32_t v) { m_healthPoint.SetValue(v); }
    int32_t healthPointMax() const { return m_healthPointMax.GetValue(); }
    void SetHealthPointMax(int32_t v) { m_healthPointMax.SetValue(v); }
    int32_t attPoint() const { return m_attPoint.GetValue(); }
    void SetAttPoint(int32_t v) { m_attPoint.SetValue(v); }
    ActorState currState() const { return m_currState; }
    int isColoringDamage() const { return m_isColoringDamage; }

    bool isBoss() const { return m_cltType == ObjectKind::Boss; }
    bool isEnemy() const { return m_cltType == ObjectKind::Mob || m_cltType == ObjectKind::Boss; }

    // ---- overridable operations ----
    // Tints the actor for `seconds`, counted down by TickFlash rather than a routine, since actors are hit
    // many times a second (a routine's frame would be a heap allocation per hit). A flash that starts
    // while another runs does nothing; false then.
    bool StartFlash(engine::Color color, float seconds);
    void TickFlash(float dt);
    // Ends a running flash at once.
    void EndFlash();
    virtual void StartBlow(engine::Vec3 position, int value) {}
    virtual void UpdateIdle(float dt) {}
    // 0 ignored, -1 dodged, 1 hit, 2 killed; `damage` becomes what was dealt.
    virtual int SetDamage(GObject* attacker, int64_t& damage) { return 0; }
    virtual int64_t GetHealthPointOfRate(int64_t rate) const;
    virtual void AddedHealthPoint(int amount);
    virtual bool isAlive(ObjectKind kind) const;
    virtual void SetDebuffState(DebuffType type, double value) {}
    virtual void UpdateMove(float dt) {}
    virtual void AddedHealthPointOfRate(double rate, int add);
    virtual bool isAlive() const;
    virtual engine::Vec3 GetCenter() const;
    virtual void SetState(ActorState state, const std::string& name = {}, int value = 0) {
        m_currState = state;
    }
    virtual void UpdateAttack(float dt) {}

    engine::Node* GetHeadObject();
    engine::Vec3 headPosition() const;
    engine::Vec3 damageTextPosition() const;
    engine::Vec3 attPosition() const;

    void SettingAllSpriteMaterials(engine::Color color);
    void InitializeMaterials();
    void AddMotionAnimations(const std::string& name, const std::vector<int>& actions);
    void NextAnimationOfMotion();
    const std::vector<int>& MotionQueue() const { return m_motionQueue; }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
    // A flash turned on or off, for what the actor shows beside its own sprites.
    virtual void OnFlash(bool on) {}

    ProtectedInt m_healthPoint;
    ProtectedInt m_healthPointMax;
    ProtectedInt m_attPoint;
    ActorState m_currState = ActorState::Idle;
    int m_isColoringDamage = 0;
    float m_flashLeft = 0;

  private:
    std::vector<widgets::SpriteRenderer*> m_sprites;
    std::map<std::string, std::vector<int>> m_motions;
    std::vector<int> m_motionQueue;
};
