#pragma once
// Start-up and the frame loop of the executable.
#include "app/AppOptions.h"

namespace engine {
class World;
}

namespace tz {

// Applies the options to a fresh world: configuration, resource root, random seed, scenes.
bool SetUpWorld(engine::World& world, const AppOptions& options);
// Registers every scene of the game and its build list (index 0 first).
void RegisterGameScenes(engine::World& world);
// Runs until the game quits, the frame or time budget is spent, or a stop signal arrives. Returns the exit
// code.
int RunGame(const AppOptions& options);

}  // namespace tz
