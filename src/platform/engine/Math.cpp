#include "platform/engine/Math.h"

namespace engine {

void Affine::Rotation(Vec3 e, float (&sc)[6]) {
    sc[0] = std::sin(e.x * kDeg2Rad);
    sc[1] = std::cos(e.x * kDeg2Rad);
    sc[2] = std::sin(e.y * kDeg2Rad);
    sc[3] = std::cos(e.y * kDeg2Rad);
    sc[4] = std::sin(e.z * kDeg2Rad);
    sc[5] = std::cos(e.z * kDeg2Rad);
}

Affine Affine::TRS(Vec3 pos, Vec3 e, Vec3 s) {
    float sc[6];
    Rotation(e, sc);
    return TRS(pos, sc, s);
}

Affine Affine::TRS(Vec3 pos, const float (&sc)[6], Vec3 s) {
    // Rotation order z, then x, then y (applied to a point: first about z), matching how Euler angles are
    // read back.
    const float sx = sc[0], cx = sc[1], sy = sc[2], cy = sc[3], sz = sc[4], cz = sc[5];
    // R = Ry * Rx * Rz
    float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Affine a;
    // columns scaled by s
    a.m[0] = r00 * s.x;
    a.m[1] = r10 * s.x;
    a.m[2] = r20 * s.x;
    a.m[3] = r01 * s.y;
    a.m[4] = r11 * s.y;
    a.m[5] = r21 * s.y;
    a.m[6] = r02 * s.z;
    a.m[7] = r12 * s.z;
    a.m[8] = r22 * s.z;
    a.t = pos;
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[c * 3 + row] = m[0 * 3 + row] * o.m[c * 3 + 0] + m[1 * 3 + row] * o.m[c * 3 + 1] +
                               m[2 * 3 + row] * o.m[c * 3 + 2];
    r.t = Apply(o.t);
    return r;
}

Vec3 Affine::ApplyVector(Vec3 v) const {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

Vec3 Affine::Apply(Vec3 p) const {
    return ApplyVector(p) + t;
}

Vec3 Affine::InverseApply(Vec3 p) const {
    Vec3 d = p - t;
    // Columns are rotation columns times scale; project onto each column and divide by its squared length.
    Vec3 cols[3] = {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        float len2 = cols[i].x * cols[i].x + cols[i].y * cols[i].y + cols[i].z * cols[i].z;
        out[i] = len2 > 1e-12f ? (cols[i].x * d.x + cols[i].y * d.y + cols[i].z * d.z) / len2 : 0.0f;
    }
    return {out[0], out[1], out[2]};
}

}  // namespace engine
