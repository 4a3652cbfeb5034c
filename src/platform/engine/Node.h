#pragma once
// A scene object: name, tag, layer, active flag, a transform in its parent's space, ordered children and
// components. A node is owned by its parent, or by its scene when it is a root.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {

class Scene;
class World;

class Node {
  public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Unknown names leave the layer unchanged and log.
    void SetLayerByName(std::string_view name);
    const std::string& LayerName() const;
    Handle<Node> GetHandle() const { return Handle<Node>(handle_); }

    // Activation: enabling and disabling of every component below follow it.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Attached to a scene (directly or through its parents).
    bool IsLive() const { return scene_ != nullptr; }
    bool IsDestroyed() const { return destroyPending_; }
    Scene* GetScene() const { return scene_; }

    // Tree.
    Node* Parent() const { return parent_; }
    Node* Root();
    // Moves this node under `parent` (null: a root of the same scene). With keepWorld the world position
    // stays; otherwise the local values stay.
    void SetParent(Node* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // A descendant by "a/b/c" path of names; null when missing.
    Node* Find(std::string_view path) const;
    Node* FindDeep(std::string_view name);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Node* ancestor) const;
    // Creates an empty child (live when this node is).
    Node* CreateChild(std::string name);
    // Takes ownership of a detached subtree and attaches it as the last child.
    Node* AddChild(std::unique_ptr<Node> child);

    // Transform. Euler angles read back exactly as they were set.
    Vec3 LocalPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEuler() const { return localEuler_; }
    void SetLocalEuler(Vec3 e);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 Position() const { return WorldMatrix().t; }
    void SetPosition(Vec3 world);
    // World Euler angles as the sum of the chain's angles (exact for rotations about z and 0/180 flips).
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 LossyScale() const;
    const Affine& WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().InverseApply(world); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    Vec3 Right() const { return WorldMatrix().ApplyVector({1, 0, 0}).Normalized(); }
    Vec3 Up() const { return WorldMatrix().ApplyVector({0, 1, 0}).Normalized(); }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first, this node included; skips inactive objects unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return;
        GetComponents<T>(out);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    // Attaches a component made elsewhere (a clone); live at once when the node is.
    Component* AddExistingComponent(std::unique_ptr<Component> c) {
        Component* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

    // Calls OnMessage on every component of this node; true when one handled it.
    bool SendMessage(std::string_view name, const MessageArg& arg = {});
    // The same on this node and all below it.
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {});

    // Deferred to the end of the frame: until then the object keeps its steps and look-ups find it;
    // its handle reads null from then on.
    void Destroy();

  private:
    friend class World;
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> c);
    void MarkWorldDirty();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    HandleId handle_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPos_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool worldDirty_ = true;
    // The sines and cosines of `trigEuler_`: most writes move an object without turning it.
    mutable Vec3 trigEuler_;
    mutable float trig_[6] = {0, 1, 0, 1, 0, 1};
};

// Old-to-new pointers of a subtree clone, for components whose fields point into their own subtree.
class CloneMap {
  public:
    void Add(const void* from, void* to) { map_[from] = to; }
    template <class T>
    T* Remap(T* p) const {
        auto it = map_.find(p);
        return it == map_.end() ? p : static_cast<T*>(it->second);
    }
    template <class T>
    void RemapInPlace(T*& p) const {
        p = Remap(p);
    }

  private:
    std::unordered_map<const void*, void*> map_;
};

}  // namespace engine
