/*
 * Passes the UI input's events on to the handler lists, tracking the held state and filtering
 * clicks that come too fast.
 */
#include "platform/widgets/EventListener.h"

#include "platform/engine/World.h"
#include "platform/widgets/HitBox.h"

namespace widgets {

EventListener* EventListener::Get(engine::Node& node) {
    if (auto* l = node.GetComponent<EventListener>()) return l;
    return node.AddComponent<EventListener>();
}

void EventListener::OnUiPress(bool pressed) {
    pressed_ = pressed;
    onPress.Invoke(GetNode(), pressed);
}

void EventListener::OnUiClick() {
    double now = GetWorld().GetTime().realtimeSinceStartup;
    // With a holdTime of 0.5 and a click accepted at 10.0, one at 10.3 is dropped and one at 10.5
    // runs; a dropped click does not restart the wait.
    if (holdTime > 0 && now - lastClick_ < holdTime) return;
    lastClick_ = now;
    onClick.Invoke(GetNode());
}

EventListener* MakeButton(engine::Node& node, engine::Vec2 size) {
    HitBox* box = node.GetComponent<HitBox>();
    if (!box) box = node.AddComponent<HitBox>();
    if (size.x > 0 && size.y > 0) {
        box->fitWidget = false;
        box->size = size;
    }
    return EventListener::Get(node);
}

}  // namespace widgets
