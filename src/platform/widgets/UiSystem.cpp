#include "platform/widgets/UiSystem.h"

#include <memory>

#include "platform/engine/World.h"

namespace widgets {

namespace {

// One entry per world that used the UI. The world's slot table holds a marker pointing at the state, so a
// later world made at the same address (a fresh slot table) is never mistaken for the one that made it.
// The hooks capture only a raw pointer: the world copies each hook every frame, and a pointer copies
// without allocating.
struct Entry {
    engine::World* world;
    engine::HandleId marker;
    std::unique_ptr<UiSystem> system;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

UiSystem* UiSystem::Find(engine::World& world) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].world != &world) continue;
        if (world.Slots().Get(entries[i].marker) == entries[i].system.get()) return entries[i].system.get();
        entries.erase(entries.begin() + static_cast<long>(i));  // left by a destroyed world
        return nullptr;
    }
    return nullptr;
}

UiSystem& UiSystem::Of(engine::World& world) {
    if (UiSystem* s = Find(world)) return *s;
    auto sys = std::make_unique<UiSystem>(world);
    UiSystem* raw = sys.get();
    engine::HandleId marker = world.Slots().Add(raw);
    world.AddHook(engine::World::HookStage::Input, [raw] { raw->input.ProcessFrame(); });
    world.AddHook(engine::World::HookStage::Animate, [raw] { raw->motions.Step(raw->World().GetTime()); });
    Entries().push_back({&world, marker, std::move(sys)});
    return *raw;
}

UiSystem* UiSystem::Current() {
    engine::World* w = engine::World::Current();
    return w ? &Of(*w) : nullptr;
}

}  // namespace widgets
