/*
 * Turns circle, box and polygon colliders into Box2D shapes in world coordinates, and tests those
 * shapes against each other or against a point. A build fills the bounds and either the circle or
 * the list of convex pieces, overwriting whatever the caller's WorldShape held, so its storage can
 * serve many builds. Overlap rejects on the bounds first and then runs the exact test with
 * identity transforms, as the vertices are already placed. Contains goes straight to the circle or
 * the pieces.
 */
#include "platform/engine/PhysicsShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Collider.h"

namespace engine::physics_internal {

namespace {

// Below this area a piece is a line or a point and meets nothing.
constexpr float kMinArea = 1e-10f;

const b2Transform& Identity() {
    static const b2Transform t = [] {
        b2Transform x;
        x.SetIdentity();
        return x;
    }();
    return t;
}

// Fills a skinless convex polygon from counter-clockwise (or, mirrored, clockwise) world vertices.
// False when the vertices enclose no area.
bool FillPiece(b2PolygonShape& s, b2Vec2* v, int n) {
    // The sum is twice the signed area, positive for counter-clockwise order: the unit square
    // gives 2, hence the half in the test below.
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
    if (area < 0) {
        // A mirroring transform turns the winding round; without the reversal the normals below
        // would point inwards.
        std::reverse(v, v + n);
        area = -area;
    }
    if (area * 0.5f <= kMinArea) return false;
    b2Vec2 c(0, 0);
    for (int i = 0; i < n; ++i) {
        s.m_vertices[i] = v[i];
        c += v[i];
        b2Vec2 edge = v[(i + 1) % n] - v[i];
        // Gives (edge.y, -edge.x), the right-hand side of the edge: the bottom edge (1, 0) of a
        // counter-clockwise box gets (0, -1), which points outwards.
        b2Vec2 normal = b2Cross(edge, 1.0f);
        normal.Normalize();
        s.m_normals[i] = normal;
    }
    s.m_count = n;
    s.m_centroid = (1.0f / static_cast<float>(n)) * c;
    s.m_radius = 0;
    return true;
}

void Grow(b2AABB& box, b2Vec2 p) {
    box.lowerBound = b2Min(box.lowerBound, p);
    box.upperBound = b2Max(box.upperBound, p);
}

// Transforms a point of the z = 0 plane and drops the resulting z.
b2Vec2 ToWorld(const Affine& m, Vec2 local) {
    Vec3 w = m.Apply({local.x, local.y, 0});
    return {w.x, w.y};
}

// Adds one piece given in the collider's local space; the bounds cover it even when it has no area.
void AddPiece(WorldShape& out, size_t& used, const Affine& m, const Vec2* local, int n, Vec2 offset,
              bool& first) {
    // Needs n to be at most b2_maxPolygonVertices.
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        v[i] = ToWorld(m, local[i] + offset);
        if (first) {
            // The first vertex replaces the bounds left from an earlier build; growing them
            // instead would keep the old area covered.
            out.aabb.lowerBound = out.aabb.upperBound = v[i];
            first = false;
        } else {
            Grow(out.aabb, v[i]);
        }
    }
    // A flat piece leaves `used` unchanged, so the next piece overwrites its slot: of three pieces
    // with the second flat, slots 0 and 1 end up filled and the caller trims to 2.
    if (used == out.pieces.size()) out.pieces.emplace_back();
    if (FillPiece(out.pieces[used], v, n)) ++used;
}

}  // namespace

