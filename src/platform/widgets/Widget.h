#pragma once
// The base of everything the UI draws: depth, colour and alpha, size and pivot in the object's own space.
// The component's enabled flag is the widget's "drawn" flag: a widget switched off is neither drawn nor
// measured while its object stays active. Widgets are positioned in their parents' space; under a UI root
// one unit is one screen pixel.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

namespace widgets {

class Panel;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// (horizontal fraction, vertical fraction): (0, 1) for TopLeft, (0.5, 0.5) for Center, (1, 0) for
// BottomRight.
engine::Vec2 PivotOffset(Pivot pivot);

class Widget : public engine::Component {
    TZ_COMPONENT(Widget)
  public:
    int depth = 0;  // draw order inside its panel; higher is drawn later and hit first
    engine::Color color;
    Pivot pivot = Pivot::Center;

    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float w) { width_ = w < 0 ? 0 : w; }
    // Changes the height only; the width stays.
    void SetHeight(float h) { height_ = h < 0 ? 0 : h; }
    void SetSize(float w, float h) {
        SetWidth(w);
        SetHeight(h);
    }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Own alpha times the alpha of every panel above it.
    float FinalAlpha() const;

    // The rectangle in the object's own space, placed by the pivot.
    engine::Rect LocalRect() const;
    // Corners bottom-left, top-left, top-right, bottom-right, in the object's space or in world space.
    void LocalCorners(engine::Vec3 out[4]) const;
    void WorldCorners(engine::Vec3 out[4]) const;
    // The nearest panel at or above the widget's object; null when none.
    Panel* GetPanel() const;
    // Drawn: active, switched on and not fully transparent.
    bool IsVisible() const;

  private:
    float width_ = 100, height_ = 100;
};

// Bounds of the widgets at and below `content`, in the space of `relativeTo`. Hidden widgets (on inactive
// objects or switched off) count only with `includeHidden`. Without any widget: zero bounds at the origin.
engine::Bounds RelativeWidgetBounds(const engine::Node& relativeTo, const engine::Node& content,
                                    bool includeHidden = false);
// The same in world space.
engine::Bounds AbsoluteWidgetBounds(const engine::Node& content, bool includeHidden = false);

// The UI camera that shows `node`: the nearest UI camera above it, else the deepest enabled UI camera whose
// culling mask holds the node's layer. Null when there is none.
engine::Camera* FindUiCamera(const engine::Node& node);
// World units per screen pixel of a camera (1 under a UI root).
float UnitsPerPixel(const engine::Camera& camera);

}  // namespace widgets
