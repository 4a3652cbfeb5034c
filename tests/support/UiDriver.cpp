/*
 * Turns a node into a screen point through its hit box and UI camera, then sends touches there
 * through the harness and steps frames so that the widgets see them.
 */
#include "support/UiDriver.h"

#include "platform/engine/Log.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Widget.h"

namespace tz::test {

std::optional<engine::Vec2> ScreenPointOf(const engine::Node& node) {
    const auto* box = node.GetComponent<widgets::HitBox>();
    engine::Camera* cam = widgets::FindUiCamera(node);
    if (!box || !cam) return std::nullopt;
    return cam->WorldToScreenPoint(box->WorldCenter()).xy();
}

bool Click(Harness& h, std::string_view path) {
    const engine::Node* n = h.Find(path);
    if (!n) {
        engine::LogWarning("click: no object at \"{}\"", path);
        return false;
    }
    return Click(h, *n);
}

bool Click(Harness& h, const engine::Node& node) {
    auto p = ScreenPointOf(node);
    if (!p) {
        engine::LogWarning("click: \"{}\" has no hit box under a UI camera", node.Name());
        return false;
    }
    h.Tap(*p);
    h.Step(2);
    return true;
}

// The start point is taken once, so an object that follows the finger does not bend the path. A
// delta of 100 pixels in 5 steps moves to 20, 40, 60, 80 and 100, in 7 frames with press and
// release.
bool Drag(Harness& h, const engine::Node& node, engine::Vec2 delta, int steps) {
    auto p = ScreenPointOf(node);
    if (!p || steps < 1) return false;
    engine::Input& in = h.World().GetInput();
    in.QueueTouch(0, *p, engine::TouchPhase::Began);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
        in.QueueTouch(0, *p + delta * (static_cast<float>(i) / static_cast<float>(steps)),
                      engine::TouchPhase::Moved);
        h.Step();
    }
    // Lifts at the point of the last move, so the release adds no movement.
    in.QueueTouch(0, *p + delta, engine::TouchPhase::Ended);
    h.Step();
    return true;
}

}  // namespace tz::test
