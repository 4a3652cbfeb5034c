#pragma once
// Renderers of the game world (not the UI): sprites with a sorting order and named material colours, and
// lines through points. Headless they hold what would be drawn.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace widgets {

class SpriteRenderer : public engine::Component {
    TZ_COMPONENT(SpriteRenderer)
  public:
    std::string sprite;
    engine::Color color;
    int sortingOrder = 0;  // higher draws later, over lower orders of the same layer
    std::string sortingLayer = "Default";
    bool flipX = false, flipY = false;

    // A colour property of the renderer's own material ("_ColorRGBA_Color_1"); unset reads as white.
    void SetMaterialColor(std::string_view property, engine::Color c);
    engine::Color GetMaterialColor(std::string_view property) const;
    bool HasMaterialColor(std::string_view property) const;

  private:
    std::vector<std::pair<std::string, engine::Color>> materialColors_;
};

class LineRenderer : public engine::Component {
    TZ_COMPONENT(LineRenderer)
  public:
    engine::Color startColor, endColor;
    float startWidth = 0.1f, endWidth = 0.1f;
    bool useWorldSpace = true;
    int sortingOrder = 0;

    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count) { points_.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    // Out-of-range indices are ignored on write and read as the origin.
    void SetPosition(int index, engine::Vec3 p) {
        if (index >= 0 && static_cast<size_t>(index) < points_.size())
            points_[static_cast<size_t>(index)] = p;
    }
    engine::Vec3 GetPosition(int index) const {
        return index >= 0 && static_cast<size_t>(index) < points_.size() ? points_[static_cast<size_t>(index)]
                                                                         : engine::Vec3{};
    }
    const std::vector<engine::Vec3>& Positions() const { return points_; }

  private:
    std::vector<engine::Vec3> points_;
};

}  // namespace widgets
