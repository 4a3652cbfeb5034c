/*
 * Converts points between screen pixels, a 0-to-1 viewport and the world for an orthographic
 * camera. The viewport is the middle step: each screen conversion goes through the viewport one,
 * adding or removing the pixel origin of the camera's part of the screen. Sizes are read from the
 * world on each call, so a changed screen size takes effect at once. The camera is registered with
 * its world while it is enabled.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {

float Camera::PixelWidth() const {
    return GetWorld().ScreenWidth() * viewport.width;
}
float Camera::PixelHeight() const {
    return GetWorld().ScreenHeight() * viewport.height;
}
float Camera::Aspect() const {
    float h = PixelHeight();
    return h > 0 ? PixelWidth() / h : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 local = GetNode()->InverseTransformPoint(world);
    // The camera's own scale does not change what it sees.
    Vec3 s = GetNode()->LossyScale();
    local = {local.x * s.x, local.y * s.y, local.z * s.z};
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    // With size 5 and aspect 2 the half width is 10, so a point 5 units right of the camera gives
    // 5 / 20 + 0.5 = 0.75. An axis without extent reports the middle.
    return {halfW > 0 ? local.x / (2 * halfW) + 0.5f : 0.5f, halfH > 0 ? local.y / (2 * halfH) + 0.5f : 0.5f,
            local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    Vec3 local{(vp.x - 0.5f) * 2 * halfW, (vp.y - 0.5f) * 2 * halfH, vp.z};
    Vec3 s = GetNode()->LossyScale();
    // Undoes the scale that TransformPoint applies next; a zero scale must not be divided by.
    local = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : local.z};
    return GetNode()->TransformPoint(local);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    float w = PixelWidth(), h = PixelHeight();
    float ox = viewport.x * GetWorld().ScreenWidth(), oy = viewport.y * GetWorld().ScreenHeight();
    return {w > 0 ? (screen.x - ox) / w : 0, h > 0 ? (screen.y - oy) / h : 0, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = WorldToViewportPoint(world);
    float ox = viewport.x * GetWorld().ScreenWidth(), oy = viewport.y * GetWorld().ScreenHeight();
    return {ox + vp.x * PixelWidth(), oy + vp.y * PixelHeight(), vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

bool Camera::ContainsScreenPoint(Vec2 screen) const {
    Vec3 vp = ScreenToViewportPoint(screen);
    return vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
}

void Camera::OnEnable() {
    GetWorld().RegisterCamera(this);
}
void Camera::OnDisable() {
    GetWorld().UnregisterCamera(this);
}

}  // namespace engine
