/*
 * Moves a camera over a picture and holds its view inside the picture's bounds. Press measures the
 * bounds and stops a running spring, Drag moves the camera and builds up momentum, and Scroll
 * stores the wheel turn. OnFrame then spends momentum and wheel turn while no finger is down. Both
 * Drag and OnFrame correct the position through ConstrainToBounds, which works on the bounds last
 * measured, so these must be fresh when the picture can have changed.
 */
#include "frame/UIDraggableCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/Widget.h"

namespace {

constexpr float kMomentumDampening = 9;
constexpr float kSpringBackStrength = 13;

// The shift of one axis that brings the view back: a picture wider than the view must cover it, a
// narrower one must stay wholly in it. Positive when the view reaches past the picture's maximum side.
float AxisOffset(float viewMin, float viewMax, float contentMin, float contentMax) {
    // Example for a wide picture: view 0 to 10, picture -5 to 8. The view reaches 2 past the
    // maximum, the result is 2, and moving the camera by -2 gives a view of -2 to 8. For a narrow
    // picture 0 to 4 and a view of 1 to 11 the result is 1, and the view becomes 0 to 10.
    if (contentMax - contentMin > viewMax - viewMin) {
        if (viewMax > contentMax) return viewMax - contentMax;
        if (viewMin < contentMin) return viewMin - contentMin;
        return 0;
    }
    if (contentMax > viewMax) return viewMax - contentMax;
    if (contentMin < viewMin) return viewMin - contentMin;
    return 0;
}

}  // namespace

// The camera, node, momentum and bounds keep their defaults, so a copy never drives the source's
// camera. A new settings field must be listed here, or copies get its default value.
UIDraggableCamera::UIDraggableCamera(const UIDraggableCamera& o)
    : Component(o),
      DragReceiver(o),
      rootForBounds(o.rootForBounds),
      scale(o.scale),
      scrollWheelFactor(o.scrollWheelFactor),
      scrollZoomRange(o.scrollZoomRange),
      dragEffect(o.dragEffect),
      smoothDragStart(o.smoothDragStart),
      momentumAmount(o.momentumAmount),
      padding(o.padding),
      paddingIsRelative(o.paddingIsRelative) {}

void UIDraggableCamera::OnStart() {
    m_camera = GetNode()->GetComponent<engine::Camera>();
    m_transform = GetNode();
    if (!rootForBounds) SetEnabled(false);
}

void UIDraggableCamera::MeasureBounds() {
    if (engine::Node* root = rootForBounds.Get()) m_bounds = widgets::AbsoluteWidgetBounds(*root);
    m_boundsValid = true;
}

void UIDraggableCamera::DisableSpring() {
    if (auto* spring = GetNode() ? GetNode()->GetComponent<widgets::SpringPosition>() : nullptr)
        spring->SetEnabled(false);
}

void UIDraggableCamera::Press(bool isPressed) {
    if (isPressed) m_dragStarted = false;
    if (!rootForBounds) return;
    m_pressed = isPressed;
    if (isPressed) {
        // Measured once per press; the drag events that follow reuse these bounds.
        MeasureBounds();
        DisableSpring();
    } else if (dragEffect == DragEffect::MomentumAndSpring) {
        ConstrainToBounds(false, false);
    }
}

void UIDraggableCamera::Drag(engine::Vec2 delta) {
    // Without a picture the camera stays put, as it does for presses.
    if (!rootForBounds) return;
    // The delta of this first event is dropped, so the camera does not move yet.
    if (smoothDragStart && !m_dragStarted) {
        m_dragStarted = true;
        return;
    }
    m_dragStarted = true;
    if (!m_camera || !m_transform) return;
    // A finger that dragged the picture does not also click what lies under it.
    if (widgets::UiTouch* touch = widgets::UiInput::Of(GetWorld()).CurrentTouch())
        touch->clickRule = widgets::ClickRule::IfStill;

    const float scaleY = m_transform->LossyScale().y;
    const float screenHeight = GetWorld().ScreenHeight();
    if (scaleY == 0 || screenHeight <= 0) return;
    // Local units per screen pixel: the view is twice the half-height tall, spread over the
    // screen's height, and the node's scale is divided out. With half-height 5, a screen 1000 high
    // and scale 1 the factor is 0.01, so a drag of 50 pixels moves the camera by -0.5, against the
    // finger.
    const float factor = 2 * m_camera->orthographicSize / (scaleY * screenHeight);
    const engine::Vec2 offset{-delta.x * scale.x * factor, -delta.y * scale.y * factor};
    engine::Vec3 p = m_transform->LocalPosition();
    m_transform->SetLocalPosition({p.x + offset.x, p.y + offset.y, p.z});

    // At the default amount of 35 about 0.23 of the step is added, and steps add up over the drag.
    m_momentum += offset * (0.67f * momentumAmount * 0.01f);

    // With MomentumAndSpring the view may be dragged past the edge; Press springs it back on
    // release. The other effects stop it at the edge and drop the momentum, which would push
    // against it again.
    if (dragEffect != DragEffect::MomentumAndSpring && ConstrainToBounds(true, false)) {
        m_momentum = {};
        if (!HasZoom()) m_scroll = 0;
    }
}

