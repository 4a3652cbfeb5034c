#pragma once
// Frame-rate independent easing, stepped in whole milliseconds so that a motion ends the same at any frame
// rate. The step count is round(min(dt, 1) x 1000), halves to even.
//   SpringLerp    each millisecond moves min(strength x 0.001, 1) of the remaining distance
//   SpringDampen  each millisecond multiplies the momentum by (1 - strength x 0.001) and returns the
//                 distance travelled meanwhile; a momentum is a distance per 1/60 s, so it travels
//                 momentum x 0.06 per millisecond
#include "platform/engine/Math.h"

namespace widgets {

int SpringMilliseconds(float dt);
// The fraction of the distance covered in dt.
float SpringFactor(float strength, float dt);
float SpringLerp(float from, float to, float strength, float dt);
engine::Vec2 SpringLerp(engine::Vec2 from, engine::Vec2 to, float strength, float dt);
engine::Vec3 SpringLerp(engine::Vec3 from, engine::Vec3 to, float strength, float dt);
engine::Vec3 SpringDampen(engine::Vec3& momentum, float strength, float dt);
engine::Vec2 SpringDampen(engine::Vec2& momentum, float strength, float dt);

}  // namespace widgets
