#pragma once
// Lets the player drag a camera with a finger over a picture larger than the view (the widgets under
// `rootForBounds`): the camera follows the finger, keeps gliding after release, and is held inside the
// picture, at once or by springing back after release (MomentumAndSpring). The scroll wheel adds
// momentum, or zooms between the half-heights of `scrollZoomRange`. A drag forwarder on a UI object hands
// it the press, drag and scroll events.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/widgets/DragForwarder.h"
#include "platform/widgets/Ref.h"

class UIDraggableCamera : public engine::Component, public widgets::DragReceiver {
    TZ_COMPONENT(UIDraggableCamera)
  public:
    enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    // ---- scene data ----
    widgets::Ref<engine::Node> rootForBounds;  // without it the camera does not move
    engine::Vec2 scale{1, 1};                  // factor of the drag per axis
    float scrollWheelFactor = 0;
    engine::Vec2 scrollZoomRange;  // smallest and largest half-height; a 0 end means no zoom
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool smoothDragStart = true;  // the first drag event after a press only starts the drag
    float momentumAmount = 35;
    engine::Vec2 padding;           // the picture grown by this on each side
    bool paddingIsRelative = true;  // padding in parts of the view's size

    // ---- state ----
    engine::Camera* m_camera = nullptr;
    engine::Node* m_transform = nullptr;
    bool m_pressed = false;
    engine::Vec2 m_momentum;
    engine::Bounds m_bounds;  // the picture in world space
    bool m_boundsValid = false;
    float m_scroll = 0;
    bool m_dragStarted = false;

    UIDraggableCamera() = default;
    // A copy has the settings; it finds its own camera when it starts.
    UIDraggableCamera(const UIDraggableCamera& o);

    void Press(bool isPressed) override;
    // `delta` in screen pixels.
    void Drag(engine::Vec2 delta) override;
    void Scroll(float delta) override;
    // Brings the view back inside the picture: at once, or by a spring of strength 13 (world space, real
    // time). True when it had to move.
    bool ConstrainToBounds(bool immediate, bool recalculate);
    // How far the view reaches past the picture (moving the camera by minus this brings it back).
    engine::Vec3 CalculateConstrainOffset() const;

    engine::Vec2 currentMomentum() const { return m_momentum; }
    void currentMomentum(engine::Vec2 momentum) { m_momentum = momentum; }
    engine::Camera* cachedCamera() const { return m_camera; }
    // Where the half-height stands in the zoom range, 0 to 1; 1 without zoom.
    float zoom() const;

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override { rootForBounds.Remap(map); }

  private:
    bool HasZoom() const { return scrollZoomRange.x != 0 && scrollZoomRange.y != 0; }
    void MeasureBounds();
    void DisableSpring();
};
