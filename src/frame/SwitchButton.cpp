#include "frame/SwitchButton.h"

#include "core/define/GameDefine.h"

void SwitchButton::OnCreate() {
    // The listener outlives nothing it points at: a destroyed switch leaves a handler that does nothing.
    engine::Handle<SwitchButton> self = HandleAs<SwitchButton>();
    GameDefine::Define::AddClickEventListener(GetNode(), [self](engine::Node* sender) {
        if (SwitchButton* s = self.Get()) s->OnClick(sender);
    });
}

void SwitchButton::UpdateWindow(bool value) {
    m_value = value;
    Redraw();
}

void SwitchButton::OnClick(engine::Node* sender) {
    m_value = !m_value;
    Redraw();
    // A copy, so the callback may replace itself.
    SwitchCallback callback = static_cast<const SwitchCallback&>(m_onSwitch);
    if (callback) callback(sender, m_value);
}

void SwitchButton::Redraw() {
    if (widgets::Sprite* image = targetImage.Get()) image->spriteName = m_value ? onSprite : offSprite;
}
