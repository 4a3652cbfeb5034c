/*
 * Passes engine callbacks on to battle objects and keeps health gauges in step with their actors.
 * A gauge is created and initialized with its actor, redraws itself from OnFrame when health
 * changes, and moves when Follow is called.
 */
#include "battle/BattleRelays.h"

#include <string>

#include "battle/GClient.h"
#include "battle/GPlayer.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"

void ColliderEvent::OnTriggerEnter(engine::Collider& other) {
    if (m_sender) m_sender->DeliverTriggerEnter(other);
}

void ColliderEvent::OnCollisionStart(engine::Collider& other) {
    if (m_sender) m_sender->DeliverCollisionStart(other);
}

// A clone starts with the template's pointer; remapping aims it at the matching object in the
// copied tree.
void ColliderEvent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_sender);
}

void GObjectShield::OnTriggerEnter(engine::Collider&) {
    if (GPlayer::instance) GPlayer::instance->IncreaseShieldTrigger();
}

UIGaugeHP* UIGaugeHP::Create(GameBasic& scene, std::string_view name, GClient* actor) {
    if (!scene.panelNorm) return nullptr;
    engine::Node* g = scene.CreateObjectOfPool(name, scene.panelNorm->GetNode());
    if (!g) return nullptr;
    g->SetLocalScale({1, 1, 1});
    g->SetLocalPosition({1000, 1000, 0});
    auto* gauge = g->GetComponent<UIGaugeHP>();
    if (gauge) gauge->Initialize(actor);
    return gauge;
}

void UIGaugeHP::Follow(const GameBasic& scene) {
    if (!target) return;
    const engine::Vec3 at = target->headPosition() + engine::Vec3{0, 0.1f, 0};
    engine::Node* g = GetNode();
    // The position is converted relative to the gauge's own parent, because it is set as a local
    // position.
    g->SetLocalPosition(scene.Convert2DPositionToUIPosition(at, g->Parent(), scene.m_camera[1]));
}

void UIGaugeHP::Initialize(GClient* actor) {
    target = actor;
    // Seeded with the value Draw is about to show, so the first OnFrame does not redraw it.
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
    // Reached only on a frame where health changed; nothing in this class turns the gauge on
    // again.
    if (!target->isAlive()) GetNode()->SetActive(false);
}

void UIGaugeHP::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, progress);
    RemapComponent(map, label);
    RemapComponent(map, target);
}
