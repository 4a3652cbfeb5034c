/*
 * Stores the chosen text and updates the label before the change handlers run.
 */
#include "platform/widgets/PopupList.h"

namespace widgets {

void PopupList::SetValue(std::string value, bool notify) {
    if (value == value_) return;
    value_ = std::move(value);
    if (Label* l = textLabel.Get()) l->SetText(value_);
    if (notify) onChange.Invoke(value_);
}

bool PopupList::Select(size_t index) {
    if (!open_ || index >= items.size()) return false;
    // Closed before the handlers run, so one may reopen the list.
    Close();
    SetValue(items[index], true);
    return true;
}

}  // namespace widgets
