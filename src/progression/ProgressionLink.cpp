/*
 * Turns a lobby node into a weapon cell on first use, and hands the stamina price to the one
 * screen type that takes it.
 */
#include "progression/ProgressionLink.h"

#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "frame/ScreenBuild.h"
#include "frame/UIPanelBasic.h"
#include "progression/UIPanelQuickBattle.h"
#include "progression/UISlotWeapon.h"

namespace progression {

void InitializeLobbyWeaponSlot(engine::Node& slot, int weaponId) {
    UISlotWeapon* cell = slot.GetComponent<UISlotWeapon>();
    if (!cell) {
        cell = slot.AddComponent<UISlotWeapon>();
        cell->m_portrait = slot.GetComponent<widgets::Sprite>();
        // The level label goes one step above the picture: a portrait at depth 4 puts it at 5, and
        // without a portrait it gets 2.
        const int depth = cell->m_portrait ? cell->m_portrait->depth + 1 : 2;
        cell->m_strLv = BuildLabel(slot, "Lv", {60, 40}, depth, {-50, -60, 0});
    }
    cell->Initialize(weaponId);
}

void ShowQuickBattle(UIPanelBasic& screen, int staminaCost) {
    if (auto* quick = dynamic_cast<UIPanelQuickBattle*>(&screen))
        quick->Show(staminaCost);
    else
        screen.Show();
}

}  // namespace progression
