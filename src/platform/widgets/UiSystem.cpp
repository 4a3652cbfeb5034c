/*
 * Creates and looks up the UI state of a world, and drives it from the frame hooks added in the
 * constructor.
 */
#include "platform/widgets/UiSystem.h"

#include <memory>

#include "platform/engine/World.h"

namespace widgets {

UiSystem::UiSystem(engine::World& world) : input(world), world_(&world) {
    toggles.reserve(16);
    // Both hooks capture `this`, so the object must outlive them and stay at its address.
    world.AddHook(engine::World::HookStage::Input, [this] { input.ProcessFrame(); });
    world.AddHook(engine::World::HookStage::Animate, [this] { motions.Step(World().GetTime()); });
}

UiSystem* UiSystem::Find(engine::World& world) { return world.FindService<UiSystem>(); }

UiSystem& UiSystem::Of(engine::World& world) { return world.Service<UiSystem>(); }

UiSystem* UiSystem::Current() {
    engine::World* w = engine::World::Current();
    return w ? &Of(*w) : nullptr;
}

}  // namespace widgets
