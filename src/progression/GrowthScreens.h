#pragma once
// The lobby's goal and reward screens, registered as prefab builders: "Panel/PanelMission",
// "Panel/PanelRollbook", "Panel/PanelMainPotential", "Panel/PanelMainPotentialSummon",
// "Panel/PanelStageReward" and "Panel/PanelTutorial", and the stone flash of a daily quest
// ("Prefabs/00 Gen/UIEffTakeStone"; the shop's resources bring the other effects). Safe to call more than
// once.
//
// Layout of a 1080 x 1920 portrait screen, origin in the middle, one unit a pixel: popups in the middle with
// their close button in the top-right corner; the potential tab fills the area between the front bar's
// counters and its tabs. No two touch areas of one screen overlap.
void RegisterGrowthScreens();

inline constexpr int kGrowthPopupDepth = 20;
inline constexpr int kPotentialDepth = 5;
inline constexpr int kTutorialDepth = 60;
