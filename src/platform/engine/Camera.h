#pragma once
// Orthographic cameras for the game world and the UI, with screen / viewport / world conversions.
// Screen coordinates are pixels from the bottom-left corner.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
    TZ_COMPONENT(Camera)
  public:
    float orthographicSize = 5;  // half the view height in world units
    Rect viewport{0, 0, 1, 1};   // normalised part of the screen
    float depth = 0;
    bool isUICamera = false;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vec3 transparencySortAxis{0, 0, 1};

    float Aspect() const;
    float PixelWidth() const;
    float PixelHeight() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
