// The scripted player's visit to the shop: the shop tab, the free daily item, a gem pack bought through the
// store, the pop-ups of a gold pack, a weapon box, a daily weapon offer and the refresh (paid or closed as
// the player can afford), then the lobby's package screen. The daily offers and the package button open
// with the stages played, so a visit early in the run finds them locked and a later one reaches them.
#include <fmt/format.h>

#include "app/AutoPlayer.h"
#include "app/AutoPlayerLook.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "frame/GameBasic.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "frame/UIPanelMessagebox.h"
#include "online/ServerRequestClient.h"
#include "platform/widgets/Label.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPanelBuyPackage.h"
#include "shop/UIPanelMainShop.h"
#include "shop/UIPanelMainShopBuyBox.h"
#include "shop/UIPanelMainShopBuyProduct.h"
#include "shop/UIPanelMainShopContent.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "shop/UIPanelMainShopOpenBox.h"
#include "shop/UIPanelMainShopRefresh.h"

namespace {

constexpr int kShopTab = 3;
constexpr int kLobbyTab = 1;
// Game seconds without a request or a new screen after which a purchase counts as settled.
constexpr float kSettleSeconds = 0.5f;

bool Showing(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}
bool Showing(const engine::Component* c) {
    return c && Showing(c->GetNode());
}

std::string LabelText(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

template <class T>
T* Find(std::string_view name) {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<T*>(scene->FindPanel(name)) : nullptr;
}

std::string PayNote(const engine::Node* button) {
    return GameDefine::Define::isButtonEnable(button) ? "" : " (cannot pay)";
}

std::string ItemsText(const ShopItemList& items) {
    std::string text;
    for (const auto& [id, count] : items)
        text += fmt::format("{}{} x{}", text.empty() ? "" : ", ", id, count);
    return text;
}

}  // namespace

engine::Routine AutoPlayer::ShopChapter() {
    // A store purchase ends on what the game shows once it is done: the received items, a notice (a
    // refused order, or a cloud save of the grant that failed over the items), both, or nothing. Each is
    // printed and closed, the notice on top first.
    auto storePurchaseEnds = [this](std::string what) -> engine::Routine {
        auto received = [] {
            auto* items = Find<UIPanelMainShopGetItems>("PanelMainShopGetItems");
            return Showing(items) ? items : nullptr;
        };
        auto notice = [] {
            auto* box = Find<UIPanelMessagebox>("PanelMessagebox");
            return Showing(box) ? box : nullptr;
        };
        // No order, loading screen or request under way, and the items (if up) can be closed.
        auto quiet = [received] {
            const bool buying = InAppManager::instance && InAppManager::instance->isPurchasing;
            GameBasic* scene = GameBasic::Instance();
            return !buying && !(scene && scene->isPanelEnable("PanelLoading")) &&
                   !ServerRequestClient::GetInstance().IsBusy() && (!received() || received()->CanClose());
        };
        bool itemsSeen = false, anything = false;
        for (int shown = 0; shown < 4; ++shown) {
            // Printed as soon as they can be closed, while a request behind them may still run.
            co_await WaitFor([&] { return (received() && received()->CanClose()) || quiet(); }, what);
            if (m_failed) co_return;
            if (auto* items = received(); items && !itemsSeen) {
                itemsSeen = anything = true;
                Print("received: " + ItemsText(items->PageItems()));
            }
            // Quiet for a moment, so a screen opened on the frame the last one closed is read too.
            co_await WaitFor(quiet, what);
            if (m_failed) co_return;
            co_await engine::WaitSeconds{kSettleSeconds};
            if (!quiet()) continue;
            if (UIPanelMessagebox* box = notice()) {
                anything = true;
                Print((itemsSeen ? "notice after the purchase: " : "purchase not made: ") +
                      LabelText(box->m_strContent));
                co_await Tap(box->m_btnExit, "close notice");
            } else if (UIPanelMainShopGetItems* items = received()) {
                co_await Tap(items->m_objCloseTab, "close received items");
                if (!m_failed && Showing(items)) Fail("the received items stayed open after the close tap");
            } else {
                if (!anything) Print("purchase: nothing shown after it");
                co_return;
            }
            if (m_failed) co_return;
        }
        Fail("screens kept coming after " + what);
    };
    // A pop-up with a pay button: paid when the player can pay (the pop-up then closes), else closed.
    auto payOrClose = [this](UIPanelBasic* popup, engine::Node* pay, std::string what) -> engine::Routine {
        const bool canPay = GameDefine::Define::isButtonEnable(pay);
        // Named first: a temporary made inside the co_await's full expression is not safe across it.
        std::string name = canPay ? what : std::string("close the pop-up");
        co_await Tap(canPay ? pay : popup->m_btnExit, std::move(name));
        if (!m_failed && Showing(popup)) Fail("the pop-up stayed open after " + what);
    };

    UIPanelMainFore* fore = UIPanelMainFore::get();
    ToggleButton* tab = fore ? fore->GetTabs(kShopTab) : nullptr;
    co_await Tap(tab ? tab->GetNode() : nullptr, "tab Shop");
    if (m_failed) co_return;
    auto* shop = Find<UIPanelMainShop>("PanelMainShop");
    if (!Showing(shop) || !shop->m_contentDailyFree || shop->m_contentBuyGem.empty() ||
        shop->m_contentBuyGold.empty() || shop->m_contentWeaponSummon.empty()) {
        Fail("the shop tab is not shown");
        co_return;
    }
    UIPanelMainShopContent* free = shop->m_contentDailyFree;
    const bool locked = Showing(shop->m_lockDailyProduct);
    Print(fmt::format("shop: {} | free {} {} | first gem pack {} | daily offers {}",
                      LabelText(shop->m_strRefreshDailyItem), LabelText(free->m_strName),
                      LabelText(free->m_strCount), LabelText(shop->m_contentBuyGem[0]->m_strPrice),
                      locked ? "locked" : "open"));

    if (free->GetBuyed() != 1) {
        co_await Tap(free->GetNode(), "free daily item");
        if (m_failed) co_return;
    }
    Print(fmt::format("free item taken: sold out {}, gold {}, gems {}",
                      free->m_soldout && free->m_soldout->ActiveSelf() ? "yes" : "no",
                      PlayerCounters::GetGold(), PlayerCounters::GetGems()));

    // A gem pack: signs in first when needed, then the store and the back end's verification.
    co_await Tap(shop->m_contentBuyGem[0]->GetNode(), "gem pack 1");
    if (m_failed) co_return;
    co_await storePurchaseEnds("the gem pack's purchase");
    if (m_failed) co_return;
    PrintFrontBar();

    co_await Tap(shop->m_contentBuyGold[0]->GetNode(), "gold pack 1");
    if (m_failed) co_return;
    auto* product = Find<UIPanelMainShopBuyProduct>("PanelMainShopBuyProduct");
    if (!Showing(product)) {
        Fail("the gold pack's pop-up is not shown");
        co_return;
    }
    Print(fmt::format("gold pack pop-up: {} | {} | {}{}", LabelText(product->m_strTitle),
                      LabelText(product->m_strCountOfShopGold), LabelText(product->m_strPriceOfGem),
                      PayNote(product->m_btnBuyGem)));
    co_await payOrClose(product, product->m_btnBuyGem, "buy the gold pack");
    if (m_failed) co_return;

    // The first weapon box: bought and opened when the gems suffice, else its pop-up is closed.
    co_await Tap(shop->m_contentWeaponSummon[0]->GetNode(), "weapon box 1");
    if (m_failed) co_return;
    auto* boxPopup = Find<UIPanelMainShopBuyBox>("PanelMainShopBuyBox");
    if (!Showing(boxPopup) || boxPopup->BoxKind() < 0 ||
        boxPopup->BoxKind() >= UIPanelMainShopBuyBox::kKinds) {
        Fail("the weapon box's pop-up is not shown");
        co_return;
    }
    const auto kind = static_cast<size_t>(boxPopup->BoxKind());
    const std::array<widgets::Label*, 4>& counts = kind == 0   ? boxPopup->m_strCount01
                                                   : kind == 1 ? boxPopup->m_strCount02
                                                               : boxPopup->m_strCount03;
    Print(fmt::format("weapon box pop-up: {} | {}{} | gold {}, weapons {} / {} / {}",
                      LabelText(boxPopup->m_strTitle[kind]), LabelText(boxPopup->m_strPrice[kind]),
                      PayNote(boxPopup->m_btnBuyBoxes[kind]), LabelText(counts[0]), LabelText(counts[1]),
                      LabelText(counts[2]), LabelText(counts[3])));
    if (GameDefine::Define::isButtonEnable(boxPopup->m_btnBuyBoxes[kind])) {
        co_await Tap(boxPopup->m_btnBuyBoxes[kind], "buy the weapon box");
        if (m_failed) co_return;
        auto* received = Find<UIPanelMainShopGetItems>("PanelMainShopGetItems");
        co_await WaitFor(
            [&received] {
                received = Find<UIPanelMainShopGetItems>("PanelMainShopGetItems");
                return Showing(received) && received->CanClose();
            },
            "the opened box");
        if (m_failed) co_return;
        Print("box opened: " + ItemsText(received->PageItems()));
        co_await Tap(received->m_objCloseTab, "close received items");
    } else {
        co_await Tap(boxPopup->m_btnCloseWindows[kind], "close the weapon box");
        if (!m_failed && Showing(boxPopup)) Fail("the weapon box's pop-up stayed open");
    }
    if (m_failed) co_return;

    // The first daily weapon offer not yet bought, once the stages have opened them.
    UIPanelMainShopContent* offer = nullptr;
    if (!Showing(shop->m_lockDailyProduct)) {
        std::string offers;
        for (UIPanelMainShopContent* cell : shop->m_contentDailyItems) {
            const bool sold = cell->GetBuyed() == 1;
            if (!sold && !offer) offer = cell;
            offers += fmt::format("{}{} {} {}{}", offers.empty() ? "" : " | ", LabelText(cell->m_strName),
                                  LabelText(cell->m_strCount), LabelText(cell->m_strPrice),
                                  sold ? " sold out" : "");
        }
        Print("daily offers: " + offers);
    } else {
        Print(fmt::format("daily offers locked at stage {}", PlayerCounters::GetStageProgress()));
    }
    if (offer) {
        co_await Tap(offer->GetNode(), "daily offer");
        if (m_failed) co_return;
        if (!Showing(product)) {
            Fail("the daily offer's pop-up is not shown");
            co_return;
        }
        const bool byGold = Showing(product->m_btnBuyGold);
        engine::Node* pay = byGold ? product->m_btnBuyGold : product->m_btnBuyGem;
        Print(fmt::format("daily offer pop-up: {} ({}) {} | {}{}", LabelText(product->m_strTitle),
                          LabelText(product->m_strRare), LabelText(product->m_strCountOfItem),
                          LabelText(byGold ? product->m_strPriceOfGold : product->m_strPriceOfGem),
                          PayNote(pay)));
        co_await payOrClose(product, pay, "buy the daily offer");
        if (m_failed) co_return;
        Print(fmt::format("daily offer: sold out {}, gold {}, gems {}", offer->GetBuyed() == 1 ? "yes" : "no",
                          PlayerCounters::GetGold(), PlayerCounters::GetGems()));
    }

    // The refresh: for gems when they suffice, else by video; closed when neither refreshed.
    co_await Tap(shop->m_btnRefreshDailyItem, "refresh the daily items");
    if (m_failed) co_return;
    auto* refresh = Find<UIPanelMainShopRefresh>("PanelMainShopRefresh");
    if (!Showing(refresh)) {
        Fail("the refresh pop-up is not shown");
        co_return;
    }
    const int cost = UIPanelMainShopRefresh::GetRefreshGemCost();
    Print(fmt::format("refresh pop-up: {} | {} for {} | {} by video", LabelText(refresh->m_strTitle),
                      LabelText(refresh->m_strRemainCount[0]), LabelText(refresh->m_strCostOfGem),
                      LabelText(refresh->m_strRemainCount[1])));
    co_await Tap(refresh->m_btnRefreshOfGem, "refresh for gems");
    if (m_failed) co_return;
    if (Showing(refresh)) {
        Print(fmt::format("gem refresh refused: {} gems, {} needed", PlayerCounters::GetGems(), cost));
        co_await Tap(refresh->m_btnRefreshOfVideo, "refresh by video");
        if (m_failed) co_return;
        auto settled = [refresh] {
            const auto* box = Find<UIPanelMessagebox>("PanelMessagebox");
            return !Showing(refresh) || Showing(box);
        };
        co_await WaitFor(settled, "the video refresh");
        if (m_failed) co_return;
        if (auto* box = Find<UIPanelMessagebox>("PanelMessagebox"); Showing(box)) {
            Print("video refresh not made: " + LabelText(box->m_strContent));
            co_await Tap(box->m_btnExit, "close notice");
            if (m_failed) co_return;
        }
    }
    if (Showing(refresh)) {
        co_await Tap(refresh->m_btnExit, "close refresh");
        if (m_failed) co_return;
    } else {
        Print(fmt::format("daily items refreshed: free {} {}, sold out {}", LabelText(free->m_strName),
                          LabelText(free->m_strCount), free->GetBuyed() == 1 ? "yes" : "no"));
    }
    PrintFrontBar();

    // The lobby's package button shows past stage 8 until both packages are bought. The later visit looks
    // at the packages even where the run's stamina did not carry the player that far: it is lent the stage
    // for the look, before the lobby tab shows the button.
    const bool later = ++m_shopVisits > 1;
    const autoplay::LentStage lend(later ? UIPanelMainLobby::kPackageAbove + 1 : 0);
    if (lend.Lent())
        Print(fmt::format("packages: the player is lent stage {}", UIPanelMainLobby::kPackageAbove + 1));
    fore = UIPanelMainFore::get();
    tab = fore ? fore->GetTabs(kLobbyTab) : nullptr;
    co_await Tap(tab ? tab->GetNode() : nullptr, "tab Lobby");
    if (m_failed) co_return;
    // The lobby tab may bring the tutorial's notice for the stages played; it would cover the packages.
    co_await TutorialChapter();
    if (m_failed) co_return;

    auto* lobby = Find<UIPanelMainLobby>("PanelMainLobby");
    if (!lobby || !Showing(lobby->m_btnBuyPackage)) {
        Print(fmt::format("package button hidden at stage {}", PlayerCounters::GetStageProgress()));
        co_return;
    }
    co_await Tap(lobby->m_btnBuyPackage, "packages");
    if (m_failed) co_return;
    auto* packages = Find<UIPanelBuyPackage>("PanelBuyPackage");
    if (!Showing(packages)) {
        Fail("the package screen is not shown");
        co_return;
    }
    auto marks = [packages] {
        return fmt::format("small {}{} | large {}{}", LabelText(packages->m_strPrice[0]),
                           Showing(packages->m_soldoutPackageEpic) ? " sold out" : "",
                           LabelText(packages->m_strPrice[1]),
                           Showing(packages->m_lockedPackageLegend) ? " locked" : "");
    };
    Print("packages: " + marks());
    if (!Showing(packages->m_soldoutPackageEpic)) {
        co_await Tap(packages->m_btnPackage[0], "small package");
        if (m_failed) co_return;
        co_await storePurchaseEnds("the package's purchase");
        if (m_failed) co_return;
        Print("packages now: " + marks());
    }
    co_await Tap(packages->m_btnExit, "close packages");
    if (!m_failed && Showing(packages)) Fail("the package screen stayed open after the close tap");
    if (m_failed) co_return;
    PrintFrontBar();
}
