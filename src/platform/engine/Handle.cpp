/*
 * Issues slots and reuses freed ones last-in first-out.
 */
#include "platform/engine/Handle.h"

#include "platform/engine/World.h"

namespace engine {

HandleId SlotTable::Add(void* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void SlotTable::Remove(HandleId id) {
    // A stale id stops here, so removing twice cannot put one index on the free list twice.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    Slot& s = slots_[id.index];
    s.target = nullptr;
    // Get treats generation 0 as null, so 4294967295 wraps to 1.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

void* ResolveHandle(HandleId id) {
    World* w = World::Current();
    return w ? w->Slots().Get(id) : nullptr;
}

}  // namespace engine
