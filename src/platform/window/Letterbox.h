#pragma once
// The design screen (the world's screen size) shown as large as it fits in the window, centred, with
// black bars on the other sides. Window pixels count from the top-left corner, y downwards; screen points
// are the engine's: design pixels from the bottom-left corner.
#include <optional>

#include "platform/engine/Math.h"

namespace window {

struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;  // the shown part of the window, in window pixels
    float designWidth = 1, designHeight = 1;

    static Letterbox Fit(int windowWidth, int windowHeight, float designWidth, float designHeight);

    float ScaleX() const { return static_cast<float>(width) / designWidth; }
    float ScaleY() const { return static_cast<float>(height) / designHeight; }
    engine::Vec2 ToWindow(engine::Vec2 screen) const {
        return {static_cast<float>(x) + screen.x * ScaleX(),
                static_cast<float>(y) + (designHeight - screen.y) * ScaleY()};
    }
    // Screen point of a window pixel; nullopt in the bars.
    std::optional<engine::Vec2> ToScreen(engine::Vec2 windowPixel) const;
    // The same, with a point in the bars moved to the nearest edge (a drag that leaves the picture).
    engine::Vec2 ToScreenClamped(engine::Vec2 windowPixel) const;
};

}  // namespace window
