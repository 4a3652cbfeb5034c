#pragma once
// A panel groups the widgets below it: its depth orders screens (and the widgets of different panels), its
// alpha fades them all, and an optional clipping region hides and stops touches outside it. The clip offset
// moves the region; a scroll view moves its panel and shifts the offset back, so the region stays put.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

namespace widgets {

enum class Clipping { None, Clip };

// A rectangle by centre and size, in the panel's own space.
struct ClipRegion {
    engine::Vec2 center;
    engine::Vec2 size;
    engine::Vec2 Min() const { return center - size * 0.5f; }
    engine::Vec2 Max() const { return center + size * 0.5f; }
    bool Contains(engine::Vec2 p) const {
        engine::Vec2 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

class Panel : public engine::Component {
    TZ_COMPONENT(Panel)
  public:
    int depth = 0;
    float alpha = 1;
    Clipping clipping = Clipping::None;
    ClipRegion baseClipRegion{{0, 0}, {100, 100}};
    engine::Vec2 clipOffset;

    // The base region moved by the clip offset; without clipping, the view of the panel's UI camera.
    ClipRegion FinalClipRegion() const;
    // A world point inside the final clip region (always true without clipping).
    bool IsVisible(engine::Vec3 world) const;
    // Alpha times the alpha of every panel above this one.
    float FinalAlpha() const;
    // The shift (in the panel's space) that brings the rectangle [min, max] inside the final clip region;
    // content larger than the region is kept covering it instead.
    engine::Vec2 CalculateConstrainOffset(engine::Vec2 min, engine::Vec2 max) const;
    // Moves `target` so that its widgets lie inside the region: at once, or by a spring motion.
    // True when it had to move.
    bool ConstrainTargetToBounds(engine::Node& target, bool immediate);

    // The nearest panel at or above `node`.
    static Panel* Find(const engine::Node* node);
};

}  // namespace widgets
