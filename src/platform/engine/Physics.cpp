/*
 * Tracks which colliders overlap in a world, tells their components when pairs begin or end, and
 * answers overlap queries from the same data. Each collider owns a reusable slot in entries_, and
 * the trees, pairs and scratch lists refer to it by slot number. A step moves the bodies,
 * refreshes the entries, searches from the moved ones, merges the sorted finds into the sorted
 * pair list and then delivers events by handle. Queries run the same refresh, and whatever change
 * they notice stays marked for the next step's pair search.
 */
#include "platform/engine/Physics.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PhysicsShapes.h"
#include "platform/engine/World.h"

namespace engine {

using physics_internal::WorldShape;

namespace {

// The order of the arguments does not matter: ids 7 and 3 give 3 << 32 | 7 either way. Sorting by
// this key sorts by lower id, then by higher id.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
}

// Compares bits, not values, so 0.0 and -0.0 count as different; that costs one needless rebuild
// and misses no change.
bool SameAffine(const Affine& a, const Affine& b) {
    return std::memcmp(&a, &b, sizeof(Affine)) == 0;
}

// An exception ends only the handler that threw it. If it got past here, Deliver would not reach
// the line that clears delivering_, and every later step would be refused.
template <class F>
void CallHandler(Component* c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError("{} of {} threw: {}", step, c->TypeName(), e.what());
    } catch (...) {
        LogError("{} of {} threw", step, c->TypeName());
    }
}

}  // namespace

// What one collider looked like when last refreshed. Refresh compares these copies with the live
// object to decide whether anything must be rebuilt or searched again.
struct Physics::Entry {
    Collider* collider = nullptr;  // null: a free slot
    HandleId handle;
    // Belongs to the collider and survives disabling and enabling, while the slot number is handed
    // on to others. Pair keys are therefore built from ids.
    uint32_t id = 0;
    int32_t proxy = b2_nullNode;
    int layer = 0;
    int treeLayer = 0;   // the tree the proxy sits in
    bool probe = false;  // in no tree: a collider of a probe layer
    // True while the slot is listed in moved_; the two must change together.
    bool moved = false;
    // Still registered, but it or an object above it is being destroyed, so searches and queries
    // pass it over.
    bool going = false;
    uint32_t shapeVersion = 0;
    Affine matrix;
    WorldShape shape;
    const Body* body = nullptr;
    const Node* parent = nullptr;
    // The value of bodyEpoch_ when body was looked up; a different current value means the cached
    // body may be out of date.
    uint32_t bodyEpoch = 0;
};

// ---- the world's physics ----

Physics& Physics::Of(World& world) {
    return world.Service<Physics>();
}

Physics* Physics::Find(const World& world) {
    return world.FindService<Physics>();
}

Physics::Physics(World& world) : world_(world), queryShape_(std::make_unique<WorldShape>()) {
    std::fill(std::begin(masks_), std::end(masks_), kAllLayers);
    entries_.reserve(512);
    moved_.reserve(512);
    pairs_.reserve(1024);
    candidates_.reserve(1024);
    nextPairs_.reserve(1024);
    events_.reserve(1024);
    pendingExits_.reserve(256);
    queryHits_.reserve(256);
    world.AddHook(World::HookStage::FixedStep, [this] { Step(); });
}

// Defined here because the unique_ptr and vector members need the complete types of the tree, the
// world shape and Entry, which the header only declares.
Physics::~Physics() = default;

namespace {
// A layer outside 0 to 31 shares tree 0 but has no layer bit: a collider on layer 40 is stored in
// tree 0, yet the matrix and query masks never match it.
int TreeIndex(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}
}  // namespace

b2DynamicTree& Physics::Tree(int layer) {
    auto& t = trees_[static_cast<size_t>(TreeIndex(layer))];
    if (!t) t = std::make_unique<b2DynamicTree>();
    return *t;
}

