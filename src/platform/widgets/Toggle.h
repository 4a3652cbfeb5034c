#pragma once
// An on / off control switched by clicks. Toggles sharing a group number other than 0 are exclusive:
// switching one on switches the others of the group off; a click on the one that is on does nothing unless
// `optionCanBeNone`. The active sprite is shown (alpha 1) while on and hidden (alpha 0) while off.
// Handlers of onChange get the new value; a group change notifies the one switched off first.
#include "platform/engine/Component.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/Widget.h"

namespace widgets {

class Toggle : public engine::Component, public UiEventReceiver {
    TZ_COMPONENT(Toggle)
  public:
    int group = 0;
    bool optionCanBeNone = false;
    Ref<Widget> activeSprite;
    HandlerList<bool> onChange;

    bool Value() const { return value_; }
    void Set(bool on, bool notify = true);
    // The enabled toggle of `group` that is on, if any.
    static Toggle* GetActiveToggle(int group);

  protected:
    void OnUiClick() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override { activeSprite.Remap(map); }

  private:
    bool value_ = false;
};

}  // namespace widgets
