/*
 * Keeps a toggle's value, its sprite and its group in step. Enabled toggles stand in the
 * UiSystem's list, which Set and GetActiveToggle search by group, so a disabled one is neither
 * switched off nor found.
 */
#include "platform/widgets/Toggle.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

void Toggle::Set(bool on, bool notify) {
    if (on == value_) return;
    if (on && group != 0)
        if (UiSystem* s = UiSystem::Current())
            for (size_t i = 0; i < s->toggles.size(); ++i) {
                Toggle* other = s->toggles[i];
                // The nested call passes false, so it skips this group search and goes no deeper.
                if (other != this && other->group == group && other->value_) other->Set(false, notify);
            }
    value_ = on;
    if (Widget* w = activeSprite.Get()) w->SetAlpha(on ? 1.0f : 0.0f);
    // Comes last, so that handlers see the new value and sprite.
    if (notify) onChange.Invoke(on);
}

Toggle* Toggle::GetActiveToggle(int group) {
    UiSystem* s = UiSystem::Current();
    if (!s) return nullptr;
    for (Toggle* t : s->toggles)
        if (t->group == group && t->value_) return t;
    return nullptr;
}

void Toggle::OnUiClick() {
    if (group != 0 && value_ && !optionCanBeNone) return;
    Set(!value_, true);
}

void Toggle::OnEnable() {
    auto& list = UiSystem::Of(GetWorld()).toggles;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Toggle::OnDisable() {
    if (UiSystem* s = UiSystem::Find(GetWorld())) std::erase(s->toggles, this);
}

}  // namespace widgets
