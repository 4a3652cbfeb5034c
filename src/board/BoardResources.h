#pragma once
// The board layer's resources and its link to the battle: the screens "Panel/PanelReady", "Panel/PanelGame",
// "Panel/PanelResult", "Panel/PanelSelectAbility" and "Panel/PanelPause"; the board items that are no
// weapons ("Prefabs/01 Block/2000", the SP bonus block, and the cell-opening pieces 2900 to 2908, one
// builder reading the shape table); and the board itself, built into each battle scene.
//
// Layout: the board hangs under the battle camera, so it stays on view wherever the camera went during a
// wave: 5 columns by 7 rows of cells 0.9 units apart (row 0 at the top), the ready box below them with
// four spawn points. The ready screen's buttons sit along the bottom edge, below the ready box.
namespace engine {
class World;
}

void RegisterBoardResources();
// Installs the link through which the battle shows these screens (once per process; safe to repeat).
void InstallBoardLink();
