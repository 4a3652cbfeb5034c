/*
 * Turns the chosen side into a fraction of a rectangle and writes the object's world x and y from
 * it. The rectangle comes from a container's opposite corners, or else from the UI camera's view.
 */
#include "platform/widgets/Anchor.h"

#include "platform/engine/Node.h"

namespace widgets {

namespace {
engine::Vec2 SidePoint(Anchor::Side s) {
    switch (s) {
        case Anchor::Side::BottomLeft:
            return {0, 0};
        case Anchor::Side::Left:
            return {0, 0.5f};
        case Anchor::Side::TopLeft:
            return {0, 1};
        case Anchor::Side::Top:
            return {0.5f, 1};
        case Anchor::Side::TopRight:
            return {1, 1};
        case Anchor::Side::Right:
            return {1, 0.5f};
        case Anchor::Side::BottomRight:
            return {1, 0};
        case Anchor::Side::Bottom:
            return {0.5f, 0};
        case Anchor::Side::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}
}  // namespace

void Anchor::UpdateAnchor() {
    engine::Node* n = GetNode();
    if (!n) return;
    engine::Camera* cam = FindUiCamera(*n);
    engine::Vec3 lo, hi;
    if (const Widget* w = container.Get()) {
        engine::Vec3 c[4];
        w->WorldCorners(c);
        lo = c[0];
        hi = c[2];
    } else if (cam) {
        lo = cam->ViewportToWorldPoint({0, 0, 0});
        hi = cam->ViewportToWorldPoint({1, 1, 0});
    } else {
        // With neither container nor camera there is no rectangle, so the object stays where it
        // is.
        return;
    }
    // Right with a relativeOffset of (-0.1, 0) gives f = (0.9, 0.5); across a rectangle from x -2
    // to 2 that lands at 1.6.
    engine::Vec2 f = SidePoint(side) + relativeOffset;
    // Without a camera the pixel offset counts as world units.
    float upp = cam ? UnitsPerPixel(*cam) : 1;
    engine::Vec3 p = n->Position();
    p.x = lo.x + (hi.x - lo.x) * f.x + pixelOffset.x * upp;
    p.y = lo.y + (hi.y - lo.y) * f.y + pixelOffset.y * upp;
    n->SetPosition(p);
}

}  // namespace widgets
