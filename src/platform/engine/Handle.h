#pragma once
// Weak references that survive their target: a handle is {index, generation} into the world's slot table.
// Destroying an object bumps its slot's generation, so every old handle then reads as null.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued: a default handle is null
    constexpr bool operator==(const HandleId&) const = default;
};

class SlotTable {
  public:
    HandleId Add(void* target);
    void Remove(HandleId id);
    void* Get(HandleId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    // The most nodes and components that have existed at once.
    size_t Size() const { return slots_.size(); }

  private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// Looks a handle up in the current world; null without one.
void* ResolveHandle(HandleId id);

template <class T>
class Handle {
  public:
    Handle() = default;
    explicit Handle(HandleId id) : id_(id) {}
    T* Get() const {
        void* p = ResolveHandle(id_);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
            // Slots hold the Component base; the derived object may not start at the same address.
            return p ? dynamic_cast<T*>(static_cast<Component*>(p)) : nullptr;
        } else {
            return static_cast<T*>(p);
        }
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    HandleId Id() const { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

  private:
    HandleId id_;
};

}  // namespace engine
