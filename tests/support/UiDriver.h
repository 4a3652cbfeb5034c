#pragma once
// Drives UI widgets headless through the real input path: taps and drags at the hit box of an object found
// by its path from a scene root ("PanelMainFore/Shop"), seen through the object's UI camera.
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "support/Harness.h"

namespace tz::test {

// The screen point of the middle of the object's hit box; nullopt without a hit box or a UI camera.
std::optional<engine::Vec2> ScreenPointOf(const engine::Node& node);

// Taps the object and steps the two frames the press and the release take, so its click handlers have
// run on return. False, with nothing queued, when the object, its hit box or its camera is missing.
bool Click(Harness& h, std::string_view path);
bool Click(Harness& h, const engine::Node& node);

// Presses on the object, moves the finger by `delta` pixels over `steps` frames and lifts it (one frame
// each for the press and the release).
bool Drag(Harness& h, const engine::Node& node, engine::Vec2 delta, int steps = 5);

}  // namespace tz::test
