#pragma once
// The progression screens, registered as prefab builders: the weapon tab "Panel/PanelMainWeapon", the
// popups "PanelMainWeaponInfo", "PanelMainWeaponChange", "PanelStageSelect", "PanelStageSelectDiff",
// "PanelStamina", "PanelSummonWeapon", "PanelSummonWeaponInfo" and "PanelQuickBattle". Safe to call more
// than once. (The upgrade effect "UIEffUpgrade" is one of the shop's one-shot effects.)
//
// Layout on the lobby's 1080 x 1920 portrait screen (origin in the middle): the weapon tab fills the area
// between the front bar's counters and its tabs; each popup is a frame in the middle over a dimmed
// background that closes it when tapped. Popups opened from a popup sit above it. No two touch areas of
// one screen overlap.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

class UISlotWeapon;

void RegisterProgressionScreens();

// Depths: the weapon tab as the lobby tab; popups above the front bar, nested popups above those.
inline constexpr int kMainWeaponDepth = 5;
inline constexpr int kPopupDepth = 20;
inline constexpr int kInnerPopupDepth = 30;

// How a weapon cell is built: the full look (frame, gauge, marks) or the light one (picture and level),
// and whether it takes clicks.
struct WeaponSlotLook {
    bool full = true;
    bool button = true;
};
inline constexpr engine::Vec2 kWeaponSlotSize{160, 160};

// A weapon cell "<name>" under `parent`; every field of the look is filled.
UISlotWeapon* BuildWeaponSlot(engine::Node& parent, std::string name, engine::Vec3 position,
                              WeaponSlotLook look);
