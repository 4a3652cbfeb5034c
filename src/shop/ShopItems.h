#pragma once
// What a reward reveal shows: item id -> count pairs in display order (1001 gold, 1002 gems, 1003 summon
// stones, a weapon id for weapon copies, ...), and the cell that shows one of them.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

using ShopItemList = std::vector<std::pair<int, int64_t>>;

// A map's entries in key order.
ShopItemList ToItemList(const std::map<int, int64_t>& items);

// One received item: its portrait and count. A weapon starts face down ("0000", no count) until
// EnableGachaWindow turns it over; anything else shows face up at once.
class UISlotGachaItem : public engine::Component {
    TZ_COMPONENT(UISlotGachaItem)
  public:
    widgets::Sprite* m_sprIcon = nullptr;
    widgets::Label* m_strCount = nullptr;

    UISlotGachaItem() = default;
    UISlotGachaItem(const UISlotGachaItem& o) = default;

    void InitializeGacha(int itemId, int64_t count);
    void EnableGachaWindow();
    int GetItemId() const { return m_itemId; }
    int64_t GetCount() const { return m_count; }
    // A weapon of the catalog; -1 for other items.
    int WeaponGrade() const;
    bool IsWeapon() const { return WeaponGrade() >= 0; }

  protected:
    void OnCloned(const engine::CloneMap& map) override;

  private:
    int m_itemId = 0;
    int64_t m_count = 0;
};
