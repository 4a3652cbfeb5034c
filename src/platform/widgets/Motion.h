#pragma once
// Tweens and springs move their objects a little every frame in the world's animation stage (after the
// routines, before the late frame steps). Each registers with the runner while it is active and enabled.
#include <cstddef>
#include <vector>

#include "platform/engine/Time.h"

namespace widgets {

class Motion {
  public:
    virtual ~Motion() = default;
    // One frame of movement; the motion picks the scaled or the real frame time.
    virtual void StepMotion(const engine::Time& time) = 0;
};

class MotionRunner {
  public:
    MotionRunner() { items_.reserve(64); }
    void Add(Motion* m);
    void Remove(Motion* m);
    // Steps every motion registered before the pass; ones added during it start next frame.
    void Step(const engine::Time& time);
    size_t Count() const;

  private:
    std::vector<Motion*> items_;
    bool stepping_ = false;
};

}  // namespace widgets
