#pragma once
// The board layer's resources and its link to the battle: the screens "Panel/PanelReady", "Panel/PanelGame",
// "Panel/PanelResult", "Panel/PanelSelectAbility" and "Panel/PanelPause"; the board items that are no
// weapons ("Prefabs/01 Block/2000", the SP bonus block, and the cell-opening pieces 2900 to 2908, one
// builder reading the shape table); and the board itself, built into each battle scene.
//
// Layout: the board hangs under the battle camera, so it stays on view wherever the camera went during a
// wave: 5 columns by 7 rows of cells 0.9 units apart (row 0 at the top), the ready box below them with
// four spawn points. The ready screen's buttons sit along the bottom edge, below the ready box.
#include <string>

#include "platform/engine/Math.h"

namespace engine {
class Node;
class World;
}  // namespace engine
class UISlotAbility;

void RegisterBoardResources();
// Installs the link through which the battle shows these screens (once per process; safe to repeat).
void InstallBoardLink();

// How an ability slot is built: the battle look (icon, cooldown overlay and text, level), with a texture
// icon for the pause list, or with name and description labels instead of the overlay and level for a
// weapon's signature ability. The slot's widgets sit from `depth` up to `depth` + 2.
struct AbilitySlotLook {
    bool texture = false;
    bool texts = false;
    int depth = 1;
};
// An ability slot "<name>" under `parent` at `at`.
UISlotAbility* BuildAbilitySlot(engine::Node& parent, std::string name, engine::Vec3 at,
                                AbilitySlotLook look);
