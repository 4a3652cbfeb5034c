#pragma once
// The lobby's own screens, registered as prefab builders: "Panel/PanelMainFore" (the front bar, on the
// normal UI layer above the tab screens), "Panel/PanelMainLobby" (the lobby tab) and "Panel/PanelCheat".
// Safe to call more than once.
//
// Layout of a 1080 x 1920 portrait screen, origin in the middle, one unit a pixel: the front bar's
// counters along the top edge and its four tabs along the bottom edge; the lobby tab between them, its
// feature buttons in two columns beside the chapter picture, the start button, the deck tabs and the
// five deck slots below. No two touch areas overlap.
void RegisterLobbyScreens();

// Depths of the two screens: the front bar stays above whatever a tab shows.
inline constexpr int kMainForeDepth = 10;
inline constexpr int kMainLobbyDepth = 5;
