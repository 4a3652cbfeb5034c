#pragma once
// Moves its object toward a target position with a spring (see Spring.h), in local or world space, on
// scaled time or, with ignoreTimeScale, on real time. It switches itself off on arrival (within 0.01
// units) and then runs its finished handlers.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Motion.h"

namespace widgets {

class SpringPosition : public engine::Component, public Motion {
    TZ_COMPONENT(SpringPosition)
  public:
    engine::Vec3 target;
    float strength = 10;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    HandlerList<> onFinished;

    // Starts (or retargets) the object's spring; its finished handlers are cleared.
    static SpringPosition* Begin(engine::Node& node, engine::Vec3 position, float strength);

    void StepMotion(const engine::Time& time) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace widgets