// Expects an entry that sits in no tree and no probe list, with its layer set and its shape
// already built, since the proxy is created from that shape's box.
void Physics::InsertProxy(Entry& e, int32_t slot) {
    e.treeLayer = TreeIndex(e.layer);
    if (IsProbeLayer(e.layer)) {
        e.probe = true;
        probes_.push_back(slot);
        return;
    }
    e.probe = false;
    // The slot number itself travels as the proxy's user data, so a tree hit leads straight back
    // to its entry without a pointer into entries_, which may reallocate.
    e.proxy =
        Tree(e.treeLayer).CreateProxy(e.shape.aabb, reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
    // The first proxy of a tree sets its bit and the last one to leave clears it, so searches skip
    // empty trees and never reach a tree that was not created.
    if (treeCounts_[static_cast<size_t>(e.treeLayer)]++ == 0) treesInUse_ |= 1u << e.treeLayer;
}

void Physics::RemoveProxy(Entry& e) {
    if (e.probe) {
        // The slot is worked out from the entry's position, so e must be an element of entries_
        // and not a copy.
        std::erase(probes_, static_cast<int32_t>(&e - entries_.data()));
        e.probe = false;
        return;
    }
    // Uses the remembered treeLayer, because e.layer may already hold the new layer when Refresh
    // calls this.
    Tree(e.treeLayer).DestroyProxy(e.proxy);
    if (--treeCounts_[static_cast<size_t>(e.treeLayer)] == 0) treesInUse_ &= ~(1u << e.treeLayer);
    e.proxy = b2_nullNode;
}

template <class F>
void Physics::ForTrees(uint32_t mask, F&& f) {
    // Each round clears the lowest set bit: for bits 1010 in binary it visits tree 1, then tree 3.
    for (uint32_t bits = mask & treesInUse_; bits; bits &= bits - 1) {
        const int t = std::countr_zero(bits);
        f(*trees_[static_cast<size_t>(t)]);
    }
}

// ---- layers ----

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (!LayerBit(a) || !LayerBit(b)) {
        LogWarning("layer collision {} / {} ignored: layers are 0 to 31", a, b);
        return;
    }
    if (collide) {
        // Both rows are written to keep the matrix symmetric; LayersCollide reads only the row of
        // its first argument.
        masks_[a] |= LayerBit(b);
        masks_[b] |= LayerBit(a);
    } else {
        masks_[a] &= ~LayerBit(b);
        masks_[b] &= ~LayerBit(a);
    }
    // Every pair is looked at again at the next step; those that no longer meet end there.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) MarkMoved(static_cast<int32_t>(i));
}

void Physics::SetLayerCollision(std::string_view a, std::string_view b, bool collide) {
    int ia = world_.Layers().IndexOf(a), ib = world_.Layers().IndexOf(b);
    if (ia < 0 || ib < 0) {
        LogWarning("layer collision \"{}\" / \"{}\" ignored: unknown layer", a, b);
        return;
    }
    SetLayerCollision(ia, ib, collide);
}

void Physics::SetProbeLayer(std::string_view layerName, bool probe) {
    const int layer = world_.Layers().IndexOf(layerName);
    if (!LayerBit(layer)) {
        LogWarning("probe layer \"{}\" ignored: unknown layer", layerName);
        return;
    }
    if (probe)
        probeLayers_ |= LayerBit(layer);
    else
        probeLayers_ &= ~LayerBit(layer);
    // Each collider of the layer moves in or out of its tree at its next refresh.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider && entries_[i].layer == layer) MarkMoved(static_cast<int32_t>(i));
}

bool Physics::LayersCollide(int a, int b) const {
    return LayerBit(a) && (masks_[a] & LayerBit(b)) != 0;
}

// If no name is known the mask is 0, and a query with it finds nothing.
uint32_t Physics::MaskOf(std::initializer_list<std::string_view> layerNames) const {
    uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        int i = world_.Layers().IndexOf(name);
        if (i < 0)
            LogWarning("unknown layer \"{}\" left out of a mask", name);
        else
            mask |= LayerBit(i);
    }
    return mask;
}

// ---- registration ----

bool Physics::IsGoing(const Collider& c) {
    if (c.IsDestroyed()) return true;
    for (const Node* n = c.GetNode(); n; n = n->Parent())
        if (n->IsDestroyed()) return true;
    return false;
}

