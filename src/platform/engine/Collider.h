#pragma once
// 2D colliders and the one kind of moving body, as components. A collider takes part in contacts and
// queries of its world's Physics (Physics.h) while it is enabled and its object is active; the shape
// follows the object's world transform (position, rotation, scale), read at each fixed step and query.
//
// Contacts go to every active and enabled component on the collider's own object, through
// OnTriggerEnter / OnTriggerExit (a pair where at least one side is a trigger) and OnCollisionStart
// (two solid colliders). Colliders that belong to one Body (the nearest Body on the object or above it)
// never meet each other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Physics;
class World;
class Body;

class Collider : public Component {
  public:
    enum class Shape { Circle, Box, Polygon };

    Collider() = default;
    // A copy has the shape and flags, never the registration or the id.
    Collider(const Collider& o) : Component(o), offset_(o.offset_), trigger_(o.trigger_) {}
    ~Collider() override;

    virtual Shape GetShape() const = 0;

    // Shape centre relative to the object, in the object's local space (so it turns and scales with it).
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger) { trigger_ = trigger; }

    // Stable for the collider's life once it first joined a world's physics; 0 before. Contacts and query
    // results are ordered by it.
    uint32_t Id() const { return id_; }
    // Taking part in contacts and queries (enabled, active in hierarchy, not being destroyed).
    bool IsSimulated() const;
    int Layer() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    // The nearest Body on the object or above it, if any.
    Body* AttachedBody() const;

    // World axis-aligned bounds of the shape as the object stands now (z is the object's).
    Bounds GetBounds() const;
    // Whether the shape as it stands now contains the world point (edges included).
    bool OverlapPoint(Vec2 world) const;
    // Both simulated, their layers meet and their shapes overlap as they stand now.
    bool IsTouching(const Collider& other) const;

    // Bumped by every shape change, so the physics knows when to rebuild the world shape.
    uint32_t ShapeVersion() const { return shapeVersion_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void MarkShapeChanged() { ++shapeVersion_; }

  private:
    friend class Physics;
    Vec2 offset_;
    bool trigger_ = false;
    uint32_t shapeVersion_ = 1;
    // Run-time registration, owned by Physics.
    uint32_t id_ = 0;
    int32_t slot_ = -1;
    Physics* physics_ = nullptr;
};

// A circle; its world radius is the radius times the larger of the object's world x and y scale.
class CircleCollider : public Collider {
    TZ_COMPONENT(CircleCollider)
  public:
    Shape GetShape() const override { return Shape::Circle; }
    float Radius() const { return radius_; }
    // Negative radii count as 0 (a point).
    void SetRadius(float radius);

  private:
    float radius_ = 0.5f;
};

// A rectangle of `Size` centred on the offset, turned and scaled with its object.
class BoxCollider : public Collider {
    TZ_COMPONENT(BoxCollider)
  public:
    Shape GetShape() const override { return Shape::Box; }
    Vec2 Size() const { return size_; }
    // Negative sizes count by their absolute value.
    void SetSize(Vec2 size);

  private:
    Vec2 size_{1, 1};
};

// A simple polygon (convex or not, either winding) of at least 3 points, offset, turned and scaled with
// its object. Kept as convex pieces of at most 8 points; a self-crossing outline falls back to its hull.
class PolygonCollider : public Collider {
    TZ_COMPONENT(PolygonCollider)
  public:
    Shape GetShape() const override { return Shape::Polygon; }
    const std::vector<Vec2>& Points() const { return points_; }
    // False (and no shape) when the outline has fewer than 3 distinct points or no area.
    bool SetPoints(std::vector<Vec2> points);

    // The convex pieces, counter-clockwise, in local space before the offset.
    size_t PieceCount() const { return pieceSizes_.size(); }
    const std::vector<Vec2>& PieceVertices() const { return pieceVerts_; }
    const std::vector<uint8_t>& PieceSizes() const { return pieceSizes_; }

  private:
    std::vector<Vec2> points_;
    std::vector<Vec2> pieceVerts_;
    std::vector<uint8_t> pieceSizes_;
};

// The hero's body: a linear velocity the physics step integrates into the object's position (no gravity,
// no forces). Everything else moves by position writes.
class Body : public Component {
    TZ_COMPONENT(Body)
  public:
    Body() = default;
    // A copy moves like the original but is not yet registered anywhere.
    Body(const Body& o) : Component(o), velocity_(o.velocity_) {}
    ~Body() override;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    Vec2 velocity_;
    Physics* physics_ = nullptr;
};

}  // namespace engine
