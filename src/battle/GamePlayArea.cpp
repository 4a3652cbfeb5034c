// The battle's geometry: game area, target search, hero clamp, camera follow and spawn points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/GEnemy.h"
#include "battle/GamePlay.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace {
// Keeps v at least h inside [c - e, c + e]; the lower bound wins when the span is narrower than 2 h.
float KeepInside(float v, float c, float e, float h) {
    // With c = 0, e = 5 and h = 2 the allowed span is -3 to 3, so v = 4 gives 3, v = -6 gives -3
    // and v = 1 stays 1.
    if (v < c - e + h) return c - e + h;
    if (v > c + e - h) return c + e - h;
    return v;
}
}  // namespace

bool GamePlay::IsPositionInGameArea(engine::Vec3 p) const {
    // Without a game area every position counts as inside, so the target searches then filter by
    // range alone. With one, the edges count as inside and z is ignored.
    if (!gameArea) return true;
    const engine::Bounds b = gameArea->GetBounds();
    const engine::Vec3 lo = b.Min(), hi = b.Max();
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y;
}

bool GamePlay::IsObjectInGameArea(const GObject* object) const {
    return object && IsPositionInGameArea(object->worldPosition());
}

bool GamePlay::IsCandidate(const GEnemy* e, const GObject* from, float range) const {
    // The Idnr test keeps a searcher that is itself an enemy from finding itself. A null from is
    // refused here, which is why the searches below can use from without a check of their own.
    if (!e || !from || e->Idnr() == from->Idnr() || !IsObjectInGameArea(e)) return false;
    return engine::Vec3::Distance(from->worldPosition(), e->worldPosition()) <= range;
}

GEnemy* GamePlay::FindNearestEnemyInRange(const GObject* from, float range) const {
    GEnemy* best = nullptr;
    float bestDistance = 0;
    for (GEnemy* e : enemies) {
        if (!IsCandidate(e, from, range)) continue;
        const float d = engine::Vec3::Distance(from->worldPosition(), e->worldPosition());
        // The strict comparison keeps the earlier enemy in the list when two are equally far.
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

void GamePlay::FindNearEnemyInRange(std::vector<GObject*>& list, const GObject* from, float range,
                                    int maxCount) const {
    for (GEnemy* e : enemies) {
        if (!IsCandidate(e, from, range)) continue;
        // The list is not cleared first, so what the caller already put in it counts towards
        // maxCount: with 2 entries and a maxCount of 5, at most three are added. They come in the
        // order of enemies, not by distance.
        list.push_back(e);
        if (static_cast<int>(list.size()) >= maxCount) return;
    }
}

GEnemy* GamePlay::FindRandomEnemyInRange(std::vector<GEnemy*>& list, const GObject* from, float range) const {
    list.clear();
    for (GEnemy* e : enemies)
        if (IsCandidate(e, from, range)) list.push_back(e);
    // This must come before the draw, since an empty list has no index to pick. On return the list
    // still holds every candidate, not just the chosen one.
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(engine::Random::Gameplay().Range(0, static_cast<int>(list.size())))];
}

void GamePlay::ClampPlayerToArea() {
    GClient* hero = Hero();
    if (!gameArea || !hero) return;
    // The limit is a square around the world origin; gameArea only decides whether the clamp runs
    // at all.
    const float limit = BalanceFormulas::playerAreaHalfSize - 0.6f;
    const engine::Vec3 p = hero->worldPosition();
    const engine::Vec3 q{std::clamp(p.x, -limit, limit), std::clamp(p.y, -limit, limit), p.z};
    // Leaving early keeps the velocity of a hero who is inside the square; only one who was moved
    // back is stopped.
    if (q == p) return;
    hero->SetWorldPosition(q);
    if (auto* body = hero->GetNode()->GetComponent<engine::Body>()) body->SetVelocity({0, 0});
}

void GamePlay::UpdateCameraFollow() {
    GClient* hero = Hero();
    if (!m_camera2d || !gameArea || !hero) return;
    const engine::Vec3 h = hero->worldPosition();
    if (m_screenBlackObject) m_screenBlackObject->SetPosition(h);
    // orthographicSize is half the height of the view, so a size of 5 with an aspect of 0.5 gives
    // half extents of 5 by 2.5. The target is kept that far from the area's edges so the view
    // shows nothing beyond them.
    const float hy = m_camera2d->orthographicSize;
    const float hx = hy * m_camera2d->Aspect();
    const engine::Bounds area = gameArea->GetBounds();
    const float tx = KeepInside(h.x, area.center.x, area.extents.x, hx);
    const float ty = KeepInside(h.y, area.center.y, area.extents.y, hy);
    // At a smoothed frame time of 0.02 s, k is 0.1 and the camera closes a tenth of the gap. The
    // cap at 1 stops a frame longer than 0.2 s from overshooting the target.
    const float k = std::clamp(GetWorld().GetTime().smoothDeltaTime * 5.0f, 0.0f, 1.0f);
    engine::Node* cam = m_camera2d->GetNode();
    engine::Vec3 c = cam->Position();
    c.x += (tx - c.x) * k;
    c.y += (ty - c.y) * k;
    cam->SetPosition(c);
}

engine::Vec3 GamePlay::GetRandomSpawnPosition() const {
    GClient* hero = Hero();
    if (!gameArea || !hero) return {0, 0, 0};
    const float m = BalanceFormulas::GetSpawnMargin();
    const float theta = engine::Random::Gameplay().Range(0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
    const engine::Vec3 h = hero->worldPosition();
    const float px = h.x + std::cos(theta) * BalanceFormulas::spawnRadius;
    const float py = h.y + std::sin(theta) * BalanceFormulas::spawnRadius;
    const engine::Bounds area = gameArea->GetBounds();
    // A point on the circle that falls outside the area is pulled back to the margin, so near an
    // edge an enemy can appear closer to the hero than spawnRadius.
    return {KeepInside(px, area.center.x, area.extents.x, m),
            KeepInside(py, area.center.y, area.extents.y, m), 0};
}