void Physics::Register(Collider& c) {
    // Registering again in the same world changes nothing; a collider registered in another world
    // leaves that one first, so it holds one slot at most.
    if (c.physics_ == this && c.slot_ >= 0) return;
    if (c.physics_) c.physics_->Unregister(c);
    Node* node = c.GetNode();
    if (!node) return;
    // An id is given once and kept, so the order of events and query results does not change when
    // a collider is disabled and enabled again.
    if (c.id_ == 0) c.id_ = nextId_++;
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int32_t>(entries_.size());
        // Room for a box, so a slot handed from a circle to a box later does not grow.
        entries_.emplace_back().shape.pieces.reserve(1);
        KeepScratchRoom();
    }
    // Taken only after the list may have grown, since growth can move every entry. A reused slot
    // still holds old values, so the fields are filled afresh below.
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.collider = &c;
    e.handle = c.GetHandle().Id();
    e.id = c.id_;
    e.layer = node->Layer();
    e.moved = false;
    e.going = IsGoing(c);
    e.shapeVersion = c.ShapeVersion();
    e.matrix = node->WorldMatrix();
    // Must come before InsertProxy, which reads the box built here.
    physics_internal::BuildWorldShape(c, e.matrix, e.shape);
    InsertProxy(e, slot);
    e.body = c.AttachedBody();
    e.parent = node->Parent();
    e.bodyEpoch = bodyEpoch_;
    c.physics_ = this;
    c.slot_ = slot;
    ++liveCount_;
    // Puts the new collider among the searchers of the next step, which is how its first overlaps
    // are found.
    MarkMoved(slot);
}

void Physics::Unregister(Collider& c) {
    if (c.physics_ != this || c.slot_ < 0) return;
    const int32_t slot = c.slot_;
    Entry& e = entries_[static_cast<size_t>(slot)];
    // Its trigger pairs end; the other side hears of it at the next step.
    for (const Pair& p : pairs_) {
        if (p.slotA != slot && p.slotB != slot) continue;
        if (!p.trigger || !p.announced) continue;
        // The handles are copied now because this entry's handle is cleared below. When the
        // leaving collider is side A the value 2 delivers to B alone, otherwise 1 delivers to A
        // alone.
        pendingExits_.push_back({p.key, entries_[static_cast<size_t>(p.slotA)].handle,
                                 entries_[static_cast<size_t>(p.slotB)].handle, EventKind::Exit,
                                 static_cast<uint8_t>(p.slotA == slot ? 2 : 1)});
    }
    // Erasing keeps the remaining pairs in key order, which the binary search in FindPair and the
    // merge in FindPairs rely on.
    std::erase_if(pairs_, [&](const Pair& p) { return p.slotA == slot || p.slotB == slot; });
    // Without this, a slot freed and handed out again before the next step would be listed twice
    // in moved_.
    if (e.moved) std::erase(moved_, slot);
    RemoveProxy(e);
    e.collider = nullptr;
    e.moved = false;
    e.handle = {};
    freeSlots_.push_back(slot);
    --liveCount_;
    c.physics_ = nullptr;
    c.slot_ = -1;
}

void Physics::Register(Body& b) {
    if (b.physics_ == this) return;
    if (b.physics_) b.physics_->Unregister(b);
    bodies_.push_back(&b);
    b.physics_ = this;
    // Makes every cached body stale at once, so each collider asks for its attached body again at
    // its next refresh.
    ++bodyEpoch_;
}

void Physics::Unregister(Body& b) {
    if (b.physics_ != this) return;
    std::erase(bodies_, &b);
    b.physics_ = nullptr;
    ++bodyEpoch_;
}

Physics::Entry* Physics::EntryOf(const Collider& c) {
    if (c.physics_ != this || c.slot_ < 0) return nullptr;
    return &entries_[static_cast<size_t>(c.slot_)];
}

Collider* Physics::Resolve(HandleId id) const {
    void* p = world_.Slots().Get(id);
    return p ? static_cast<Collider*>(static_cast<Component*>(p)) : nullptr;
}

// Grown with the colliders, which pools make up front, so a warm step's lists are at working size: a
// search finds at most every collider, and a settled crowd holds about three pairs a collider.
void Physics::KeepScratchRoom() {
    // Growth at least doubles a list, so it happens rarely: with 257 entries pairs_ needs 1028,
    // and a capacity of 1024 becomes 2048.
    const size_t n = entries_.size();
    auto keep = [](auto& v, size_t need) {
        if (v.capacity() < need) v.reserve(std::max(need, v.capacity() * 2));
    };
    keep(moved_, n);
    keep(probes_, n);
    keep(queryHits_, n);
    keep(pendingExits_, n);
    keep(freeSlots_, n);
    keep(pairs_, 4 * n);
    keep(candidates_, 4 * n);
    keep(nextPairs_, 4 * n);
    keep(events_, 4 * n);
}

