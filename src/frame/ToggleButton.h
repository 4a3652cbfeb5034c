#pragma once
// A button with a pressed and a normal look (sprite name, uniform scale and tint; the caption takes the
// tint too). Buttons of a group show exactly one member pressed: the tab bars and deck tabs. An
// auto-released button falls back to its normal look 0.3 s (scaled) after it is pressed.
//
// It reacts to one edge of the toolkit's press notification: the press, or with m_isEventUP the release.
// The look applied on that edge is the normal one for a press and the pressed one for a release; a group
// then marks the button pressed and every other member normal.
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiInput.h"

class ToggleButton : public engine::Component, public widgets::UiEventReceiver {
    TZ_COMPONENT(ToggleButton)
  public:
    static constexpr float kAutoReleaseSeconds = 0.3f;

    // ---- screen data ----
    bool m_isAutoReleased = false;
    widgets::Ref<widgets::Sprite> m_sprite;
    std::string m_press, m_normal, m_disable;
    widgets::Ref<widgets::Label> m_strTitle;  // optional
    engine::Color m_clrPress{1, 1, 1, 1};
    engine::Color m_clrNormal{1, 1, 1, 1};
    float m_sizePress = 1, m_sizeNormal = 1, m_sizeDisble = 1;
    bool m_isEventUP = false;
    // The group, usually including this button; empty for none.
    std::vector<widgets::Ref<ToggleButton>> m_groups;

    // ---- state ----
    float m_autoReleaseTime = 0;
    bool isDisable = false;  // ignores presses and keeps its look
    bool isPressed = false;  // the look last applied

    // The toolkit's press (true) and release (false) of the button's object.
    void OnPress(bool pressed);
    // Applies the pressed (true) or normal (false) look; nothing while disabled.
    void onClicked(bool pressed);
    // White tint; the current look's sprite and scale when enabled, the disabled sprite when there is one;
    // the touch area follows.
    void SetEnable(bool enabled);
    // Shows buttons[index] pressed and every other shown button normal; hidden buttons are left alone.
    static void Initialize(std::span<ToggleButton* const> buttons, int index);

  protected:
    void OnUiPress(bool pressed) override { OnPress(pressed); }
    void OnLateFrame() override;
    void OnCloned(const engine::CloneMap& map) override;
};
