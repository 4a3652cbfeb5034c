/*
 * Keeps the object tree: moves ownership of nodes between parents and scene roots, works out world
 * transforms on demand and passes messages to components. Transform setters store local values and
 * mark the subtree dirty; WorldMatrix rebuilds from the parent chain at the next read and caches
 * the result. Nodes and components take slots in the current world, which is also told when a live
 * node is attached or its active flag changes.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {
    // Without a current world the handle stays {0, 0}, which reads as null and which Remove
    // ignores.
    if (World* w = World::Current()) handle_ = w->Slots().Add(this);
}

Node::~Node() {
    World* w = World::Current();
    // Children first, so their handles die with them; then this node's components.
    children_.clear();
    // Slots are released while the components still exist, so their destructors already find these
    // handles null.
    if (w) {
        for (auto& c : components_) w->Slots().Remove(c->handle_);
        w->Slots().Remove(handle_);
    }
}

void Node::SetLayerByName(std::string_view name) {
    World* w = World::Current();
    int i = w ? w->Layers().IndexOf(name) : -1;
    if (i < 0) {
        LogWarning("unknown layer \"{}\" for \"{}\"", name, name_);
        return;
    }
    layer_ = i;
}

const std::string& Node::LayerName() const {
    static const std::string kNone;
    World* w = World::Current();
    return w ? w->Layers().NameOf(layer_) : kNone;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (IsLive()) World::Current()->RefreshActive(this);
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::IsChildOf(const Node* ancestor) const {
    // Starts at this node, so a node counts as its own child; SetParent relies on that to refuse
    // moving a node under itself.
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        LogError("cannot move \"{}\" under its own descendant", name_);
        return;
    }
    // Read before the move, while parent_ still leads up the old chain.
    Vec3 worldPos = Position();
    Vec3 worldEuler = EulerAngles();
    Vec3 worldScale = LossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<Node> self;
    auto take = [&](std::vector<std::unique_ptr<Node>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
        if (it != v.end()) {
            self = std::move(*it);
            v.erase(it);
        }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    // A detached top node is owned by a pointer outside the tree, so there is nothing to take;
    // AddChild is the way in for it.
    if (!self) {
        LogError("SetParent on \"{}\", which is not owned by a parent or a scene", name_);
        return;
    }
    Scene* oldScene = scene_;
    parent_ = parent;
    Scene* newScene = parent ? parent->scene_ : oldScene;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        newScene->roots_.push_back(std::move(self));
    // Needed even without keepWorld: the local values stay, but the parent matrix they build on
    // has changed.
    MarkWorldDirty();
    if (keepWorld) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        // World scale 2 under a parent of scale 4 gives local 0.5. An axis where the parent's
        // scale is 0 takes the world value undivided.
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    if (newScene != oldScene || !IsLive())
        World::Current()->OnNodeAttached(this, newScene);
    else
        World::Current()->RefreshActive(this);
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    // "a/b" looks for "a", then for "b" inside it; an empty path returns this node. Only the first
    // match at each level is followed, so a second "a" is not tried when the first has no "b".
    while (!path.empty() && n) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : n->children_)
            if (!c->destroyPending_ && c->name_ == part) {
                next = c.get();
                break;
            }
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) {
    // A node pending destruction is passed over itself, but its children are still searched.
    if (name_ == name && !destroyPending_) return this;
    for (auto& c : children_)
        if (Node* f = c->FindDeep(name)) return f;
    return nullptr;
}

int Node::SiblingIndex() const {
    if (!parent_) {
        if (!scene_) return 0;
        for (size_t i = 0; i < scene_->roots_.size(); ++i)
            if (scene_->roots_[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* v = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!v) return;
    auto it = std::find_if(v->begin(), v->end(), [&](auto& p) { return p.get() == this; });
    if (it == v->end()) return;
    auto self = std::move(*it);
    v->erase(it);
    // Clamped after the removal, so the index is the final place: A moved to 1 in [A, B, C] gives
    // [B, A, C], and a huge index means last.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(v->size())));
    v->insert(v->begin() + static_cast<long>(at), std::move(self));
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->MarkWorldDirty();
    children_.push_back(std::move(child));
    if (IsLive()) World::Current()->OnNodeAttached(raw, scene_);
    return raw;
}

void Node::MarkWorldDirty() {
    if (worldDirty_) return;  // a dirty node's descendants are already dirty
    worldDirty_ = true;
    for (auto& c : children_) c->MarkWorldDirty();
}

void Node::SetLocalPosition(Vec3 p) {
    localPos_ = p;
    // Clearing the flag gets past the early return in MarkWorldDirty, so the walk reaches the
    // children even if this node was already dirty.
    worldDirty_ = false;
    MarkWorldDirty();
}
void Node::SetLocalEuler(Vec3 e) {
    localEuler_ = e;
    worldDirty_ = false;
    MarkWorldDirty();
}
void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    worldDirty_ = false;
    MarkWorldDirty();
}

const Affine& Node::WorldMatrix() const {
    if (worldDirty_) {
        // Compares bits. The initial zero angles match the initial trig_ values, so a node that is
        // never turned computes no sines.
        if (std::memcmp(&trigEuler_, &localEuler_, sizeof(Vec3)) != 0) {
            trigEuler_ = localEuler_;
            Affine::Rotation(localEuler_, trig_);
        }
        Affine local = Affine::TRS(localPos_, trig_, localScale_);
        // The recursion refreshes dirty ancestors first. A clean node thus has clean ancestors,
        // which is what lets MarkWorldDirty stop at a dirty one.
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void Node::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec3 Node::EulerAngles() const {
    Vec3 e = localEuler_;
    // A plain sum, not wrapped: 350 under 20 reads 370.
    for (const Node* n = parent_; n; n = n->parent_) e += n->localEuler_;
    return e;
}

void Node::SetEulerAngles(Vec3 world) {
    Vec3 parentE = parent_ ? parent_->EulerAngles() : Vec3{};
    SetLocalEuler(world - parentE);
}

Vec3 Node::LossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation: a child turned 90 degrees about z under scale
    // (2, 1, 1) still reports x as 2.
    for (const Node* n = parent_; n; n = n->parent_) s = Vec3::Scale(s, n->localScale_);
    return s;
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
    c->node_ = this;
    if (World* w = World::Current()) {
        c->handle_ = w->Slots().Add(c.get());
        w->KeepRoomForComponents();
    }
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (IsLive()) World::Current()->RefreshComponent(raw);
}

bool Node::SendMessage(std::string_view name, const MessageArg& arg) {
    bool handled = false;
    // Indexed with the size read each time, because OnMessage may add components and so move the
    // vector's storage. Later components are called even after one has handled the message.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        handled |= c->OnMessage(name, arg);
    }
    return handled;
}

void Node::BroadcastMessage(std::string_view name, const MessageArg& arg) {
    SendMessage(name, arg);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->BroadcastMessage(name, arg);
}

void Node::Destroy() {
    if (destroyPending_) return;
    // Only live nodes go through the world's queue; a detached subtree goes away with the pointer
    // that owns it.
    if (!IsLive()) {
        LogWarning("Destroy on \"{}\", which is not in a scene, is ignored", name_);
        return;
    }
    World::Current()->QueueDestroy(this);
}

}  // namespace engine