// ---- keeping proxies up to date ----

void Physics::MarkMoved(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.moved) return;
    e.moved = true;
    moved_.push_back(slot);
}

// Needs an occupied slot. It compares the cached inputs one by one and marks the collider moved if
// any differs, even when its shape stayed the same, because a new layer or body can also start or
// end pairs.
void Physics::Refresh(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    const Collider& c = *e.collider;
    const Node* node = c.GetNode();
    bool changed = false;
    if (bool going = IsGoing(c); going != e.going) {
        e.going = going;
        changed = true;
    }
    if (node->Layer() != e.layer) {
        e.layer = node->Layer();
        changed = true;
    }
    const Affine& m = node->WorldMatrix();
    if (c.ShapeVersion() != e.shapeVersion || !SameAffine(m, e.matrix)) {
        e.shapeVersion = c.ShapeVersion();
        e.matrix = m;
        physics_internal::BuildWorldShape(c, m, e.shape);
        // No stretching along the motion: every moved collider queries the tree anyway, and tighter boxes
        // make those queries cheaper than the re-insertions they save (measured in bench/physics_step).
        // The tree leaves a proxy whose fattened box still holds the new box where it is.
        if (!e.probe) Tree(e.treeLayer).MoveProxy(e.proxy, e.shape.aabb, b2Vec2(0, 0));
        changed = true;
    }
    // Runs after the shape update, so a proxy that changes trees is re-created with the current
    // box. The probe test also catches a layer that SetProbeLayer switched while the collider
    // itself stood still.
    if (TreeIndex(e.layer) != e.treeLayer || IsProbeLayer(e.layer) != e.probe) {
        RemoveProxy(e);
        InsertProxy(e, slot);
    }
    if (e.bodyEpoch != bodyEpoch_ || node->Parent() != e.parent) {
        e.body = c.AttachedBody();
        e.parent = node->Parent();
        e.bodyEpoch = bodyEpoch_;
        changed = true;
    }
    if (changed) MarkMoved(slot);
}

void Physics::RefreshAll() {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) Refresh(static_cast<int32_t>(i));
}

// Colliders on one node or one body never pair. Two colliders without a body do pair, which is why
// a null body is tested first.
bool Physics::Meet(const Entry& a, const Entry& b) const {
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (a.collider->GetNode() == b.collider->GetNode()) return false;
    return !(a.body && a.body == b.body);
}

// ---- the step ----

void Physics::Step() {
    // A step started from a handler would clear events_ while Deliver is still going through it.
    if (delivering_) {
        LogWarning("physics step refused: contacts are being delivered");
        return;
    }
    ++steps_;
    const float dt = world_.GetTime().fixedDeltaTime;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body* b = bodies_[i];
        // A resting body's node is not written, so this loop gives its colliders no reason to be
        // refreshed as moved.
        if (b->velocity_.x == 0 && b->velocity_.y == 0) continue;
        Node* n = b->GetNode();
        n->SetPosition(n->Position() + Vec3(b->velocity_.x * dt, b->velocity_.y * dt, 0));
    }
    RefreshAll();
    // A probe looks for its overlaps at every step, so its pairs are found afresh, as a moved one's are.
    for (int32_t slot : probes_) MarkMoved(slot);
    FindPairs();
    // The flags must outlast FindPairs, whose merge reads them, and be cleared before Deliver, so
    // that whatever a handler changes is marked for the next step.
    for (int32_t slot : moved_) entries_[static_cast<size_t>(slot)].moved = false;
    moved_.clear();
    Deliver();
}

namespace {
struct TreeCollector {
    const b2DynamicTree* tree;
    std::vector<int32_t>* hits;
    bool QueryCallback(int32 proxy) {
        hits->push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(tree->GetUserData(proxy))));
        // True tells the tree to go on, so the query collects every hit.
        return true;
    }
};
}  // namespace

