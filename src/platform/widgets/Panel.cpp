/*
 * Works out a panel's clip rectangle and inherited alpha, and the shift that keeps content within
 * that rectangle. The visibility test and the constraint both build on the final clip region, so
 * points are compared in the panel's own space. Moving a target turns that shift into a world
 * offset and applies it directly or through a spring.
 */
#include "platform/widgets/Panel.h"

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/Widget.h"

namespace widgets {

ClipRegion Panel::FinalClipRegion() const {
    if (clipping != Clipping::None || !GetNode())
        return {baseClipRegion.center + clipOffset, baseClipRegion.size};
    // Unclipped panels see what their camera sees.
    const engine::Node& n = *GetNode();
    if (engine::Camera* cam = FindUiCamera(n)) {
        engine::Vec3 a = n.InverseTransformPoint(cam->ViewportToWorldPoint({0, 0, 0}));
        engine::Vec3 b = n.InverseTransformPoint(cam->ViewportToWorldPoint({1, 1, 0}));
        // Sorted per axis, because a rotated or negatively scaled panel can swap the two corners.
        engine::Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {(lo + hi) * 0.5f, hi - lo};
    }
    const engine::World* w = engine::World::Current();
    return {clipOffset, w ? engine::Vec2{w->ScreenWidth(), w->ScreenHeight()} : engine::Vec2{}};
}

bool Panel::IsVisible(engine::Vec3 world) const {
    if (clipping == Clipping::None || !GetNode()) return true;
    return FinalClipRegion().Contains(GetNode()->InverseTransformPoint(world).xy());
}

float Panel::FinalAlpha() const {
    float a = 1;
    // Starts at the panel's own node, so its own alpha counts too: 0.5 inside 0.5 gives 0.25.
    for (const engine::Node* n = GetNode(); n; n = n->Parent())
        if (const Panel* p = n->GetComponent<Panel>()) a *= p->alpha;
    return a;
}

engine::Vec2 Panel::CalculateConstrainOffset(engine::Vec2 min, engine::Vec2 max) const {
    ClipRegion r = FinalClipRegion();
    engine::Vec2 areaMin = r.Min(), areaMax = r.Max();
    engine::Vec2 content = max - min, area = areaMax - areaMin;
    // Content wider than the area may move as far as it overhangs, but must keep covering the area.
    if (content.x > area.x) {
        // With an area from 0 to 100 and content from 10 to 160, d is 50 and the limits become -50
        // to 150. The shift is then -10, which puts the content at 0 to 150, still covering the
        // area.
        float d = content.x - area.x;
        areaMin.x -= d;
        areaMax.x += d;
    }
    if (content.y > area.y) {
        float d = content.y - area.y;
        areaMin.y -= d;
        areaMax.y += d;
    }
    engine::Vec2 off;
    if (min.x < areaMin.x) off.x += areaMin.x - min.x;
    if (max.x > areaMax.x) off.x -= max.x - areaMax.x;
    if (min.y < areaMin.y) off.y += areaMin.y - min.y;
    if (max.y > areaMax.y) off.y -= max.y - areaMax.y;
    return off;
}

bool Panel::ConstrainTargetToBounds(engine::Node& target, bool immediate) {
    if (!GetNode()) return false;
    engine::Bounds b = RelativeWidgetBounds(*GetNode(), target);
    engine::Vec2 off = CalculateConstrainOffset(b.Min().xy(), b.Max().xy());
    // The length is squared, so shifts under 0.001 units count as already inside.
    if (off.SqrLength() < 1e-6f) return false;
    engine::Vec3 worldOff = GetNode()->WorldMatrix().ApplyVector({off.x, off.y, 0});
    if (immediate) {
        target.SetPosition(target.Position() + worldOff);
    } else {
        SpringPosition* sp = SpringPosition::Begin(target, target.Position() + worldOff, 13);
        sp->worldSpace = true;
    }
    return true;
}

Panel* Panel::Find(const engine::Node* node) {
    return node ? node->GetComponentInParent<Panel>() : nullptr;
}

}  // namespace widgets
