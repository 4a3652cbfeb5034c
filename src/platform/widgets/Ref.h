#pragma once
// A weak reference from a widget to another object or component, usually of the same screen: it reads
// null once the target is destroyed and follows the copy when the screen is cloned (Remap in OnCloned).
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace widgets {

template <class T>
class Ref {
    static constexpr bool kIsNode = std::is_same_v<T, engine::Node>;

  public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT(google-explicit-constructor)

    T* Get() const {
        void* p = engine::ResolveHandle(id_);
        if (!p) return nullptr;
        if constexpr (kIsNode)
            return static_cast<engine::Node*>(p);
        else
            // Slots hold the Component base; a cast keeps classes whose Component base is not first safe.
            return dynamic_cast<T*>(static_cast<engine::Component*>(p));
    }
    void Set(T* target) { id_ = target ? target->GetHandle().Id() : engine::HandleId{}; }
    void Reset() { id_ = {}; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Points at the clone's copy when the target was inside the cloned subtree.
    void Remap(const engine::CloneMap& map) {
        T* p = Get();
        if (!p) return;
        if constexpr (kIsNode) {
            Set(map.Remap(p));
        } else {
            engine::Component* c = p;
            Set(dynamic_cast<T*>(map.Remap(c)));
        }
    }

  private:
    engine::HandleId id_;
};

}  // namespace widgets
