/*
 * Switches a button between its looks and keeps its group in step. A toolkit press passes the
 * filters in OnPress, which hands the new look to onClicked, first here and then on the group's
 * members; Initialize sets up a row of buttons through the same onClicked. The auto-release timer
 * armed in OnPress runs down in OnLateFrame.
 */
#include "frame/ToggleButton.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/HitBox.h"

namespace {

bool ClicksBlocked(engine::World& world) {
    return widgets::UiInput::Of(world).ClicksBlocked();
}

}  // namespace

void ToggleButton::onClicked(bool pressed) {
    if (isDisable) return;
    // Recorded before the sprite check, so the state is kept for a button without a sprite too.
    isPressed = pressed;
    widgets::Sprite* sprite = m_sprite.Get();
    if (!sprite) return;
    sprite->spriteName = pressed ? m_press : m_normal;
    const float s = pressed ? m_sizePress : m_sizeNormal;
    sprite->GetNode()->SetLocalScale({s, s, 1});
    sprite->color = pressed ? m_clrPress : m_clrNormal;
    if (widgets::Label* title = m_strTitle.Get()) title->color = sprite->color;
}

void ToggleButton::OnPress(bool pressed) {
    if (isDisable || !GetNode() || ClicksBlocked(GetWorld())) return;
    if (pressed == m_isEventUP) return;  // the other edge
    if (m_isAutoReleased) m_autoReleaseTime = kAutoReleaseSeconds;
    // While a tutorial holds the input, only its own object may change looks.
    engine::Node* hook = widgets::UiInput::Of(GetWorld()).Hook();
    if (hook && hook != GetNode()) return;
    // A group listing this button overrides this look at once: tapping B of tabs A, B and C ends
    // with B pressed, A and C normal.
    onClicked(!pressed);
    for (const widgets::Ref<ToggleButton>& member : m_groups)
        if (ToggleButton* b = member.Get()) b->onClicked(b == this);
}

void ToggleButton::OnLateFrame() {
    // The countdown stands still while clicks are blocked.
    if (!m_isAutoReleased || ClicksBlocked(GetWorld())) return;
    if (m_autoReleaseTime <= 0) return;
    m_autoReleaseTime -= GetWorld().GetTime().deltaTime;
    if (m_autoReleaseTime <= 0) {
        m_autoReleaseTime = 0;
        onClicked(false);
    }
}

void ToggleButton::SetEnable(bool enabled) {
    // onClicked returns early while this is set, so isPressed keeps the look to restore on
    // enabling.
    isDisable = !enabled;
    if (widgets::Sprite* sprite = m_sprite.Get()) {
        sprite->color = engine::Color{1, 1, 1, 1};
        if (enabled) {
            sprite->spriteName = isPressed ? m_press : m_normal;
            const float s = isPressed ? m_sizePress : m_sizeNormal;
            sprite->GetNode()->SetLocalScale({s, s, 1});
        } else if (!m_disable.empty()) {
            sprite->spriteName = m_disable;
            sprite->GetNode()->SetLocalScale({m_sizeDisble, m_sizeDisble, 1});
        }
    }
    if (auto* box = GetNode() ? GetNode()->GetComponent<widgets::HitBox>() : nullptr)
        box->SetEnabled(enabled);
}

// An index outside the span, such as -1, gives no button the pressed look.
void ToggleButton::Initialize(std::span<ToggleButton* const> buttons, int index) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        ToggleButton* b = buttons[i];
        if (b && b->GetNode() && b->GetNode()->ActiveSelf()) b->onClicked(static_cast<int>(i) == index);
    }
}

void ToggleButton::OnCloned(const engine::CloneMap& map) {
    m_sprite.Remap(map);
    m_strTitle.Remap(map);
    for (widgets::Ref<ToggleButton>& member : m_groups) member.Remap(map);
}
