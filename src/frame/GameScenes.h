#pragma once
// The scenes of the main road: the scene-change scene "GameToChange" (build index 0), the start-up scene
// "GameLogo" and the lobby "GameLobby", each on the standard frame (SceneFrame.h) with its controller, and
// the screens they open (frame and lobby screens).
//
// "GameLogo": the title under the normal UI camera: the game's name, the version label, the three sign-in
// buttons (guest, game account, iOS account) and the progress bar with its percentage.
// "GameLobby": the controller with the camera shaker on its object; the screens come with the front bar.
#include <string_view>

namespace engine {
class World;
}

// Music of the two scenes (clips by name, "Sound/").
inline constexpr std::string_view kTitleMusic = "BGM_Title";
inline constexpr std::string_view kLobbyMusic = "BGM_Lobby";

// Registers the three scenes and the screens, and puts them first in the build list in this order.
void RegisterMainRoadScenes(engine::World& world);
