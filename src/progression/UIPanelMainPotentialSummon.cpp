/*
 * Plays the reveal of summoned artifacts page by page. ShowWithProducts queues the items, fixes
 * the layout and starts ShowPages, which takes one page off the queue and hands it to RevealPage.
 * After the last reveal the close button appears, and onClickExit either starts the next page or,
 * with the queue empty, closes the screen. The queue and the shown slots are the state that links
 * these steps.
 */
#include "progression/UIPanelMainPotentialSummon.h"

#include <algorithm>

#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Table.h"
#include "frame/GameBasic.h"
#include "progression/GrowthUi.h"
#include "progression/UISlotWeapon.h"

namespace {

constexpr float kSingleEffectScale = 1.3f;

// An id without a table row counts as grade 0, and grades outside 0 to 3 are clamped.
int GradeOf(int id) {
    const ArtifactRow* row = ArtifactTable::GetInstance().GetRow(id);
    return row ? std::clamp(row->GetRare(), 0, 3) : 0;
}

}  // namespace

void UIPanelMainPotentialSummon::ResetSlots() {
    ResetMemPoolsOfScrollIItem(slotPool, shownSlots);
    if (m_slotMulti) growth::SetShown(m_slotMulti->GetNode(), false);
}

void UIPanelMainPotentialSummon::ShowWithProducts(const std::vector<std::pair<int, int>>& items) {
    pendingItems = items;
    // Chosen from the full item count, before paging, so a last page with a single item keeps the
    // layout of the others.
    ChooseLayout(items.size());
    ResetSlots();
    // Shown first: a hidden screen runs no routine.
    Show();
    StartRoutine(ShowPages());
}

engine::Routine UIPanelMainPotentialSummon::ShowPages() {
    if (pendingItems.empty()) co_return;
    const size_t n = std::min(kPageSize, pendingItems.size());
    std::vector<std::pair<int, int>> page(pendingItems.begin(), pendingItems.begin() + static_cast<long>(n));
    // Removed before the reveal starts, so what remains in the queue tells onClickExit whether
    // another page follows.
    pendingItems.erase(pendingItems.begin(), pendingItems.begin() + static_cast<long>(n));
    co_await RevealPage(std::move(page));
}

// For an artifact at its maximum level the slot also gets the essence its copies are worth: 3
// copies at 10 each give 30.
void UIPanelMainPotentialSummon::Reveal(UISlotWeapon& slot) {
    slot.EnableGachaWindow();
    const ArtifactRow* row = ArtifactTable::GetInstance().GetRow(slot.GetWeaponId());
    if (row && row->IsMaxLevel())
        slot.EnableArtifactEssenceCount(slot.itemCount() *
                                        BalanceFormulas::GetArtifactEssenceValue(row->GetRare()));
}

engine::Routine UIPanelMainPotentialSummon::RevealPage(std::vector<std::pair<int, int>> page) {
    if (page.empty()) co_return;
    const bool single = !IsMultiLayout();
    if (single) {
        if (!m_slotSingle) co_return;
        m_slotSingle->InitializeWithGachaOfArtifact(page[0].first, page[0].second);
        co_await engine::WaitSeconds{kFillSeconds};
        PlaySound("TakeItem00");
        const int grade = GradeOf(page[0].first);
        PlayGradeEffect(grade, m_slotSingle->GetNode(), {0, 0, 0},
                        {kSingleEffectScale, kSingleEffectScale, 1});
        co_await engine::WaitSeconds{RevealSeconds(grade)};
        Reveal(*m_slotSingle);
    } else {
        for (const auto& [id, count] : page) {
            UISlotWeapon* slot = GetObjectOfMemPool(slotPool, shownSlots, m_slotMulti);
            if (!slot) break;
            slot->GetNode()->SetName(engine::Format("{0:D3}", id));
            slot->InitializeWithGachaOfArtifact(id, count);
            shownSlots.push_back(slot);
        }
        // Slots must be in their final places before the loop below, which reads their positions
        // to place the effects.
        if (m_table) m_table->Reposition();
        co_await engine::WaitSeconds{kFillSeconds};
        for (size_t i = 0; i < shownSlots.size(); ++i) {
            UISlotWeapon* slot = shownSlots[i];
            const int grade = GradeOf(slot->GetWeaponId());
            // The effect hangs on the screen's node, so the slot's world position is converted
            // into that node's space.
            PlayGradeEffect(grade, GetNode(), GetNode()->InverseTransformPoint(slot->GetNode()->Position()),
                            {1, 1, 1});
            PlaySound(grade >= kLegendGrade ? "Summon01" : "Summon00");
            co_await engine::WaitSeconds{RevealSeconds(grade)};
            Reveal(*slot);
        }
    }
    co_await engine::WaitSeconds{kCloseSeconds};
    SetCloseShown(true);
}

void UIPanelMainPotentialSummon::onClickExit(engine::Node* sender) {
    if (!CanClose()) return;
    if (pendingItems.empty()) {
        HideEffects();
        UIPanelBasic::onClickExit(sender);
        return;
    }
    SetCloseShown(false);
    HideEffects();
    // RevealPage appends to shownSlots and then walks the whole list, so the old page has to be
    // cleared first.
    ResetSlots();
    StartRoutine(ShowPages());
}
