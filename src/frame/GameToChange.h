#pragma once
// The controller of the scene-change scene (build index 0): every change of scene passes through it, so the
// previous scene's objects are gone before the next one is built. At launch it loads "GameLogo".
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class GameToChange : public engine::Component {
    TZ_COMPONENT(GameToChange)
  public:
    static constexpr float kWaitSeconds = 0.2f;
    // The scene to load next.
    static inline std::string m_to_idx = "GameLogo";

  protected:
    void OnStart() override;

  private:
    engine::Routine ChangeRoutine();
};
