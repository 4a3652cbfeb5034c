#include "shop/UIPanelMainShopGetItems.h"

#include <fmt/format.h>

#include "platform/widgets/Table.h"
#include "scenes/GameBasic.h"

namespace {

constexpr float kFillWait = 0.15f;
constexpr float kRevealWait = 0.2f;
constexpr float kLegendRevealWait = 0.7f;
constexpr float kCloseWait = 1;
constexpr int kLegend = 3;

float RevealWait(int grade) {
    return grade < kLegend ? kRevealWait : kLegendRevealWait;
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

UIPanelMainShopGetItems::UIPanelMainShopGetItems(const UIPanelMainShopGetItems& o)
    : UIPanelBasic(o),
      m_objType(o.m_objType),
      m_slotSingle(o.m_slotSingle),
      m_slotMulti(o.m_slotMulti),
      m_objCloseTab(o.m_objCloseTab),
      m_table(o.m_table) {}

void UIPanelMainShopGetItems::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& node : m_objType) map.RemapInPlace(node);
    map.RemapInPlace(m_objCloseTab);
    RemapComponent(map, m_slotSingle);
    RemapComponent(map, m_slotMulti);
    RemapComponent(map, m_table);
}

void UIPanelMainShopGetItems::OnEnable() {
    HideEffects();
}

bool UIPanelMainShopGetItems::CanClose() const {
    return m_objCloseTab && m_objCloseTab->ActiveSelf();
}

void UIPanelMainShopGetItems::ShowWithProducts(const ShopItemList& items) {
    pendingItems = items;
    SetShown(m_objCloseTab, false);
    const bool single = items.size() < 2;
    SetShown(m_objType[0], single);
    SetShown(m_objType[1], !single);
    ResetCells();
    Show();
    StartRoutine(PagingRoutine());
}

void UIPanelMainShopGetItems::ResetCells() {
    ResetMemPoolsOfScrollIItem(cellPool, shownCells);
    if (m_slotMulti) m_slotMulti->GetNode()->SetActive(false);
}

void UIPanelMainShopGetItems::HideEffects() {
    for (auto& effect : effects)
        if (engine::Node* node = effect.Get(); node && node->ActiveSelf()) node->SetActive(false);
    effects.clear();
}

engine::Node* UIPanelMainShopGetItems::AddBanner(int grade, engine::Node* parent, engine::Vec3 localPosition,
                                                 engine::Vec3 scale) {
    GameBasic* scene = GameBasic::Instance();
    if (!scene || grade < 0 || grade >= static_cast<int>(summonEffectNames.size())) return nullptr;
    engine::Node* banner = scene->CreateGame2DEffectOnceObject(summonEffectNames[static_cast<size_t>(grade)],
                                                               parent, localPosition, scale);
    if (banner) effects.push_back(banner->GetHandle());
    return banner;
}

engine::Routine UIPanelMainShopGetItems::PagingRoutine() {
    const size_t n = std::min(kPageSize, pendingItems.size());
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
    co_await engine::WaitSeconds{kFillWait};

    if (single) {
        // An empty list still ends in a close control, so the screen can always be left.
        if (m_slotSingle && !pageItems.empty()) {
            PlaySound("TakeItem00");
            if (const int grade = m_slotSingle->WeaponGrade(); grade >= 0) {
                AddBanner(grade, m_slotSingle->GetNode(), {0, 0, 0}, {1.3f, 1.3f, 0});
                co_await engine::WaitSeconds{RevealWait(grade)};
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
            const engine::Vec3 at = GetNode()->InverseTransformPoint(cell->GetNode()->Position());
            AddBanner(grade, GetNode(), at, {1, 1, 1});
            PlaySound(grade < kLegend ? "Summon00" : "Summon01");
            co_await engine::WaitSeconds{RevealWait(grade)};
            if ((cell = handle.Get())) cell->EnableGachaWindow();
        }
    }
    co_await engine::WaitSeconds{kCloseWait};
    SetShown(m_objCloseTab, true);
}

void UIPanelMainShopGetItems::onClickExit(engine::Node* sender) {
    if (!CanClose()) return;
    if (pendingItems.empty()) {
        PlaySound("Button00");
        if (typeOfClose == 1) {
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
    SetShown(m_objCloseTab, false);
    HideEffects();
    ResetCells();
    StartRoutine(PagingRoutine());
}
