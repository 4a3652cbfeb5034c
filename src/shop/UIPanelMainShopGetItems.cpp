/*
 * Reveals a list of items page by page. ShowWithProducts queues the items and starts
 * PagingRoutine, which takes one page off the queue, fills the cells, turns the weapons over and
 * finally shows the close control. onClickExit then either starts the routine for the next page
 * or, with the queue empty, closes the screen.
 */
#include "shop/UIPanelMainShopGetItems.h"

#include <fmt/format.h>

#include "platform/widgets/Table.h"
#include "frame/GameBasic.h"

void UIPanelMainShopGetItems::ShowWithProducts(const ShopItemList& items) {
    pendingItems = items;
    // Chosen once from the whole list, not per page: 21 items give a page of 20 and then a single
    // item still in the table.
    ChooseLayout(items.size());
    ResetCells();
    Show();
    StartRoutine(PagingRoutine());
}

// Returns the shown cells to the pool and hides m_slotMulti, the cell handed to the pool for
// making new ones.
void UIPanelMainShopGetItems::ResetCells() {
    ResetMemPoolsOfScrollIItem(cellPool, shownCells);
    if (m_slotMulti) m_slotMulti->GetNode()->SetActive(false);
}

engine::Routine UIPanelMainShopGetItems::PagingRoutine() {
    // With a page size of 20, 45 items give pages of 20, 20 and 5; an empty list gives 0.
    const size_t n = std::min(kPageSize, pendingItems.size());
    // The page is copied out before the erase below removes it from the queue.
    pageItems.assign(pendingItems.begin(), pendingItems.begin() + static_cast<std::ptrdiff_t>(n));
    pendingItems.erase(pendingItems.begin(), pendingItems.begin() + static_cast<std::ptrdiff_t>(n));
    const bool single = !IsMultiLayout();

    if (single) {
        if (m_slotSingle && !pageItems.empty())
            m_slotSingle->InitializeGacha(pageItems[0].first, pageItems[0].second);
    } else {
        for (const auto& [id, count] : pageItems) {
            UISlotGachaItem* cell = GetObjectOfMemPool(cellPool, shownCells, m_slotMulti);
            if (!cell) break;
            cell->GetNode()->SetName(fmt::format("{:03}", id));
            cell->InitializeGacha(id, count);
            shownCells.push_back(cell);
        }
        if (m_table) m_table->Reposition();
    }
    co_await engine::WaitSeconds{kFillSeconds};

    if (single) {
        // An empty list still ends in a close control, so the screen can always be left.
        if (m_slotSingle && !pageItems.empty()) {
            PlaySound("TakeItem00");
            // A negative grade skips the effect, the wait and the turn.
            if (const int grade = m_slotSingle->WeaponGrade(); grade >= 0) {
                PlayGradeEffect(grade, m_slotSingle->GetNode(), {0, 0, 0}, {1.3f, 1.3f, 0});
                co_await engine::WaitSeconds{RevealSeconds(grade)};
                m_slotSingle->EnableGachaWindow();
            }
        }
    } else {
        // Cells are found again by handle: a page turned meanwhile must not reach stale cells.
        std::vector<engine::Handle<UISlotGachaItem>> cells;
        for (UISlotGachaItem* cell : shownCells) cells.push_back(cell->HandleAs<UISlotGachaItem>());
        for (auto& handle : cells) {
            UISlotGachaItem* cell = handle.Get();
            if (!cell || !cell->IsWeapon()) continue;
            const int grade = cell->WeaponGrade();
            // The effect is placed under the panel's node, so the cell's world position is
            // converted to the panel's local space.
            const engine::Vec3 at = GetNode()->InverseTransformPoint(cell->GetNode()->Position());
            PlayGradeEffect(grade, GetNode(), at, {1, 1, 1});
            PlaySound(grade < kLegendGrade ? "Summon00" : "Summon01");
            co_await engine::WaitSeconds{RevealSeconds(grade)};
            // Looked up again because the cell may have gone during the wait.
            if ((cell = handle.Get())) cell->EnableGachaWindow();
        }
    }
    co_await engine::WaitSeconds{kCloseSeconds};
    SetCloseShown(true);
}

void UIPanelMainShopGetItems::onClickExit(engine::Node* sender) {
    if (!CanClose()) return;
    // The page on show has already left the queue, so empty means it was the last one.
    if (pendingItems.empty()) {
        PlaySound("Button00");
        if (typeOfClose == 1) {
            // The flag is static and shared by all screens, so it is cleared to keep the next
            // close from reopening these panels.
            typeOfClose = 0;
            if (GameBasic* scene = GameBasic::Instance()) {
                if (UIPanelBasic* summon = scene->GetPanel("PanelSummonWeapon")) summon->Show();
                if (UIPanelBasic* lobby = scene->GetPanel("PanelMainLobby")) lobby->Show();
            }
        }
        HideEffects();
        OnOut(false);
        return;
    }
    // Hidden until the new page's routine reaches its end and shows it again.
    SetCloseShown(false);
    HideEffects();
    ResetCells();
    StartRoutine(PagingRoutine());
}
