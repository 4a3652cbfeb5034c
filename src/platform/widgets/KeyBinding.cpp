/*
 * Turns key changes into the press, release and click messages that a touch would send, while
 * registered with the UI input.
 */
#include "platform/widgets/KeyBinding.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

void KeyBinding::Process(const engine::Input& input, UiInput& ui) {
    engine::Node* n = GetNode();
    if (!n) return;
    engine::Node* hook = ui.Hook();
    bool allowed = !ui.ClicksBlocked() && (!hook || n->IsChildOf(hook));
    engine::Handle<engine::Node> keep = n->GetHandle();
    if (input.GetKeyDown(key) && allowed) {
        pressed_ = true;
        UiInput::SendPress(*n, true);
    }
    // A release needs a press that was sent. It goes out even if clicks became blocked meanwhile,
    // so the object isn't left pressed; just the click is withheld.
    if (input.GetKeyUp(key) && pressed_ && keep.Get()) {
        pressed_ = false;
        UiInput::SendPress(*n, false);
        // The release handlers may have destroyed the object, so the handle is asked again.
        if (allowed && keep.Get()) UiInput::SendClick(*n);
    }
}

void KeyBinding::OnEnable() {
    UiInput::Of(GetWorld()).Register(this);
}

void KeyBinding::OnDisable() {
    pressed_ = false;
    if (UiSystem* s = UiSystem::Find(GetWorld())) s->input.Unregister(this);
}

}  // namespace widgets
