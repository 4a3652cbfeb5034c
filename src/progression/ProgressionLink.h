#pragma once
// What the progression screens answer for the scene frame's lobby (the game's frame link forwards
// here): the lobby's deck display drawn with the weapon cell's light look, and the quick battle shown
// with its stamina price.
namespace engine {
class Node;
}
class UIPanelBasic;

namespace progression {

// The lobby's deck slot shows the weapon's picture and level; the slot becomes a weapon cell (its picture
// and a level label) the first time.
void InitializeLobbyWeaponSlot(engine::Node& slot, int weaponId);
// A quick-battle screen is shown with the price; any other screen only shows.
void ShowQuickBattle(UIPanelBasic& screen, int staminaCost);

}  // namespace progression