void Physics::FindPairs() {
    candidates_.clear();
    events_.clear();
    // When every collider of a layer moved, each of its overlaps with another layer is found from one side
    // only: the smaller layer searches the larger one's tree (most often the shots search the enemies).
    std::array<uint32_t, 32> movedPerLayer{};
    for (int32_t slot : moved_)
        if (!entries_[static_cast<size_t>(slot)].probe)
            ++movedPerLayer[static_cast<size_t>(entries_[static_cast<size_t>(slot)].treeLayer)];
    // Picks the layer whose colliders do the searching. If 30 shots and 200 enemies all moved, the
    // shots search the enemies' tree; at equal counts the lower layer number searches.
    auto searcher = [&](int a, int b) {  // -1: both sides search
        if (a == b) return -1;
        const bool allA = movedPerLayer[static_cast<size_t>(a)] == treeCounts_[static_cast<size_t>(a)];
        const bool allB = movedPerLayer[static_cast<size_t>(b)] == treeCounts_[static_cast<size_t>(b)];
        if (allA && allB) {
            const uint32_t na = treeCounts_[static_cast<size_t>(a)], nb = treeCounts_[static_cast<size_t>(b)];
            return na < nb || (na == nb && a < b) ? a : b;
        }
        // Only a layer that moved completely may search alone, since each of its colliders then
        // runs a search and no pair is missed. If neither did, both search.
        return allB ? b : allA ? a : -1;
    };
    // The tree compares boxes only; this applies the pair rules and the exact shape test. slotA is
    // given the lower id, which later decides who hears of the pair first.
    auto consider = [&](int32_t slot, const Entry& e, int32_t o) {
        const Entry& f = entries_[static_cast<size_t>(o)];
        if (!f.collider || f.going) return;
        if (!Meet(e, f) || !physics_internal::Overlap(e.shape, f.shape)) return;
        bool trigger = e.collider->IsTrigger() || f.collider->IsTrigger();
        if (e.id < f.id)
            candidates_.push_back({PairKey(e.id, f.id), slot, o, trigger, false});
        else
            candidates_.push_back({PairKey(e.id, f.id), o, slot, trigger, false});
    };
    for (int32_t slot : moved_) {
        const Entry& e = entries_[static_cast<size_t>(slot)];
        if (!e.collider || e.going) continue;
        // A layer without a bit gets mask 0, which also keeps the index into masks_ in range.
        const uint32_t mask = LayerBit(e.layer) ? masks_[e.layer] : 0;
        for (uint32_t bits = mask & treesInUse_; bits; bits &= bits - 1) {
            const int t = std::countr_zero(bits);
            // Nothing searches a probe, so a probe's own search finds all of its pairs.
            const int side = e.probe ? -1 : searcher(e.treeLayer, t);
            if (side == t) continue;  // that tree's colliders search this one
            queryHits_.clear();
            TreeCollector collect{trees_[static_cast<size_t>(t)].get(), &queryHits_};
            trees_[static_cast<size_t>(t)]->Query(&collect, e.shape.aabb);
            for (int32_t o : queryHits_) {
                if (o == slot) continue;
                const Entry& f = entries_[static_cast<size_t>(o)];
                // When ids 4 and 9 both moved, 9 skips 4 and 4 keeps 9. An unmoved partner is kept
                // whatever its id, as it runs no search. A pair listed twice would be announced
                // twice by the merge below.
                if (!e.probe && side < 0 && f.moved && f.id < e.id)
                    continue;  // the lower id's own search finds this pair
                consider(slot, e, o);
            }
        }
        // Probes of layers that meet look at each other, the lower id once.
        if (e.probe && (mask & probeLayers_))
            for (int32_t o : probes_) {
                const Entry& f = entries_[static_cast<size_t>(o)];
                // Step marks every probe as moved, so each pair of probes comes up from both sides
                // and the id test keeps one.
                if (f.id > e.id && (mask & LayerBit(f.layer)) && b2TestOverlap(e.shape.aabb, f.shape.aabb))
                    consider(slot, e, o);
            }
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Pair& a, const Pair& b) { return a.key < b.key; });

    // Merge the old pairs with the overlaps found: a pair of two unmoved colliders stands as it was.
    nextPairs_.clear();
    auto event = [&](const Pair& p, EventKind kind) {
        events_.push_back({p.key, entries_[static_cast<size_t>(p.slotA)].handle,
                           entries_[static_cast<size_t>(p.slotB)].handle, kind, 3});
    };
    // Both lists are in key order. With old keys 5 and 8 and found keys 8 and 9, pair 5 ends if
    // one of its sides moved, 8 carries on and 9 starts.
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < candidates_.size()) {
        if (j == candidates_.size() || (i < pairs_.size() && pairs_[i].key < candidates_[j].key)) {
            const Pair& p = pairs_[i++];
            // With neither side moved nobody searched for this pair, so its absence from the
            // candidates says nothing and it stays. Otherwise it has ended, and only an announced
            // trigger pair sends an exit.
            if (!entries_[static_cast<size_t>(p.slotA)].moved &&
                !entries_[static_cast<size_t>(p.slotB)].moved)
                nextPairs_.push_back(p);
            else if (p.trigger && p.announced)
                event(p, EventKind::Exit);
        } else if (i == pairs_.size() || candidates_[j].key < pairs_[i].key) {
            const Pair& p = candidates_[j++];
            // Stored as not yet announced; DeliverOne sets that once the event really goes out.
            nextPairs_.push_back(p);
            event(p, p.trigger ? EventKind::Enter : EventKind::CollisionStart);
        } else {
            // Keeps the old record and not the candidate, whose announced flag is false and would
            // lose the later exit.
            nextPairs_.push_back(pairs_[i]);
            ++i;
            ++j;
        }
    }
    // Swapping keeps the capacity of both lists for the next step.
    pairs_.swap(nextPairs_);
}

