#include "platform/widgets/Spring.h"

#include <algorithm>
#include <cmath>

namespace widgets {

int SpringMilliseconds(float dt) {
    if (dt > 1) dt = 1;
    if (!(dt > 0)) return 0;
    return static_cast<int>(std::nearbyint(dt * 1000.0f));  // the default rounding mode: halves to even
}

float SpringFactor(float strength, float dt) {
    int ms = SpringMilliseconds(dt);
    float step = std::min(std::max(strength * 0.001f, 0.0f), 1.0f);
    float covered = 0;
    for (int i = 0; i < ms; ++i) covered += (1 - covered) * step;
    return covered;
}

float SpringLerp(float from, float to, float strength, float dt) {
    return from + (to - from) * SpringFactor(strength, dt);
}
engine::Vec2 SpringLerp(engine::Vec2 from, engine::Vec2 to, float strength, float dt) {
    return from + (to - from) * SpringFactor(strength, dt);
}
engine::Vec3 SpringLerp(engine::Vec3 from, engine::Vec3 to, float strength, float dt) {
    return from + (to - from) * SpringFactor(strength, dt);
}

namespace {
// Each millisecond the momentum moves the value by 0.06 of itself (its per-frame speed at 60 frames a
// second, spread over the frame's milliseconds) and then shrinks by the factor: keep = f^ms, and the
// distance is the sum of the geometric steps.
void Dampening(float strength, float dt, float& keep, float& travelled) {
    int ms = SpringMilliseconds(dt);
    float f = 1 - strength * 0.001f;
    if (f <= 0) {
        keep = 0;
        travelled = 0;
        return;
    }
    keep = std::pow(f, static_cast<float>(ms));
    travelled = f == 1 ? static_cast<float>(ms) : (1 - keep) / (1 - f);
    travelled *= 0.06f;
}
}  // namespace

engine::Vec3 SpringDampen(engine::Vec3& momentum, float strength, float dt) {
    float keep, travelled;
    Dampening(strength, dt, keep, travelled);
    engine::Vec3 moved = momentum * travelled;
    momentum = momentum * keep;
    return moved;
}

engine::Vec2 SpringDampen(engine::Vec2& momentum, float strength, float dt) {
    float keep, travelled;
    Dampening(strength, dt, keep, travelled);
    engine::Vec2 moved = momentum * travelled;
    momentum = momentum * keep;
    return moved;
}

}  // namespace widgets
