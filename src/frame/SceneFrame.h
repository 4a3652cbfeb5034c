#pragma once
// What every scene of the game is built on: the scene-change scene, and the cameras and UI roots a scene
// controller expects.
//
// A scene's frame: "Main Camera" (the game's 2D camera, half-height 5), "Camera2dDummy" (the same view,
// switched off, for conversions), and three UI roots "UIBack", "UI Root", "UIFore" on the layers UIBack,
// UI and UIFore whose cameras (depths 10, 11, 12) share one projection, so screen points map alike through
// each; each root carries the panel that GameBasic knows as panelBack / panelNorm / panelFore.
#include <memory>

namespace engine {
class Node;
class Scene;
class World;
}  // namespace engine

// Adds the frame to `scene`, wires it into the GameBasic on `controllerRoot`, tags the root "GameState" and
// attaches it. Returns the live root; null (and a log line) when the root carries no controller.
engine::Node* AttachSceneController(engine::Scene& scene, std::unique_ptr<engine::Node> controllerRoot);

// Registers the scene-change scene "GameToChange" and puts it first in the build list (index 0); also
// registers the frame's screens (RegisterFrameResources).
void RegisterFrameScenes(engine::World& world);
