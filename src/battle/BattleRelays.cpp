#include "battle/BattleRelays.h"

#include <string>

#include "battle/GClient.h"
#include "battle/GPlayer.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace {
template <class T>
void RemapComponent(const engine::CloneMap& map, T*& p) {
    if (p) p = dynamic_cast<T*>(map.Remap(static_cast<engine::Component*>(p)));
}
}  // namespace

void ColliderEvent::OnTriggerEnter(engine::Collider& other) {
    if (m_sender) m_sender->DeliverTriggerEnter(other);
}

void ColliderEvent::OnCollisionStart(engine::Collider& other) {
    if (m_sender) m_sender->DeliverCollisionStart(other);
}

void ColliderEvent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_sender);
}

void GObjectShield::OnTriggerEnter(engine::Collider&) {
    if (GPlayer::instance) GPlayer::instance->IncreaseShieldTrigger();
}

void UIGaugeHP::Initialize(GClient* actor) {
    target = actor;
    shownHealth = actor ? actor->healthPoint() : 0;
    Draw();
}

void UIGaugeHP::Draw() {
    if (!target) return;
    const int32_t hp = target->healthPoint(), max = target->healthPointMax();
    // A maximum of 0 shows an empty bar rather than a ratio of nothing.
    if (progress) progress->SetFillAmount(max > 0 ? static_cast<float>(hp) / static_cast<float>(max) : 0.0f);
    if (label) label->SetText(std::to_string(hp));
}

void UIGaugeHP::OnFrame() {
    if (!target) return;
    const int64_t hp = target->healthPoint();
    if (hp == shownHealth) return;
    Draw();
    shownHealth = hp;
    if (!target->isAlive()) GetNode()->SetActive(false);
}

void UIGaugeHP::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, progress);
    RemapComponent(map, label);
    RemapComponent(map, target);
}
