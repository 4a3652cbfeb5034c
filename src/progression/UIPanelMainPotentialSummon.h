#pragma once
// The reveal of an artifact summon "PanelMainPotentialSummon". The results are already in the player's data
// when it opens; it shows one large cell for a single result and a table for several, a grade effect and a
// sound per artifact, the essence an artifact at its maximum gave instead of copies, and results beyond 20
// on further pages. The close control appears once a page is revealed.
#include <utility>
#include <vector>

#include "shop/RevealScreen.h"
#include "progression/UISlotWeapon.h"

class UIPanelMainPotentialSummon : public RevealScreen<UISlotWeapon> {
    TZ_COMPONENT(UIPanelMainPotentialSummon)
  public:
    // ---- state ----
    std::vector<std::pair<int, int>> pendingItems;
    std::vector<UISlotWeapon*> shownSlots;
    std::vector<UISlotWeapon*> slotPool;

    UIPanelMainPotentialSummon() = default;
    // Only the layout is copied: the pool and pages belong to one screen.
    UIPanelMainPotentialSummon(const UIPanelMainPotentialSummon& o) : RevealScreen(o) {}

    // Artifact id -> count in the order of the summon.
    void ShowWithProducts(const std::vector<std::pair<int, int>>& items);
    void onClickExit(engine::Node* sender) override;
    void UpdateWindow() override {}
    void RepaintWindow() override {}

  private:
    engine::Routine ShowPages();
    engine::Routine RevealPage(std::vector<std::pair<int, int>> page);
    void ResetSlots();
    // The essence count replaces the copies of an artifact at its maximum.
    static void Reveal(UISlotWeapon& slot);
};
