/*
 * Ties colliders and bodies to their world's Physics and turns polygon outlines into convex
 * pieces. Enabling registers a component and disabling unregisters it; a collider asks Physics for
 * contact answers, but can work out its own bounds while unregistered. Shape setters bump the
 * shape version as the sign that a world shape is stale. SetPoints cleans the outline, makes it
 * counter-clockwise, then splits it as a convex fan, by ear clipping, or through its hull, in that
 * order of preference.
 */
#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PhysicsShapes.h"
#include "platform/engine/World.h"

namespace engine {

// ---- collider ----

Collider::~Collider() {
    // Disabling always unregisters first; this only guards against an owner that outlived its world.
    World* w = World::Current();
    // physics_ is only compared until it proves to be the current world's Physics; following it
    // earlier could reach an object that is already gone.
    if (physics_ && w && Physics::Find(*w) == physics_) physics_->Unregister(*this);
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    MarkShapeChanged();
}

bool Collider::IsSimulated() const {
    return physics_ && slot_ >= 0 && !Physics::IsGoing(*this);
}

int Collider::Layer() const {
    return GetNode() ? GetNode()->Layer() : 0;
}

const std::string& Collider::Tag() const {
    // Returned by reference, so the empty tag has to outlive the call.
    static const std::string kNone;
    return GetNode() ? GetNode()->Tag() : kNone;
}

bool Collider::CompareTag(std::string_view tag) const {
    return Tag() == tag;
}

Body* Collider::AttachedBody() const {
    // A disabled body does not end the search; an active one higher up still counts.
    for (Node* n = GetNode(); n; n = n->Parent())
        if (Body* b = n->GetComponent<Body>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    if (physics_ && slot_ >= 0) return physics_->BoundsOf(*this);
    if (!GetNode()) return {};
    physics_internal::WorldShape shape;
    const Affine& m = GetNode()->WorldMatrix();
    physics_internal::BuildWorldShape(*this, m, shape);
    // Box2D's extents are half sizes, and the flat shape gets no depth.
    b2Vec2 c = shape.aabb.GetCenter(), e = shape.aabb.GetExtents();
    return {{c.x, c.y, m.t.z}, {e.x, e.y, 0}};
}

bool Collider::OverlapPoint(Vec2 world) const {
    return IsSimulated() && physics_->Contains(*this, world);
}

bool Collider::IsTouching(const Collider& other) const {
    return physics_ && physics_->IsTouching(*this, other);
}

void Collider::OnEnable() {
    Physics::Of(GetWorld()).Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

// ---- shapes ----

void CircleCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    MarkShapeChanged();
}

void BoxCollider::SetSize(Vec2 size) {
    size_ = {std::abs(size.x), std::abs(size.y)};
    MarkShapeChanged();
}

namespace {

constexpr float kWeld = 1e-5f;   // points closer than this are one point
constexpr float kFlat = 1e-9f;   // cross products below this are straight or degenerate
constexpr size_t kMaxPiece = 8;  // Box2D's limit on polygon vertices

// Twice the signed area of the triangle o, a, b; positive when b lies to the left of the line from
// o to a. (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum: positive for counter-clockwise outlines. A unit square gives 1, or -1 when listed
// clockwise.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops repeated points and points on a straight line between their neighbours.
void Simplify(std::vector<Vec2>& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vec2& prev = p[(i + p.size() - 1) % p.size()];
            const Vec2& next = p[(i + 1) % p.size()];
            bool repeated = (p[i] - prev).SqrLength() <= kWeld * kWeld;
            bool straight =
                std::abs(Cross(prev, p[i], next)) <= kFlat;  // on the line, or a spike with no area
            if (repeated || straight) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                // Removing a point gives its neighbours new neighbours, so the scan starts over
                // until a full pass removes nothing.
                break;
            }
        }
    }
}

bool IsConvex(const std::vector<Vec2>& p) {  // p is counter-clockwise
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -kFlat) return false;
    return true;
}

