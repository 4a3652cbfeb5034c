/*
 * Show keeps the rewards in boxRewards until the animation event passes them to the received-items
 * panel; this screen closes even when that panel isn't found.
 */
#include "shop/UIPanelMainShopOpenBox.h"

#include "frame/GameBasic.h"
#include "shop/UIPanelMainShopGetItems.h"

// The copy starts with empty boxRewards, and its m_obType still points at the source's nodes until
// OnCloned remaps them.
UIPanelMainShopOpenBox::UIPanelMainShopOpenBox(const UIPanelMainShopOpenBox& o)
    : UIPanelBasic(o), m_obType(o.m_obType) {}

void UIPanelMainShopOpenBox::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& node : m_obType) map.RemapInPlace(node);
}

void UIPanelMainShopOpenBox::Show(int kind, const ShopItemList& rewards) {
    PlaySound("OpenBox00");
    boxRewards = rewards;
    for (size_t i = 0; i < m_obType.size(); ++i)
        if (m_obType[i]) m_obType[i]->SetActive(static_cast<int>(i) == kind);
    // Shown from hidden, so the opening animation starts over.
    GetNode()->SetActive(false);
    UIPanelBasic::Show();
}

void UIPanelMainShopOpenBox::onAnimationEvent(int evt) {
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* received = scene->GetPanel<UIPanelMainShopGetItems>())
            received->ShowWithProducts(boxRewards);
    OnOut(false);
}
