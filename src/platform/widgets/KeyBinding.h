#pragma once
// Binds a key to the object it sits on: the key going down presses the object and coming up releases and
// clicks it, as a tap would (so the back key can close a screen through its close button). It acts only
// while it is active and enabled, never while clicks are blocked, and only on the hook object or below it
// while a hook is set.
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace widgets {

class UiInput;

class KeyBinding : public engine::Component {
    TZ_COMPONENT(KeyBinding)
  public:
    engine::Key key = engine::Key::Escape;

    KeyBinding() = default;
    KeyBinding(const KeyBinding& o) : Component(o), key(o.key) {}

    // Called by the UI input each frame.
    void Process(const engine::Input& input, UiInput& ui);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool pressed_ = false;
};

}  // namespace widgets
