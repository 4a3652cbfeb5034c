/*
 * Answers from the current world's input, with a real touch taking precedence over the mouse;
 * without a world there is no touch.
 */
#include "battle/TouchInput.h"

#include "platform/engine/World.h"

bool TouchInput::IsTouching() {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    const engine::Input& input = world->GetInput();
    return input.TouchCount() > 0 || input.GetMouseButton();
}

engine::Vec3 TouchInput::GetTouchPosition() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    const engine::Input& input = world->GetInput();
    // Tested before the mouse, so the position follows the finger when both are reported.
    if (input.TouchCount() > 0) return engine::Vec3(input.GetTouch(0).position);
    if (input.GetMouseButton()) return engine::Vec3(input.MousePosition());
    return {};
}
