#pragma once
// Inside the physics layer only: colliders' shapes in world space as Box2D shapes, and the exact tests.
// Shapes are built in world coordinates (identity transforms), so any rotation, mirror or non-uniform
// scale of the object tree applies to the vertices directly. Polygons have no skin (radius 0), so touching
// means touching.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Collider;

namespace physics_internal {

struct WorldShape {
    bool isCircle = false;
    b2CircleShape circle;
    // Convex pieces; a box has one. Pieces with no area (a scale of 0) are left out, so such a shape meets
    // nothing.
    std::vector<b2PolygonShape> pieces;
    b2AABB aabb;
};

// Rebuilds `out` for the collider under the world transform `m`; reuses `out`'s storage.
void BuildWorldShape(const Collider& c, const Affine& m, WorldShape& out);
// A circle or a box (centre, half extents, angle in radians) in world space.
void MakeCircle(Vec2 center, float radius, WorldShape& out);
void MakeBox(Vec2 center, Vec2 halfSize, float angle, WorldShape& out);
bool Overlap(const WorldShape& a, const WorldShape& b);
bool Contains(const WorldShape& s, b2Vec2 p);

}  // namespace physics_internal
}  // namespace engine