// ---- delivery ----

void Physics::Deliver() {
    events_.insert(events_.end(), pendingExits_.begin(), pendingExits_.end());
    // Emptied before any handler runs, so exits caused by a handler disabling a collider gather
    // here for the next step.
    pendingExits_.clear();
    if (events_.empty()) return;
    // Exits sort ahead of everything else; enters and collision starts mix, ordered by key alone.
    std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        bool ea = a.kind == EventKind::Exit, eb = b.kind == EventKind::Exit;
        if (ea != eb) return ea;
        return a.key < b.key;
    });
    delivering_ = true;
    for (const Event& e : events_) DeliverOne(e);
    delivering_ = false;
    events_.clear();
}

// Relies on pairs_ being sorted by key. The pointer holds only until the list next changes, so use
// it before calling a handler.
Physics::Pair* Physics::FindPair(uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void Physics::DeliverOne(const Event& e) {
    const bool exit = e.kind == EventKind::Exit;
    // Everything is looked up again before each call: a handler may have disabled, destroyed or unloaded
    // either side.
    auto live = [&](HandleId selfId, HandleId otherId, Collider*& self, Collider*& other) {
        self = Resolve(selfId);
        other = Resolve(otherId);
        if (!self || !other || !self->IsSimulated()) return false;
        // The other side of an exit may be disabled, since that can be the very reason for the
        // exit; it only must not be in destruction. Starts need both sides simulated.
        return exit ? !IsGoing(*other) : other->IsSimulated();
    };
    Collider *self, *other;
    if (!exit) {
        // A pair ended by an earlier handler, or with a side already gone, is not announced at all.
        Pair* pair = FindPair(e.key);
        if (!pair || !live(e.a, e.b, self, other)) return;
        // Set before the handlers run: if one of them disables a side, Unregister sees an
        // announced trigger pair and queues the exit for the other.
        pair->announced = true;
    }
    // Side 0 is the lower id. A sides value of 3 reaches both, 2 only the second.
    for (int side = 0; side < 2; ++side) {
        if (!(e.sides & (1 << side))) continue;
        const HandleId selfId = side == 0 ? e.a : e.b;
        const HandleId otherId = side == 0 ? e.b : e.a;
        if (!live(selfId, otherId, self, other)) continue;
        // Kept as a handle because a handler may destroy the node between two components.
        const HandleId nodeId = self->GetNode()->GetHandle().Id();
        // Counted once, so components a handler adds at the end do not hear this event; the check
        // inside the loop covers a list that became shorter.
        const size_t count = self->GetNode()->ComponentCount();
        for (size_t i = 0; i < count; ++i) {
            if (i > 0 && !live(selfId, otherId, self, other)) break;
            Node* node = static_cast<Node*>(world_.Slots().Get(nodeId));
            if (!node || i >= node->ComponentCount()) break;
            Component* c = node->ComponentAt(i);
            if (!c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
            switch (e.kind) {
                case EventKind::Exit:
                    CallHandler(c, "OnTriggerExit", [&] { c->DeliverTriggerExit(*other); });
                    break;
                case EventKind::Enter:
                    CallHandler(c, "OnTriggerEnter", [&] { c->DeliverTriggerEnter(*other); });
                    break;
                case EventKind::CollisionStart:
                    CallHandler(c, "OnCollisionStart", [&] { c->DeliverCollisionStart(*other); });
                    break;
            }
        }
    }
}

// ---- queries ----

size_t Physics::RunQuery(bool point, uint32_t layerMask, std::vector<Collider*>& out) {
    out.clear();
    RefreshAll();
    const WorldShape& q = *queryShape_;
    queryHits_.clear();
    ForTrees(layerMask, [&](b2DynamicTree& tree) {
        TreeCollector collect{&tree, &queryHits_};
        tree.Query(&collect, q.aabb);
    });
    if (layerMask & probeLayers_)
        for (int32_t slot : probes_)
            if (b2TestOverlap(q.aabb, entries_[static_cast<size_t>(slot)].shape.aabb))
                queryHits_.push_back(slot);
    // Tree boxes are fattened and tree 0 can hold colliders without a layer bit, so each hit is
    // tested again for layer and exact shape.
    for (int32_t slot : queryHits_) {
        const Entry& e = entries_[static_cast<size_t>(slot)];
        if (!e.collider || e.going || !(LayerBit(e.layer) & layerMask)) continue;
        // For a point query both corners of the box are the point itself, so either would do.
        bool hit = point ? physics_internal::Contains(e.shape, q.aabb.lowerBound)
                         : physics_internal::Overlap(q, e.shape);
        if (hit) out.push_back(e.collider);
    }
    // Hits arrive in the order of the trees' inner structure; sorting by id gives callers a stable
    // order.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
    return out.size();
}

size_t Physics::OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider*>& out) {
    // Only the box is set. Pieces left in the shape by an earlier query do not matter, as a point
    // query reads nothing else.
    queryShape_->aabb.lowerBound = queryShape_->aabb.upperBound = b2Vec2(point.x, point.y);
    return RunQuery(true, layerMask, out);
}

size_t Physics::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
    physics_internal::MakeCircle(center, radius, *queryShape_);
    return RunQuery(false, layerMask, out);
}

