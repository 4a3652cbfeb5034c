/*
 * Writes a chosen weapon into one slot of the selected deck. Show paints the candidate and the
 * deck, and marks which slots may take it; those marks are then the rule that OnClickDeckSlot
 * checks. The candidate's id is kept only in m_slotSelected, so a tap reads it back from that
 * cell. After a swap the deck list is written first, because the save, the weapon screen and the
 * bonus computation all follow from it.
 */
#include "progression/UIPanelMainWeaponChange.h"

#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/GameBasic.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelMainWeapon.h"
#include "progression/UIPanelMainWeaponInfo.h"
#include "progression/UISlotWeapon.h"

namespace {

using growth::SetShown;

int DeckWeapon(int slot) {
    return PlayerCounters::deckSlots.GetAt(PlayerCounters::deckIndex * UIPanelMainWeaponChange::kDeckSize +
                                           slot);
}

}  // namespace

void UIPanelMainWeaponChange::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMainWeaponChange>();
    for (UISlotWeapon* slot : m_slotWeapon)
        if (slot)
            slot->SetOnClickSelect([self](engine::Node* clicked) {
                if (UIPanelMainWeaponChange* popup = self.Get()) popup->OnClickDeckSlot(clicked);
            });
}

void UIPanelMainWeaponChange::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (UISlotWeapon*& slot : m_slotWeapon) RemapComponent(map, slot);
    RemapComponent(map, m_slotSelected);
    for (engine::Node*& node : m_objDisabled) map.RemapInPlace(node);
    for (engine::Node*& node : m_objArrowUp) map.RemapInPlace(node);
}

void UIPanelMainWeaponChange::Show(int id) {
    if (m_slotSelected) m_slotSelected->InitializeWithWeapon(id);
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    const WeaponInfo* chosen = catalog.GetWeaponInfo(id);
    // Stays -1 when no deck weapon shares the candidate's type; slots without a catalogue entry
    // are passed over.
    int sameKind = -1;
    for (int i = 0; i < kDeckSize; ++i) {
        const int w = DeckWeapon(i);
        if (UISlotWeapon* slot = m_slotWeapon[static_cast<size_t>(i)]) slot->Initialize(w);
        const WeaponInfo* held = catalog.GetWeaponInfo(w);
        if (chosen && held && held->type == chosen->type) sameKind = i;
    }
    for (int i = 0; i < kDeckSize; ++i) {
        // With a match in slot 2, only slot 2 gets the arrow and slots 0, 1, 3 and 4 get the mark.
        // Without a match all five get the arrow.
        const bool offered = sameKind < 0 || sameKind == i;
        SetShown(m_objArrowUp[static_cast<size_t>(i)], offered);
        SetShown(m_objDisabled[static_cast<size_t>(i)], !offered);
    }
    UIPanelBasic::Show();
}

void UIPanelMainWeaponChange::OnClickDeckSlot(engine::Node* clicked) {
    int index = -1;
    for (int i = 0; i < kDeckSize; ++i) {
        UISlotWeapon* slot = m_slotWeapon[static_cast<size_t>(i)];
        if (slot && slot->GetNode() == clicked) index = i;
    }
    if (index < 0 || !m_slotSelected) return;
    // A slot under its not-offered mark would put two weapons of one kind into the deck.
    engine::Node* mark = m_objDisabled[static_cast<size_t>(index)];
    // Reads the state that Show set for this slot, so the marks must be set again whenever the
    // candidate or the deck changes.
    if (mark && mark->ActiveSelf()) return;

    PlaySound("Equip00");
    PlayerCounters::deckSlots.SetAt(PlayerCounters::deckIndex * kDeckSize + index,
                                    m_slotSelected->GetWeaponId());
    SaveDataManager::GetInstance().SaveField("E5");
    GameBasic* scene = GameBasic::Instance();
    // Show, not just a repaint of the slots, so the collection cells are refreshed along with the
    // deck.
    if (scene)
        if (auto* weapons = scene->GetPanel<UIPanelMainWeapon>()) weapons->Show();
    WeaponCatalog::Instance().RecomputeWeaponBonuses();
    // The information popup is closed only if it is open, as this popup does not depend on it.
    if (scene && scene->isPanelEnable<UIPanelMainWeaponInfo>())
        if (UIPanelBasic* info = scene->FindPanel(GameBasic::PanelNameOf<UIPanelMainWeaponInfo>()))
            info->OnOut(false);
    OnOut(false);
}
