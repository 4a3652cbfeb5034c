// The scripted player's shop chapter: the shop tab, the free daily item, one gem pack bought through the
// store, and what the received-items screen shows.
#include <fmt/format.h>

#include "app/AutoPlayer.h"
#include "core/player/PlayerCounters.h"
#include "platform/widgets/Label.h"
#include "scenes/GameBasic.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPanelMainShop.h"
#include "shop/UIPanelMainShopContent.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "ui/frame/ToggleButton.h"
#include "ui/frame/UIPanelMainFore.h"
#include "ui/frame/UIPanelMessagebox.h"

namespace {

constexpr int kShopTab = 3;
constexpr int kLobbyTab = 1;

bool Showing(const engine::Component* c) {
    return c && c->GetNode()->ActiveInHierarchy();
}

std::string LabelText(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

template <class T>
T* Find(std::string_view name) {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<T*>(scene->FindPanel(name)) : nullptr;
}

std::string ItemsText(const ShopItemList& items) {
    std::string text;
    for (const auto& [id, count] : items)
        text += fmt::format("{}{} x{}", text.empty() ? "" : ", ", id, count);
    return text;
}

}  // namespace

engine::Routine AutoPlayer::ShopChapter() {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ToggleButton* tab = fore ? fore->GetTabs(kShopTab) : nullptr;
    co_await Tap(tab ? tab->GetNode() : nullptr, "tab Shop");
    if (m_failed) co_return;
    auto* shop = Find<UIPanelMainShop>("PanelMainShop");
    if (!Showing(shop) || !shop->m_contentDailyFree || shop->m_contentBuyGem.empty()) {
        Fail("the shop tab is not shown");
        co_return;
    }
    UIPanelMainShopContent* free = shop->m_contentDailyFree;
    const bool locked = shop->m_lockDailyProduct && shop->m_lockDailyProduct->ActiveInHierarchy();
    Print(fmt::format("shop: {} | free {} {} | first gem pack {} | daily offers {}",
                      LabelText(shop->m_strRefreshDailyItem), LabelText(free->m_strName),
                      LabelText(free->m_strCount), LabelText(shop->m_contentBuyGem[0]->m_strPrice),
                      locked ? "locked" : "open"));

    co_await Tap(free->GetNode(), "free daily item");
    if (m_failed) co_return;
    Print(fmt::format("free item taken: sold out {}, gold {}, gems {}",
                      free->m_soldout && free->m_soldout->ActiveSelf() ? "yes" : "no",
                      PlayerCounters::GetGold(), PlayerCounters::GetGems()));

    // A gem pack: signs in first when needed, then the store and the back end's verification.
    co_await Tap(shop->m_contentBuyGem[0]->GetNode(), "gem pack 1");
    if (m_failed) co_return;
    auto ended = [] {
        const auto* received = Find<UIPanelMainShopGetItems>("PanelMainShopGetItems");
        const auto* box = Find<UIPanelMessagebox>("PanelMessagebox");
        const bool buying = InAppManager::instance && InAppManager::instance->isPurchasing;
        return (Showing(received) && received->CanClose()) || (Showing(box) && !buying);
    };
    co_await WaitFor(ended, "the gem pack's purchase");
    if (m_failed) co_return;
    if (auto* received = Find<UIPanelMainShopGetItems>("PanelMainShopGetItems"); Showing(received)) {
        Print("received: " + ItemsText(received->PageItems()));
        co_await Tap(received->m_objCloseTab, "close received items");
        if (!m_failed && Showing(received)) Fail("the received items stayed open after the close tap");
    } else if (auto* box = Find<UIPanelMessagebox>("PanelMessagebox")) {
        Print("purchase not made: " + LabelText(box->m_strContent));
        co_await Tap(box->m_btnExit, "close notice");
    }
    if (m_failed) co_return;
    PrintFrontBar();

    fore = UIPanelMainFore::get();
    tab = fore ? fore->GetTabs(kLobbyTab) : nullptr;
    co_await Tap(tab ? tab->GetNode() : nullptr, "tab Lobby");
}