void UIDraggableCamera::Scroll(float delta) {
    if (!IsActiveAndEnabled()) return;
    // A turn of the wheel the other way first cancels what is left of the last one.
    if ((m_scroll < 0) != (delta < 0)) m_scroll = 0;
    m_scroll += scrollWheelFactor * delta;
}

void UIDraggableCamera::OnFrame() {
    // Unscaled, so the glide goes on while game time is stopped.
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    if (m_pressed) {
        DisableSpring();
    } else {
        if (!HasZoom()) {
            // Without zoom the wheel feeds the same momentum as a drag.
            m_momentum += engine::Vec2{scale.x * m_scroll * 20, scale.y * m_scroll * 20};
            m_scroll = widgets::SpringLerp(m_scroll, 0.0f, 20, dt);
        } else if (m_camera) {
            // The range may be given in either order; std::clamp needs the lower end first.
            const float lo = std::min(scrollZoomRange.x, scrollZoomRange.y);
            const float hi = std::max(scrollZoomRange.x, scrollZoomRange.y);
            const float size = m_camera->orthographicSize;
            // A positive wheel turn lowers the half-height, which zooms in.
            m_camera->orthographicSize =
                std::clamp(widgets::SpringLerp(size, size - m_scroll, 1, dt), lo, hi);
            m_scroll = widgets::SpringLerp(m_scroll, 0.0f, 5, dt);
            // Easing alone only approaches 0, and a remainder would keep the movement branch below
            // running.
            if (std::abs(m_scroll) < 0.001f) m_scroll = 0;
        }
        if (m_momentum.Length() > 0.01f || m_scroll != 0) {
            const engine::Vec2 moved = widgets::SpringDampen(m_momentum, kMomentumDampening, dt);
            if (m_transform)
                m_transform->SetLocalPosition(m_transform->LocalPosition() + engine::Vec3{moved});
            MeasureBounds();
            // None puts the view back at once, the other effects by a spring. Once the view is
            // inside, a spring still running is stopped so it does not pull against the glide. The
            // return skips the damping below, as the momentum was already damped this frame.
            if (!ConstrainToBounds(dragEffect == DragEffect::None, false)) DisableSpring();
            return;
        }
    }
    if (!HasZoom()) m_scroll = 0;
    // The result is ignored: the momentum fades without moving the camera, so a finger held still
    // before release loses its glide.
    widgets::SpringDampen(m_momentum, kMomentumDampening, dt);
}

bool UIDraggableCamera::ConstrainToBounds(bool immediate, bool recalculate) {
    if (!m_transform || !rootForBounds) return false;
    if (recalculate || !m_boundsValid) MeasureBounds();
    const engine::Vec3 offset = CalculateConstrainOffset();
    if (offset.x == 0 && offset.y == 0 && offset.z == 0) return false;
    const engine::Vec3 target = m_transform->Position() - offset;
    if (immediate) {
        m_transform->SetPosition(target);
    } else {
        widgets::SpringPosition* spring =
            widgets::SpringPosition::Begin(*m_transform, target, kSpringBackStrength);
        // The target is a world position, so the spring must not read it as a local one.
        spring->worldSpace = true;
        spring->ignoreTimeScale = true;
    }
    return true;
}

engine::Vec3 UIDraggableCamera::CalculateConstrainOffset() const {
    if (!rootForBounds || !m_camera) return {};
    const engine::Vec3 a = m_camera->ViewportToWorldPoint({0, 0, 0});
    const engine::Vec3 b = m_camera->ViewportToWorldPoint({1, 1, 0});
    // The corners are sorted per axis, since a turned camera can swap them.
    const engine::Vec2 viewMin{std::min(a.x, b.x), std::min(a.y, b.y)};
    const engine::Vec2 viewMax{std::max(a.x, b.x), std::max(a.y, b.y)};
    engine::Vec2 p = padding;
    // Relative padding of 0.1 on both axes, with half-height 5 and aspect 2, becomes 2 wide and 1
    // high.
    if (paddingIsRelative) {
        const float height = 2 * m_camera->orthographicSize;
        p = {p.x * height * m_camera->Aspect(), p.y * height};
    }
    const engine::Vec3 lo = m_bounds.Min(), hi = m_bounds.Max();
    return {AxisOffset(viewMin.x, viewMax.x, lo.x - p.x, hi.x + p.x),
            AxisOffset(viewMin.y, viewMax.y, lo.y - p.y, hi.y + p.y), 0};
}

float UIDraggableCamera::zoom() const {
    if (!m_camera || !HasZoom()) return 1;
    // Measured from x towards y, also for a reversed range: from 8 to 4, a half-height of 5 gives
    // 0.75. Equal ends would divide by zero, hence the early 0.
    const float range = scrollZoomRange.y - scrollZoomRange.x;
    if (range == 0) return 0;
    const float t = (m_camera->orthographicSize - scrollZoomRange.x) / range;
    if (t < 0) return 0;
    return t > 1 ? 1 : t;
}
