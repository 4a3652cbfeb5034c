/*
 * Fills the cells of a reward reveal. InitializeGacha stores the id first, because the weapon
 * check looks up the stored id, and then either hides a weapon's face or calls the reveal that is
 * otherwise left for later.
 */
#include "shop/ShopItems.h"

#include <string>

#include "core/tables/WeaponCatalog.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "frame/UIPanelBasic.h"

ShopItemList ToItemList(const std::map<int, int64_t>& items) {
    return ShopItemList(items.begin(), items.end());
}

int UISlotGachaItem::WeaponGrade() const {
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(m_itemId);
    return info ? info->GetGrade() : -1;
}

void UISlotGachaItem::InitializeGacha(int itemId, int64_t count) {
    m_itemId = itemId;
    m_count = count;
    if (IsWeapon()) {
        if (m_sprIcon) m_sprIcon->spriteName = "0000";
        if (m_strCount) m_strCount->SetText("");
    } else {
        EnableGachaWindow();
    }
}

void UISlotGachaItem::EnableGachaWindow() {
    if (m_sprIcon) m_sprIcon->spriteName = std::to_string(m_itemId);
    if (m_strCount) m_strCount->SetText(engine::Format("x{0}", m_count));
}

void UISlotGachaItem::OnCloned(const engine::CloneMap& map) {
    // Until this runs, the copied pointers still lead to the template's sprite and label.
    RemapComponent(map, m_sprIcon);
    RemapComponent(map, m_strCount);
}
