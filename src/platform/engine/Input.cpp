#include "platform/engine/Input.h"

#include <algorithm>

namespace engine {

void Input::QueueTouch(int fingerId, Vec2 position, TouchPhase phase) {
    std::lock_guard lock(mutex_);
    queued_.push_back({Event::TouchEv, fingerId, position, phase});
}
void Input::QueueKey(Key k, bool pressed) {
    std::lock_guard lock(mutex_);
    Event e{Event::KeyEv};
    e.key = k;
    e.pressed = pressed;
    queued_.push_back(e);
}
void Input::QueueMouse(Vec2 position, bool pressed) {
    std::lock_guard lock(mutex_);
    Event e{Event::MouseEv};
    e.pos = position;
    e.pressed = pressed;
    queued_.push_back(e);
}
void Input::QueueScroll(float delta) {
    std::lock_guard lock(mutex_);
    Event e{Event::ScrollEv};
    e.scroll = delta;
    queued_.push_back(e);
}

void Input::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    mouseDown_ = mouseUp_ = false;
    scroll_ = 0;
    // Ended touches leave; the rest become stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    {
        std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), queued_.begin(), queued_.end());
        queued_.clear();
    }
    // A key or button pressed and released before a frame saw it still shows as down in one frame and up
    // in the next: apply events until one would change a state already changed this frame.
    size_t used = 0;
    bool keyChanged[kKeys] = {};
    bool mouseChanged = false;
    for (; used < pending_.size(); ++used) {
        const Event& e = pending_[used];
        if (e.kind == Event::KeyEv) {
            size_t i = Index(e.key);
            if (keyChanged[i]) break;
            keyChanged[i] = true;
            if (e.pressed && !held_[i]) down_[i] = true;
            if (!e.pressed && held_[i]) up_[i] = true;
            held_[i] = e.pressed;
        } else if (e.kind == Event::MouseEv) {
            if (mouseChanged && e.pressed != mouseHeld_) break;
            if (e.pressed != mouseHeld_) mouseChanged = true;
            if (e.pressed && !mouseHeld_) mouseDown_ = true;
            if (!e.pressed && mouseHeld_) mouseUp_ = true;
            mouseHeld_ = e.pressed;
            mouse_ = e.pos;
        } else if (e.kind == Event::ScrollEv) {
            scroll_ += e.scroll;
        } else {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.finger; });
            if (it != touches_.end() && it->phase != TouchPhase::Stationary && e.phase != TouchPhase::Moved)
                break;
            if (it == touches_.end()) {
                touches_.push_back({e.finger, e.pos, {}, e.phase});
            } else {
                it->deltaPosition = e.pos - it->position;
                it->position = e.pos;
                // A touch that began this frame still reads as begun when it also moved.
                if (!(it->phase == TouchPhase::Began && e.phase == TouchPhase::Moved)) it->phase = e.phase;
            }
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
}

}  // namespace engine
