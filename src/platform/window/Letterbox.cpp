/*
 * Fits the design picture into a window by one scale for both axes, and maps window pixels back to
 * design points with y flipped.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace window {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, float designWidth, float designHeight) {
    Letterbox box;
    box.designWidth = designWidth > 0 ? designWidth : 1;
    box.designHeight = designHeight > 0 ? designHeight : 1;
    // The smaller ratio makes both sides fit: a 500 x 1000 design in a 1000 x 1000 window gives
    // min(2, 1) = 1, so a 500 x 1000 box at x = 250.
    const float scale = std::min(static_cast<float>(windowWidth) / box.designWidth,
                                 static_cast<float>(windowHeight) / box.designHeight);
    // At least 1, so ScaleX() stays above zero as a divisor.
    box.width =
        std::clamp(static_cast<int>(std::lround(box.designWidth * scale)), 1, std::max(windowWidth, 1));
    box.height =
        std::clamp(static_cast<int>(std::lround(box.designHeight * scale)), 1, std::max(windowHeight, 1));
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

std::optional<engine::Vec2> Letterbox::ToScreen(engine::Vec2 p) const {
    // Right and bottom edges are outside: x = 250, width 500 takes 250 up to, not including, 750.
    if (p.x < static_cast<float>(x) || p.y < static_cast<float>(y) || p.x >= static_cast<float>(x + width) ||
        p.y >= static_cast<float>(y + height))
        return std::nullopt;
    return ToScreenClamped(p);
}

engine::Vec2 Letterbox::ToScreenClamped(engine::Vec2 p) const {
    const float sx = std::clamp((p.x - static_cast<float>(x)) / ScaleX(), 0.0f, designWidth);
    const float sy = std::clamp((p.y - static_cast<float>(y)) / ScaleY(), 0.0f, designHeight);
    return {sx, designHeight - sy};
}

}  // namespace window