void BuildWorldShape(const Collider& c, const Affine& m, WorldShape& out) {
    const Vec2 offset = c.Offset();
    switch (c.GetShape()) {
        case Collider::Shape::Circle: {
            auto& circle = static_cast<const CircleCollider&>(c);
            // A circle stays a circle under uneven scale and takes the larger axis: lengths 2 and
            // 3 with radius 0.5 give 1.5. Lengths have no sign, so mirroring changes nothing.
            float sx = Vec3{m.m[0], m.m[1], m.m[2]}.Length();
            float sy = Vec3{m.m[3], m.m[4], m.m[5]}.Length();
            b2Vec2 centre = ToWorld(m, offset);
            MakeCircle({centre.x, centre.y}, circle.Radius() * std::max(sx, sy), out);
            return;
        }
        case Collider::Shape::Box: {
            Vec2 h = static_cast<const BoxCollider&>(c).Size() * 0.5f;
            const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            out.isCircle = false;
            size_t used = 0;
            bool first = true;
            AddPiece(out, used, m, corners, 4, offset, first);
            out.pieces.resize(used);
            return;
        }
        case Collider::Shape::Polygon: {
            auto& poly = static_cast<const PolygonCollider&>(c);
            out.isCircle = false;
            size_t used = 0, at = 0;
            bool first = true;
            // The pieces' vertices lie end to end: sizes 4 and 3 read vertices 0 to 3, then 4 to
            // 6.
            for (uint8_t n : poly.PieceSizes()) {
                AddPiece(out, used, m, poly.PieceVertices().data() + at, n, offset, first);
                at += n;
            }
            if (first) {  // no outline: a point at the offset, meeting nothing
                b2Vec2 p = ToWorld(m, offset);
                out.aabb.lowerBound = out.aabb.upperBound = p;
            }
            out.pieces.resize(used);
            return;
        }
    }
}

void MakeCircle(Vec2 center, float radius, WorldShape& out) {
    out.isCircle = true;
    out.pieces.clear();
    out.circle.m_p.Set(center.x, center.y);
    // A negative radius becomes 0, a point, which unlike a flat polygon can still touch other
    // shapes.
    out.circle.m_radius = std::max(radius, 0.0f);
    b2Vec2 r(out.circle.m_radius, out.circle.m_radius);
    out.aabb.lowerBound = out.circle.m_p - r;
    out.aabb.upperBound = out.circle.m_p + r;
}

void MakeBox(Vec2 center, Vec2 halfSize, float angle, WorldShape& out) {
    out.isCircle = false;
    float c = std::cos(angle), s = std::sin(angle);
    const Vec2 corners[4] = {{-halfSize.x, -halfSize.y},
                             {halfSize.x, -halfSize.y},
                             {halfSize.x, halfSize.y},
                             {-halfSize.x, halfSize.y}};
    b2Vec2 v[4];
    // Rotates each corner about the box's centre, then moves it: at a quarter turn the corner (2,
    // 1) lands at (-1, 2) from the centre.
    for (int i = 0; i < 4; ++i) {
        v[i].Set(center.x + c * corners[i].x - s * corners[i].y,
                 center.y + s * corners[i].x + c * corners[i].y);
        if (i == 0)
            out.aabb.lowerBound = out.aabb.upperBound = v[0];
        else
            Grow(out.aabb, v[i]);
    }
    out.pieces.resize(1);
    if (!FillPiece(out.pieces[0], v, 4)) out.pieces.clear();
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    // A shape without pieces still has bounds and may pass here; the loops below then find nothing
    // and give false.
    if (!b2TestOverlap(a.aabb, b.aabb)) return false;
    if (a.isCircle && b.isCircle) {
        float r = a.circle.m_radius + b.circle.m_radius;
        return b2DistanceSquared(a.circle.m_p, b.circle.m_p) <= r * r;
    }
    // At least one shape has pieces by now, so `poly` is never the circle.
    const WorldShape& poly = a.isCircle ? b : a;
    const WorldShape& other = a.isCircle ? a : b;
    for (const b2PolygonShape& p : poly.pieces) {
        if (other.isCircle) {
            if (b2TestOverlap(&p, 0, &other.circle, 0, Identity(), Identity())) return true;
            continue;
        }
        for (const b2PolygonShape& q : other.pieces)
            if (b2TestOverlap(&p, 0, &q, 0, Identity(), Identity())) return true;
    }
    return false;
}

bool Contains(const WorldShape& s, b2Vec2 p) {
    if (s.isCircle) return b2DistanceSquared(s.circle.m_p, p) <= s.circle.m_radius * s.circle.m_radius;
    constexpr float kEdge = 1e-6f;  // points on an edge count as inside
    // A point is inside a convex piece when it is behind every edge. For a top edge at y = 1 with
    // normal (0, 1), y = 0.5 gives -0.5 and passes, y = 1.5 gives 0.5 and fails.
    for (const b2PolygonShape& piece : s.pieces) {
        bool inside = true;
        for (int i = 0; i < piece.m_count && inside; ++i)
            inside = b2Dot(piece.m_normals[i], p - piece.m_vertices[i]) <= kEdge;
        if (inside) return true;
    }
    return false;
}

}  // namespace engine::physics_internal