size_t Physics::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask,
                           std::vector<Collider*>& out) {
    // Takes half sizes, and the sign of a size is dropped: (-4, 2) becomes halves of 2 and 1.
    physics_internal::MakeBox(center, {std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f},
                              angleDegrees * kDeg2Rad, *queryShape_);
    return RunQuery(false, layerMask, out);
}

size_t Physics::OverlapArea(Vec2 cornerA, Vec2 cornerB, uint32_t layerMask, std::vector<Collider*>& out) {
    Vec2 lo{std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y)};
    Vec2 hi{std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y)};
    // Corners (5, 1) and (1, 3) give lo (1, 1) and hi (5, 3), hence centre (3, 2) and halves (2,
    // 1).
    physics_internal::MakeBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, 0, *queryShape_);
    return RunQuery(false, layerMask, out);
}

bool Physics::IsTouching(const Collider& a, const Collider& b) {
    Entry* ea = EntryOf(a);
    Entry* eb = EntryOf(b);
    if (!ea || !eb || ea == eb) return false;
    // Refreshing can grow moved_ or probes_ but not entries_, so both entry pointers stay valid.
    Refresh(a.slot_);
    Refresh(b.slot_);
    if (ea->going || eb->going || !Meet(*ea, *eb)) return false;
    return physics_internal::Overlap(ea->shape, eb->shape);
}

bool Physics::Contains(const Collider& c, Vec2 point) {
    Entry* e = EntryOf(c);
    if (!e) return false;
    Refresh(c.slot_);
    return physics_internal::Contains(e->shape, {point.x, point.y});
}

Bounds Physics::BoundsOf(const Collider& c) {
    Entry* e = EntryOf(c);
    // A collider not registered here has no world shape, so it gets default bounds.
    if (!e) return {};
    Refresh(c.slot_);
    b2Vec2 centre = e->shape.aabb.GetCenter(), ext = e->shape.aabb.GetExtents();
    // The box is flat: z comes from the object's position and the depth is 0. A box from (1, 1) to
    // (5, 3) gives centre (3, 2) and extents (2, 1).
    return {{centre.x, centre.y, e->matrix.t.z}, {ext.x, ext.y, 0}};
}

}  // namespace engine
