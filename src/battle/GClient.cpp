/*
 * Keeps an actor's health, hit tint and marker positions, with fallbacks where an optional marker
 * or the collider is absent. A flash goes from StartFlash through repeated TickFlash calls to
 * EndFlash, and m_isColoringDamage blocks a second one in between. A copy takes over settings and
 * values, remaps its pointers in OnCloned and gathers its own sprites in OnCreate.
 */
#include "battle/GClient.h"

#include <cmath>

#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/UIPanelBasic.h"

// m_sprites is not copied: it would point at the source's renderers, and a filled list would make
// OnCreate skip collecting the copy's own.
GClient::GClient(const GClient& o)
    : GObject(o),
      m_anim(o.m_anim),
      m_headPositon(o.m_headPositon),
      m_attPosition(o.m_attPosition),
      m_radius(o.m_radius),
      m_shadow(o.m_shadow),
      lifeState(o.lifeState),
      m_healthPoint(o.m_healthPoint.GetValue()),
      m_healthPointMax(o.m_healthPointMax.GetValue()),
      m_attPoint(o.m_attPoint.GetValue()),
      m_currState(o.m_currState),
      m_motions(o.m_motions) {}

void GClient::OnCloned(const engine::CloneMap& map) {
    GObject::OnCloned(map);
    RemapComponent(map, m_anim);
    map.RemapInPlace(m_headPositon);
    map.RemapInPlace(m_attPosition);
    RemapComponent(map, m_shadow);
}

void GClient::OnCreate() {
    GObject::OnCreate();
    if (m_anim && m_sprites.empty())
        m_anim->GetNode()->GetComponentsInChildren<widgets::SpriteRenderer>(m_sprites, true);
}

void GClient::OnEnable() {
    GObject::OnEnable();
    // Both are cleared together: with the clock at 0 and the flag still at 1, TickFlash would do
    // nothing and StartFlash would refuse from then on.
    m_isColoringDamage = 0;
    m_flashLeft = 0;
}

bool GClient::StartFlash(engine::Color color, float seconds) {
    if (m_sprites.empty() || m_isColoringDamage > 0) return false;
    m_isColoringDamage = 1;
    SettingAllSpriteMaterials(color);
    OnFlash(true);
    // Has to be above 0, since TickFlash ignores a clock already at 0 and would not reach
    // EndFlash.
    m_flashLeft = seconds;
    return true;
}

void GClient::TickFlash(float dt) {
    if (m_flashLeft <= 0) return;
    m_flashLeft -= dt;
    if (m_flashLeft <= 0) EndFlash();
}

void GClient::EndFlash() {
    m_flashLeft = 0;
    SettingAllSpriteMaterials(BalanceFormulas::colorBlack);
    OnFlash(false);
    m_isColoringDamage = 0;
}

int64_t GClient::GetHealthPointOfRate(int64_t rate) const {
    // Multiplies before dividing and cuts off the fraction: 15 percent of 250 is 3750 / 100 = 37.
    return rate * healthPointMax() / 100;
}

void GClient::AddedHealthPoint(int amount) {
    const int32_t hp = healthPoint(), max = healthPointMax();
    // Healing cannot revive an actor at 0 health. The sum below is 64-bit, so a large amount is
    // capped at the maximum instead of overflowing.
    if (hp <= 0 || hp >= max) return;
    const int64_t next = static_cast<int64_t>(hp) + amount;
    SetHealthPoint(static_cast<int32_t>(next > max ? max : next));
}

void GClient::AddedHealthPointOfRate(double rate, int add) {
    const int32_t hp = healthPoint(), max = healthPointMax();
    if (hp <= 0 || hp >= max) return;
    const double c = std::nearbyint(max * rate * 0.01 + add);  // the default mode rounds halves to even
    int amount;
    // The rate itself is the least amount healed when the percentage comes out smaller. With rate
    // 5 and add 0, a maximum of 250 gives 12.5, rounded to 12; a maximum of 50 gives 2.5, rounded
    // to 2, so 5 is used.
    if (c >= rate)
        amount = c < 1 ? 1 : static_cast<int>(c);
    else
        amount = static_cast<int>(rate);
    AddedHealthPoint(amount);
}

bool GClient::isAlive() const {
    return healthPoint() > 0 && GetNode() && GetNode()->ActiveInHierarchy() && lifeState >= 0;
}

bool GClient::isAlive(ObjectKind kind) const {
    return kind == m_cltType && isAlive();
}

engine::Vec3 GClient::GetCenter() const {
    if (m_collider && m_collider->GetNode()) return m_collider->GetBounds().center;
    engine::Vec3 p = worldPosition();
    p.y += m_radius;
    return p;
}

engine::Node* GClient::GetHeadObject() {
    return m_headPositon ? m_headPositon : GetNode();
}

engine::Vec3 GClient::headPosition() const {
    if (m_headPositon) return m_headPositon->Position();
    engine::Vec3 p = worldPosition();
    p.y += m_radius;
    return p;
}

engine::Vec3 GClient::damageTextPosition() const {
    return m_headPositon ? m_headPositon->Position() : worldPosition();
}

engine::Vec3 GClient::attPosition() const {
    return m_attPosition ? m_attPosition->Position() : worldPosition();
}

void GClient::SettingAllSpriteMaterials(engine::Color color) {
    for (widgets::SpriteRenderer* r : m_sprites) {
        if (!r || BalanceFormulas::tintExcludedNames.count(r->GetNode()->Name())) continue;
        r->SetMaterialColor(kTintProperty, color);
    }
}

void GClient::InitializeMaterials() {
    if (!m_sprites.empty()) SettingAllSpriteMaterials(BalanceFormulas::colorBlack);
}

void GClient::AddMotionAnimations(const std::string& name, const std::vector<int>& actions) {
    // The first list registered under a name stays; later ones for it are ignored.
    if (m_motions.count(name) || !m_anim || actions.empty()) return;
    m_motions.emplace(name, actions);
}

void GClient::NextAnimationOfMotion() {
    motionTime = 0;
    if (m_motionQueue.empty()) return;
    const int action = m_motionQueue.front();
    m_motionQueue.erase(m_motionQueue.begin());
    ChangeAnimAction(m_anim, action);
}
