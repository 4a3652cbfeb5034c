#pragma once
// Pictures in the UI: a sprite from an atlas by name (optionally filled, for gauges) and a texture widget
// showing a whole texture (which may be null).
#include <memory>
#include <string>

#include "platform/widgets/Texture.h"
#include "platform/widgets/Widget.h"

namespace widgets {

enum class SpriteType { Simple, Sliced, Tiled, Filled };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Sprite : public Widget {
    TZ_COMPONENT(Sprite)
  public:
    std::string spriteName;
    SpriteType type = SpriteType::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invert = false;

    // The shown part of a filled sprite, 0 to 1 (clamped).
    float FillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

  private:
    float fill_ = 1;
};

class TextureWidget : public Widget {
    TZ_COMPONENT(TextureWidget)
  public:
    std::shared_ptr<const Texture> mainTexture;  // null draws nothing
    engine::Rect uvRect{0, 0, 1, 1};
};

}  // namespace widgets
