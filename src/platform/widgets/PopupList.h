#pragma once
// A choice among texts: a click on the object opens (or closes) the list, and choosing an item sets the
// value, closes the list and notifies. The label, if set, shows the value. Headless, the open list has no
// item objects: a test (or a script) chooses with Select.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/UiInput.h"

namespace widgets {

class PopupList : public engine::Component, public UiEventReceiver {
    TZ_COMPONENT(PopupList)
  public:
    std::vector<std::string> items;
    Ref<Label> textLabel;
    HandlerList<const std::string&> onChange;

    const std::string& Value() const { return value_; }
    // Handlers run only when the value changes and `notify` is set.
    void SetValue(std::string value, bool notify = true);
    bool IsOpen() const { return open_; }
    void Open() { open_ = !items.empty(); }
    void Close() { open_ = false; }
    // Chooses item `index` of the open list; false when the list is closed or the index is outside it.
    bool Select(size_t index);

  protected:
    void OnUiClick() override { open_ ? Close() : Open(); }
    void OnDisable() override { Close(); }
    void OnCloned(const engine::CloneMap& map) override { textLabel.Remap(map); }

  private:
    std::string value_;
    bool open_ = false;
};

}  // namespace widgets