// Splits a convex counter-clockwise outline into fans of at most 8 points.
void SplitConvex(const std::vector<Vec2>& p, std::vector<Vec2>& verts, std::vector<uint8_t>& sizes) {
    if (p.size() <= kMaxPiece) {
        verts.insert(verts.end(), p.begin(), p.end());
        sizes.push_back(static_cast<uint8_t>(p.size()));
        return;
    }
    // Every fan starts at p[0], and the next one begins at the last point of the one before, so no
    // gap is left. Ten points give p0 with p1 to p7 (8 points), then p0 with p7 to p9 (4 points).
    for (size_t start = 1; start + 1 < p.size(); start += kMaxPiece - 2) {
        size_t end = std::min(start + kMaxPiece - 2, p.size() - 1);
        verts.push_back(p[0]);
        for (size_t i = start; i <= end; ++i) verts.push_back(p[i]);
        sizes.push_back(static_cast<uint8_t>(end - start + 2));
    }
}

bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge count as inside, so a vertex touching a candidate ear blocks it.
    return Cross(a, b, q) >= -kFlat && Cross(b, c, q) >= -kFlat && Cross(c, a, q) >= -kFlat;
}

// Ear clipping of a simple counter-clockwise outline into triangles; false when it finds no ear (the
// outline crosses itself).
bool EarClip(std::vector<Vec2> p, std::vector<Vec2>& verts, std::vector<uint8_t>& sizes) {
    // Each round cuts off one corner, so n points end as n - 2 triangles: five points give two
    // ears and the remaining triangle.
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            size_t ia = (i + p.size() - 1) % p.size(), ib = (i + 1) % p.size();
            Vec2 a = p[ia], b = p[i], c = p[ib];
            if (Cross(a, b, c) <= kFlat) continue;  // reflex or straight corner
            // A convex corner is an ear only if no other vertex lies in its triangle; otherwise
            // the cut could leave the outline.
            bool empty = true;
            for (size_t j = 0; j < p.size() && empty; ++j)
                if (j != ia && j != i && j != ib) empty = !InTriangle(p[j], a, b, c);
            if (!empty) continue;
            verts.insert(verts.end(), {a, b, c});
            sizes.push_back(3);
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // Triangles cut so far stay in the output; the caller has to clear them.
        if (!clipped) return false;
    }
    verts.insert(verts.end(), p.begin(), p.end());
    sizes.push_back(3);
    return true;
}

// Monotone chain: points sorted by x, then y, are walked forward for the lower side and back for
// the upper, dropping each point that makes no left turn. The result is counter-clockwise without
// straight points. p must not be empty, as the second walk starts from size - 1.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= kFlat) --k;
        h[k++] = p[i];
    }
    // t keeps the upper walk from popping points of the finished lower side.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= kFlat) --k;
        h[k++] = p[i];
    }
    // The walk ends on the point it began with, so the last entry is a repeat.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

}  // namespace

bool PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    // Cleared and marked before any check, so a refused outline leaves no pieces of the previous
    // shape. points_ keeps the outline as given.
    pieceVerts_.clear();
    pieceSizes_.clear();
    MarkShapeChanged();
    std::vector<Vec2> p = points_;
    Simplify(p);
    float area = p.size() >= 3 ? SignedArea(p) : 0.0f;
    if (std::abs(area) <= kFlat) {
        LogWarning("polygon collider on \"{}\" has no area ({} points); it meets nothing",
                   GetNode() ? GetNode()->Name() : "", points_.size());
        return false;
    }
    // The convexity test and ear clipping both read a left turn as convex, which holds only for
    // counter-clockwise order.
    if (area < 0) std::reverse(p.begin(), p.end());
    if (IsConvex(p)) {
        SplitConvex(p, pieceVerts_, pieceSizes_);
    } else if (!EarClip(p, pieceVerts_, pieceSizes_)) {
        LogWarning("polygon collider on \"{}\" crosses itself; its hull is used",
                   GetNode() ? GetNode()->Name() : "");
        pieceVerts_.clear();
        pieceSizes_.clear();
        // EarClip worked on its own copy, so p is still the whole outline here.
        SplitConvex(Hull(p), pieceVerts_, pieceSizes_);
    }
    return true;
}

// ---- body ----

Body::~Body() {
    World* w = World::Current();
    if (physics_ && w && Physics::Find(*w) == physics_) physics_->Unregister(*this);
}

void Body::OnEnable() {
    Physics::Of(GetWorld()).Register(*this);
}

void Body::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

}  // namespace engine
