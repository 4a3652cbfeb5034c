/*
 * Turns an object at a constant speed while its orientation stays stored as Euler angles. OnFrame
 * multiplies the speed by the frame time and hands the local angles to RotateEulerAboutLocalAxis,
 * which adds to z directly for a pure z axis and otherwise goes through rotation matrices and
 * back. The matrix path relies on a unit axis, which SetRotationAxis provides.
 */
#include "frame/ObjectRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

struct Mat3 {
    double m[3][3];  // [row][column]
    Mat3 operator*(const Mat3& o) const {
        Mat3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
};

constexpr double kDeg = 0.017453292519943295;

// The engine's order: about z first, then x, then y (R = Ry Rx Rz).
Mat3 FromEuler(engine::Vec3 e) {
    const double cx = std::cos(e.x * kDeg), sx = std::sin(e.x * kDeg);
    const double cy = std::cos(e.y * kDeg), sy = std::sin(e.y * kDeg);
    const double cz = std::cos(e.z * kDeg), sz = std::sin(e.z * kDeg);
    return {{{cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
             {cx * sz, cx * cz, -sx},
             {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx}}};
}

engine::Vec3 ToEuler(const Mat3& r) {
    // The clamp keeps rounding from pushing the sine just past 1, where asin would give NaN.
    const double x = std::asin(std::clamp(-r.m[1][2], -1.0, 1.0));
    double y, z;
    if (std::abs(std::cos(x)) > 1e-6) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; keep z at 0.
        y = std::atan2(-r.m[2][0], r.m[0][0]);
        z = 0;
    }
    return {static_cast<float>(x / kDeg), static_cast<float>(y / kDeg), static_cast<float>(z / kDeg)};
}

Mat3 FromAxisAngle(engine::Vec3 a, double degrees) {
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg), t = 1 - c;
    const double x = a.x, y = a.y, z = a.z;
    return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

}  // namespace

engine::Vec3 RotateEulerAboutLocalAxis(engine::Vec3 euler, engine::Vec3 axis, float degrees) {
    if (axis.x == 0 && axis.y == 0) {
        // About the object's own z axis the z angle simply grows, which keeps the angles as set.
        if (axis.z == 0) return euler;
        // Only the sign of axis.z counts here. fmod keeps the angle within one turn: 350 plus 20
        // becomes 10, and -350 minus 20 becomes -10.
        euler.z = std::fmod(euler.z + (axis.z > 0 ? degrees : -degrees), 360.0f);
        return euler;
    }
    // Multiplying on the right turns about the object's own axis; on the left it would turn about
    // the parent's.
    return ToEuler(FromEuler(euler) * FromAxisAngle(axis, degrees));
}

void ObjectRotation::SetRotationAxis(engine::Vec3 axis) {
    const float length = axis.Length();
    // Dividing by a near-zero length would blow the axis up, so it becomes zero, for which
    // RotateEulerAboutLocalAxis returns the angles unchanged.
    m_rotationAxis = length > 0.00001f ? axis / length : engine::Vec3{};
}

void ObjectRotation::OnFrame() {
    if (!m_isRotating) return;
    const float degrees = m_rotationSpeed * GetWorld().GetTime().deltaTime;
    engine::Node* node = GetNode();
    node->SetLocalEuler(RotateEulerAboutLocalAxis(node->LocalEuler(), m_rotationAxis, degrees));
}
