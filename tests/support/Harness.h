#pragma once
// A headless game for tests: a world stepped with a fixed dt, input injection and object look-up by path.
#include <string_view>

#include "platform/engine/World.h"

namespace tz::test {

class Harness {
  public:
    static constexpr float kDt = 1.0f / 60.0f;
    Harness();
    engine::World& World() { return world_; }

    void Step(int frames = 1, float dt = kDt) { world_.StepFrames(frames, dt); }
    // Steps until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = kDt);
    // Steps until the predicate holds or `maxFrames` ran; true when it held.
    template <class P>
    bool StepUntil(P&& predicate, int maxFrames = 6000, float dt = kDt) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            world_.Step(dt);
        }
        return predicate();
    }

    // "Root/child/grandchild" across the persistent and the active scene; null when missing.
    engine::Node* Find(std::string_view path) const;

    // Input, seen by the next frame.
    void Tap(engine::Vec2 screen);
    void PressBack() { world_.GetInput().TapKey(engine::Key::Escape); }

  private:
    engine::World world_;
};

}  // namespace tz::test
