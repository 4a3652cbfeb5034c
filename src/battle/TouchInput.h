#pragma once
// Reads the first touch of the frame for the pad, the hero and the screens. A held mouse button counts
// as a touch, so the window build steers like a phone.
#include "platform/engine/Math.h"

class TouchInput {
  public:
    // At least one touch is on the screen.
    static bool IsTouching();
    // Screen position of the first touch with z = 0; (0, 0, 0) without a touch.
    static engine::Vec3 GetTouchPosition();
    static engine::Vec3 GetTouchPoint() { return GetTouchPosition(); }
};
