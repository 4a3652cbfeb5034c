#pragma once
// The controller of the development scene "SampleScene": a battle controller without a stage that holds
// the fight on, so its row of standing enemies can be hurt, and a chain lightning; releasing the Z key
// sends the lightning along every enemy of the row with a damage of 20.
#include "battle/GChainLightning.h"
#include "battle/GamePlay.h"

namespace engine {
class World;
}

class SampleScene : public GamePlay {
    TZ_COMPONENT(SampleScene)
  public:
    GChainLightning* chainLightning = nullptr;
    ChainTargets targets;

    SampleScene() = default;
    SampleScene(const SampleScene& o) = default;

  protected:
    void OnStart() override;
    void OnFrame() override;
};

// Registers the scene "SampleScene": the controller, five standing enemies in a row, the lightning and its
// line template.
void RegisterSampleScene(engine::World& world);
