#pragma once
// Touches, a mouse seen as one touch, keys and the scroll wheel, as one frame sees them.
// Tests and the executable inject events; they take effect at the next frame's input stage.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Key codes the game reads; Escape is the phone's back key.
enum class Key : uint16_t { None = 0, Escape, Return, Space, Backspace, Tab, Z, X, A, S, D, W, Count };

class Input {
  public:
    // Queries for the current frame.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    Vec2 MousePosition() const { return mouse_; }
    bool GetMouseButton() const { return mouseHeld_; }
    bool GetMouseButtonDown() const { return mouseDown_; }
    bool GetMouseButtonUp() const { return mouseUp_; }
    float ScrollDelta() const { return scroll_; }
    bool AnyTouchOrClick() const { return !touches_.empty() || mouseDown_; }

    // Injection (thread-safe); applied at the next frame.
    void QueueTouch(int fingerId, Vec2 position, TouchPhase phase);
    void QueueKey(Key k, bool pressed);
    void QueueMouse(Vec2 position, bool pressed);
    void QueueScroll(float delta);
    // A press and release of the back key in the next two frames' worth of events.
    void TapKey(Key k) {
        QueueKey(k, true);
        QueueKey(k, false);
    }

    // Called by the world at the input stage.
    void BeginFrame();

  private:
    static size_t Index(Key k) { return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0; }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    struct Event {
        enum Kind { TouchEv, KeyEv, MouseEv, ScrollEv } kind;
        int finger = 0;
        Vec2 pos;
        TouchPhase phase = TouchPhase::Began;
        Key key = Key::None;
        bool pressed = false;
        float scroll = 0;
    };
    std::mutex mutex_;
    std::vector<Event> queued_;
    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    bool held_[kKeys] = {}, down_[kKeys] = {}, up_[kKeys] = {};
    Vec2 mouse_;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    float scroll_ = 0;
};

}  // namespace engine
