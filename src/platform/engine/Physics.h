#pragma once
// The contacts and queries of one world, on Box2D's collision parts: colliders are proxies in a
// b2DynamicTree, overlaps are exact (b2TestOverlap), and the set of overlapping pairs is our own.
//
// Colliders sit in one tree per layer, and a search visits only the trees of the layers the collision
// matrix (or the query's mask) lets it meet; a proxy whose box still fits its fattened box stays where it
// is in its tree, and a world shape is rebuilt only when its object moved, turned or scaled. Colliders of
// a probe layer (fast shots, which move every step) sit in no tree: each of them looks for its overlaps at
// every step and nothing looks for them, so no tree is rebuilt under them.
//
// Each fixed step (a World::HookStage::FixedStep hook):
//   1. bodies     every enabled Body moves by velocity x fixed dt
//   2. proxies    colliders whose transform, layer or shape changed get a new world shape and proxy
//                 (position writes and teleports are found here)
//   3. pairs      moved colliders look for overlaps the layer matrix allows; pairs that stopped
//                 overlapping end
//   4. delivery   after all of that, never inside Box2D code: exits first, then enters and collision
//                 starts, each ordered by (lower collider id, higher collider id); a pair goes to the
//                 lower id's object first. Exits of pairs ended by a disable come at the next step, to
//                 the side that is still simulated.
// Delivery holds handles, so a handler may disable, destroy or even unload anything: events whose
// colliders are gone, disabled or being destroyed are skipped, and a pair whose enter was skipped ends
// without an exit. A collider being destroyed takes part in nothing from the moment Destroy is called
// (on it or an object above it): it never receives an event again, and its partners get no exit for it.
//
// Queries use the transforms as they are at the call (changed colliders are brought up to date first),
// include triggers, skip colliders being destroyed, and return results ordered by collider id.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

class b2DynamicTree;

namespace engine {

class World;
namespace physics_internal {
struct WorldShape;
}

class Physics : public WorldService {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // The physics of `world`, created on first use; it lives until the world is destroyed.
    static Physics& Of(World& world);
    // Null when `world` has none yet.
    static Physics* Find(const World& world);

    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    World& GetWorld() const { return world_; }

    // Layer collision matrix: which layers' colliders meet. Symmetric; every pair meets by default.
    // A change takes effect at the next step (pairs that may no longer meet end there).
    void SetLayerCollision(int a, int b, bool collide);
    // By layer name; unknown names are logged and ignored.
    void SetLayerCollision(std::string_view a, std::string_view b, bool collide);
    bool LayersCollide(int a, int b) const;
    // A probe layer's colliders sit in no tree (see above); the pairs and events are the same either way.
    void SetProbeLayer(std::string_view layerName, bool probe = true);
    bool IsProbeLayer(int layer) const { return (probeLayers_ & LayerBit(layer)) != 0; }
    // Bit of one layer for query masks (0 for a layer outside 0..31).
    static uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    // Mask of the named layers of this world; unknown names are logged and left out.
    uint32_t MaskOf(std::initializer_list<std::string_view> layerNames) const;

    // One physics step over the fixed dt (the fixed-step hook calls it; a benchmark may too). Refused while
    // its own contacts are being delivered.
    void Step();

    // Overlap queries: `out` is cleared and filled with the simulated colliders on a layer of `layerMask`
    // whose shapes overlap (edges touching count), ordered by id. They return the count.
    size_t OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider*>& out);
    size_t OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider*>& out);
    // A box of `size` centred on `center`, turned by `angleDegrees` about z.
    size_t OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask,
                      std::vector<Collider*>& out);
    // The axis-aligned rectangle between two corners, in any order.
    size_t OverlapArea(Vec2 cornerA, Vec2 cornerB, uint32_t layerMask, std::vector<Collider*>& out);
    // Both simulated here, not on one body, their layers meet and their shapes overlap as they stand now.
    bool IsTouching(const Collider& a, const Collider& b);

    // Diagnostics.
    size_t ColliderCount() const { return liveCount_; }
    size_t PairCount() const { return pairs_.size(); }
    uint64_t StepCount() const { return steps_; }

    // Used by Collider and Body.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Body& b);
    void Unregister(Body& b);
    bool Contains(const Collider& c, Vec2 point);
    Bounds BoundsOf(const Collider& c);
    // Whether the collider, its object or one above it is being destroyed.
    static bool IsGoing(const Collider& c);
    // Made by World::Service; use Of().
    explicit Physics(World& world);

  private:
    struct Entry;
    struct Pair {
        uint64_t key;  // lower id << 32 | higher id
        int32_t slotA, slotB;
        bool trigger;
        bool announced;  // its enter went out, so its end is worth an exit
    };
    enum class EventKind : uint8_t { Exit, Enter, CollisionStart };
    struct Event {
        uint64_t key;
        HandleId a, b;  // collider components, lower id first
        EventKind kind;
        uint8_t sides;  // bit 0: deliver to a, bit 1: deliver to b
    };

    Entry* EntryOf(const Collider& c);
    // Brings one collider's world shape and pair inputs up to date; marks it moved when they changed.
    void Refresh(int32_t slot);
    void KeepScratchRoom();
    void RefreshAll();
    void MarkMoved(int32_t slot);
    void FindPairs();
    void Deliver();
    void DeliverOne(const Event& e);
    Pair* FindPair(uint64_t key);
    bool Meet(const Entry& a, const Entry& b) const;
    // Runs a query against `queryShape_` (a point when `point` is set).
    size_t RunQuery(bool point, uint32_t layerMask, std::vector<Collider*>& out);
    Collider* Resolve(HandleId id) const;

    World& world_;
    b2DynamicTree& Tree(int layer);
    // The entry's proxy into the tree of its layer, and out of its tree, keeping the trees' counts.
    void InsertProxy(Entry& e, int32_t slot);
    void RemoveProxy(Entry& e);
    // Calls f(tree) for every non-empty tree of a layer in `mask`.
    template <class F>
    void ForTrees(uint32_t mask, F&& f);

    std::array<std::unique_ptr<b2DynamicTree>, 32> trees_;
    std::array<uint32_t, 32> treeCounts_{};
    uint32_t probeLayers_ = 0;
    std::vector<int32_t> probes_;  // slots of the colliders that sit in no tree
    uint32_t treesInUse_ = 0;
    uint32_t masks_[32];
    std::vector<Entry> entries_;
    std::vector<int32_t> freeSlots_;
    size_t liveCount_ = 0;
    uint32_t nextId_ = 1;
    std::vector<Body*> bodies_;
    uint32_t bodyEpoch_ = 1;
    bool delivering_ = false;
    uint64_t steps_ = 0;

    // Scratch kept between steps so a warm step does not allocate.
    std::vector<int32_t> moved_;
    std::vector<Pair> pairs_;
    std::vector<Pair> candidates_;
    std::vector<Pair> nextPairs_;
    std::vector<Event> events_;
    std::vector<Event> pendingExits_;
    std::vector<int32_t> queryHits_;
    std::unique_ptr<physics_internal::WorldShape> queryShape_;
};

}  // namespace engine
