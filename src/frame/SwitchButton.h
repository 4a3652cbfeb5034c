#pragma once
// An on / off switch: each click on its object flips the state, swaps the picture between the on and the
// off sprite and reports the clicked object and the new state (the in-battle double-speed switch).
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/Sprite.h"

class SwitchButton : public engine::Component {
    TZ_COMPONENT(SwitchButton)
  public:
    using SwitchCallback = std::function<void(engine::Node*, bool)>;

    // ---- screen data ----
    widgets::Ref<widgets::Sprite> targetImage;
    std::string onSprite, offSprite;
    bool m_value = false;

    // Sets the state and redraws without calling back.
    void UpdateWindow(bool value);
    bool GetValue() const { return m_value; }
    // Replaces the callback (null: none).
    void RegistSwitchCallback(SwitchCallback callback) { m_onSwitch = std::move(callback); }

  protected:
    void OnCreate() override;
    void OnStart() override { Redraw(); }
    void OnCloned(const engine::CloneMap& map) override { targetImage.Remap(map); }

  private:
    void OnClick(engine::Node* sender);
    void Redraw();

    // Set at run time; a copy starts without one.
    widgets::Callback<void(engine::Node*, bool)> m_onSwitch;
};
