/*
 * Keeps a list of motion pointers it does not own and steps them in order of registration,
 * tolerating additions and removals made while a pass is running.
 */
#include "platform/widgets/Motion.h"

#include <algorithm>

namespace widgets {

void MotionRunner::Add(Motion* m) {
    if (!m || std::find(items_.begin(), items_.end(), m) != items_.end()) return;
    items_.push_back(m);
}

void MotionRunner::Remove(Motion* m) {
    auto it = std::find(items_.begin(), items_.end(), m);
    if (it == items_.end()) return;
    // Erasing during a pass would shift later entries under the index loop and skip one, so the
    // slot is nulled until Step compacts the list.
    if (stepping_)
        *it = nullptr;
    else
        items_.erase(it);
}

void MotionRunner::Step(const engine::Time& time) {
    stepping_ = true;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i)
        if (Motion* m = items_[i]) m->StepMotion(time);
    stepping_ = false;
    std::erase(items_, nullptr);
}

size_t MotionRunner::Count() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](Motion* m) { return m != nullptr; }));
}

}  // namespace widgets
