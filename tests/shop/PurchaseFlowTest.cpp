// Real-money purchases end to end: the package screen and the shop's gem cells, the store stand-in and
// the local HTTPS back end. What the back end is sent, what a verified order grants and when the store
// hears the confirmation, and every way a purchase can fail without granting anything or blocking the
// next one.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ShopFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "online/OnlineStartup.h"
#include "online/ServerRequestClient.h"
#include "online/WWWManager.h"
#include "platform/engine/Config.h"
#include "platform/widgets/LocalText.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPanelBuyPackage.h"
#include "shop/UIPanelMainShop.h"
#include "shop/UIPanelMainShopContent.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "support/LocalBackend.h"

namespace tz::test {
namespace {

using testsupport::LocalBackend;

// Runs the shop against a real HTTPS server in the same process and a store that answers from
// memory. BeforeLobby puts both in place before the lobby exists, AfterFrame gives the network
// time, and the tests drive the screens by tapping and stepping frames.
class PurchaseFlowTest : public ShopFixture {
  protected:
    // The order matters: the back end must be running before its address and certificate file are
    // copied into the config, and the config must be filled in before the request client is reset
    // and the online layer installed on top of it.
    void BeforeLobby() override {
        auto& config = engine::Config::Global();
        backend_ = std::make_unique<LocalBackend>(config);
        ASSERT_TRUE(backend_->Start());
        config.Set("baseAddress", backend_->BaseUrl() + "/api/");
        config.Set("caFile", backend_->CaFile());
        config.Set("network", "");
        config.Set("publicAddressService", backend_->BaseUrl() + "/ip");
        backend_->SetReply("ip", "203.0.113.7");
        ServerRequestClient::ResetInstance();
        InstallOnline();
        services::LocalAccountOptions account;
        account.signedInAtStart = signedInAtStart_;
        account.playerId = "P-2001";
        services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(account));
        services::LocalStoreOptions store;
        store.receiptIndent = 2;       // the receipt comes over several lines
        store.orderIdPrefix = "GPA.";  // and its order id holds dots
        store.purchaseSeconds = 0.2;
        services::Get().SetStore(std::make_unique<services::LocalStore>(store));
    }
    // The back end is destroyed last, after the game and the request client that talk to it.
    void TearDown() override {
        ShopFixture::TearDown();
        ServerRequestClient::ResetInstance();
        backend_.reset();
    }
    // Stepped frames cost almost no real time, but an answer over a socket does. While a request
    // is running, each frame therefore waits briefly on the client, so a StepUntil does not use up
    // its frames before the reply can arrive. With no manager or no running request, nothing is
    // waited for.
    void AfterFrame() override {
        WWWManager* manager = WWWManager::Instance();
        if (manager && manager->Client().RunningCount() > 0)
            manager->Client().Wait(std::chrono::milliseconds(2));
    }

    // Sign-in answers through a callback some frames later, so the helper steps until it has come
    // and only then looks at the result. A failed ASSERT returns from this helper only, not from
    // the test that called it.
    void SignIn() {
        bool done = false, ok = false;
        SaveDataManager::GetInstance().SignIn([&](bool success, const std::string&) {
            done = true;
            ok = success;
        });
        ASSERT_TRUE(StepUntil([&] { return done; }, 20));
        ASSERT_TRUE(ok);
    }
    // The cast is to a reference, so it throws std::bad_cast if some other kind of store is
    // installed.
    services::LocalStore& Store() { return dynamic_cast<services::LocalStore&>(services::Get().Store()); }
    InAppManager& Manager() { return *InAppManager::instance; }
    // Brings the lobby up to date and gives it a frame before tapping its package button. Returns
    // null when the lobby panel is not found, so callers test the pointer before using the screen.
    UIPanelBuyPackage* OpenPackages() {
        UIPanelMainLobby* lobby = dynamic_cast<UIPanelMainLobby*>(Scene()->FindPanel("PanelMainLobby"));
        if (!lobby) return nullptr;
        lobby->UpdateWindow();
        Step();
        Tap(lobby->m_btnBuyPackage);
        return Screen<UIPanelBuyPackage>();
    }
    // Copies of the grade's weapons held: the first copy of a weapon owns it, the rest are pieces.
    static int GradeCopies(int grade) {
        // A weapon at level 3 with 4 spare pieces counts as 5 copies: 4 plus 1 for owning it. The
        // sum rises by one per copy whether a grant unlocks a weapon or adds a piece, so the test
        // need not know which weapons were given.
        int n = 0;
        for (const auto& [id, info] : WeaponCatalog::Instance().GetWeapons())
            if (info.GetGrade() == grade)
                n += PlayerCounters::weaponPieces.GetAt(info.index) +
                     (PlayerCounters::weaponLevels.GetAt(info.index) > 0);
        return n;
    }
    // The stored settings as they are on disk now.
    static nlohmann::json SettingsOnDisk() {
        // With exceptions turned off, a file that is absent or half written gives a discarded
        // value, which callers detect with is_object().
        std::ifstream in(engine::StoredSettings::Global().FilePath());
        return nlohmann::json::parse(in, nullptr, false);
    }

    // BeforeLobby reads this when it builds the account, so a derived fixture has to change it
    // before calling the base version.
    bool signedInAtStart_ = true;
    std::unique_ptr<LocalBackend> backend_;
};

// All cases share one game and one store, so their order counts. The verified case must come last:
// it sells the package out, and the failing cases expect a purchase counter that is still 0.
TEST_F(PurchaseFlowTest, APackageIsVerifiedGrantedThenConfirmedAndEveryFailureGrantsNothing) {
    SignIn();
    PlayerCounters::SetStageProgress(9);
    // Prices are compared as text below, so the test first waits until the manager has a currency
    // code.
    ASSERT_TRUE(StepUntil([&] { return !Manager().isoCurrencyCode().empty(); }));
    struct Case {
        const char* name;
        // Run just before the tap, so a queued reply or failure meets this case's own request.
        std::function<void()> inject;
        bool granted;
        // True when the store took the order before the failure. A cancelled purchase never gets
        // that far and leaves none behind.
        bool orderLeftAtStore;
        std::string notice;  // "" for any notice
    };
    const std::string consumeFailed = widgets::LocalText::GetText("eErrorCode_ConsumeFailed");
    const Case cases[] = {
        {"cancelled in the store", [&] { Store().CancelNextPurchase(); }, false, false, consumeFailed},
        {"isSuccess false",
         [&] { backend_->QueueReply("purchaseProduct", R"({"result":1,"isSuccess":false})"); }, false, true,
         consumeFailed},
        {"error reply", [&] { backend_->FailNext(1, LocalBackend::Failure::Http500); }, false, true, ""},
        {"time-out", [&] { backend_->FailNext(1, LocalBackend::Failure::NoAnswer); }, false, true, ""},
        {"verified", [] {}, true, false, ""},
    };
    // Carried from case to case, because failed orders pile up at the store: 0 after the cancelled
    // one, then 1, 2 and 3 after the three back end failures.
    size_t leftAtStore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIPanelBuyPackage* screen = OpenPackages();
        ASSERT_TRUE(screen && Shown(screen->GetNode()));
        EXPECT_EQ(TextOf(screen->m_strPrice[0]), "$4.99");
        const int64_t gold = PlayerCounters::GetGold();
        const int gems = PlayerCounters::GetGems();
        const int heroPieces = GradeCopies(2);
        // Forgets earlier cases' requests, so LastRequest below can only find one made by this
        // purchase.
        backend_->ClearRequests();
        c.inject();
        ASSERT_TRUE(Tap(screen->m_btnPackage[0]));
        // The flag must be up as soon as the tap returns. Otherwise the wait below would end at
        // once and the checks would run before the purchase had begun.
        EXPECT_TRUE(Manager().isPurchasing);
        ASSERT_TRUE(StepUntil([&] { return !Manager().isPurchasing; }, 40)) << "the purchase never ended";
        if (!c.granted) {
            EXPECT_EQ(PlayerCounters::GetGold(), gold);
            EXPECT_EQ(PlayerCounters::GetGems(), gems);
            EXPECT_EQ(PlayerCounters::packagePurchases.GetAt(0), 0);
            if (c.orderLeftAtStore) ++leftAtStore;
            EXPECT_EQ(Store().UnconfirmedOrders().size(), leftAtStore) << "a failed order stays unconfirmed";
            EXPECT_FALSE(ShownNotice().empty());
            if (!c.notice.empty()) {
                EXPECT_EQ(ShownNotice(), c.notice);
            }
            EXPECT_FALSE(Manager().isVerifying) << "the next purchase is allowed";
            EXPECT_FALSE(AutoFade::isNetworking) << "the loading bar is gone";
            if (c.orderLeftAtStore) {
                // The back end saw the order even though it failed.
                EXPECT_TRUE(backend_->LastRequest("purchaseProduct").has_value());
            } else {
                EXPECT_FALSE(backend_->LastRequest("purchaseProduct").has_value());
            }
            // The message box is closed and given a frame, so the next case cannot read this one's
            // notice as its own.
            Scene()->ClosePanel("PanelMessagebox");
            Step();
            continue;
        }
        // Verified: what the back end was sent.
        auto sent = backend_->LastRequest("purchaseProduct");
        ASSERT_TRUE(sent.has_value());
        const nlohmann::json body = nlohmann::json::parse(sent->json);
        // The new order is expected at the back, behind the three that failed. It is read here
        // because the next frame confirms it and takes it off the list.
        const services::Order& order = Store().UnconfirmedOrders().back();
        std::string ident = order.orderId;
        // The back end and the granted list both use the order id without dots: an id such as
        // "GPA.7.3" would become "GPA73".
        std::erase(ident, '.');
        EXPECT_EQ(body["ident"], ident);
        // Shows that the store's receipt really has line breaks; without this, the check that the
        // sent one has none would prove nothing.
        EXPECT_NE(order.receipt.find('\n'), std::string::npos);
        EXPECT_EQ(body["receipt"].get<std::string>().find('\n'), std::string::npos);
        EXPECT_EQ(body["price"], "$4.99");
        EXPECT_EQ(body["productId"], "com.example.tzorvanimelka.package.epic");
        EXPECT_EQ(body["osType"], "aos");
        EXPECT_EQ(body["playerId"], "P-2001");
        // Granted, durable on disk with the order's id, and not yet confirmed.
        EXPECT_EQ(PlayerCounters::GetGold(), gold + 10000);
        EXPECT_EQ(PlayerCounters::GetGems(), gems + 800);
        EXPECT_EQ(GradeCopies(2), heroPieces + 3);
        EXPECT_EQ(PlayerCounters::packagePurchases.GetAt(0), 100);
        EXPECT_TRUE(InAppManager::IsGranted(ident));
        // Read before any further frame is stepped, so the grant has to be on disk while the store
        // still counts the order as unconfirmed: 4 orders here, 3 after the next Step.
        const nlohmann::json disk = SettingsOnDisk();
        ASSERT_TRUE(disk.is_object());
        EXPECT_TRUE(disk.dump().find(std::string(InAppManager::kGrantedOrdersKey)) != std::string::npos);
        EXPECT_EQ(Store().UnconfirmedOrders().size(), leftAtStore + 1);
        Step();
        EXPECT_EQ(Store().UnconfirmedOrders().size(), leftAtStore) << "confirmed one frame after the grant";
        EXPECT_TRUE(Shown(screen->m_soldoutPackageEpic));
        auto* received = Screen<UIPanelMainShopGetItems>();
        ASSERT_TRUE(received && Shown(received->GetNode()));
        ASSERT_EQ(received->PageItems().size(), 3u);
        EXPECT_EQ(received->PageItems()[0], (std::pair<int, int64_t>{1001, 10000}));
        EXPECT_EQ(received->PageItems()[1], (std::pair<int, int64_t>{1002, 800}));
        // A bought package takes no second click.
        backend_->ClearRequests();
        // The list of received items is dismissed first, so that the tap goes to the package
        // button. The tap itself still succeeds; what must not happen is a purchase starting.
        received->OnOut(false);
        ASSERT_TRUE(Tap(screen->m_btnPackage[0]));
        EXPECT_FALSE(Manager().isPurchasing);
    }
}

// A second purchase asked for while one runs is refused: the first keeps its product and handler and
// grants what it bought; the second's handler never runs.
TEST_F(PurchaseFlowTest, ASecondPurchaseWhileOneRunsIsRefused) {
    SignIn();
    PlayerCounters::SetStageProgress(9);
    ASSERT_TRUE(StepUntil([&] { return !Manager().isoCurrencyCode().empty(); }));
    UIPanelBuyPackage* screen = OpenPackages();
    ASSERT_TRUE(screen && Shown(screen->GetNode()));
    const int gems = PlayerCounters::GetGems();
    ASSERT_TRUE(Tap(screen->m_btnPackage[0]));
    ASSERT_TRUE(Manager().isPurchasing && Manager().currentProduct);
    // A copy, to compare with the manager's product after the second request.
    const std::string first = Manager().currentProduct->id;
    bool secondHandled = false;
    // Called directly with no frame in between, so the first purchase is certain to be still
    // running.
    Manager().BuyProductID("com.example.tzorvanimelka.gems220", [&](int, const std::string&, int) {
        secondHandled = true;
        return true;
    });
    EXPECT_EQ(Manager().currentProduct->id, first);
    ASSERT_TRUE(StepUntil([&] { return !Manager().isPurchasing; }, 40));
    EXPECT_FALSE(secondHandled);
    EXPECT_EQ(PlayerCounters::packagePurchases.GetAt(0), 100);
    EXPECT_EQ(PlayerCounters::GetGems(), gems + 800) << "the package's gems, not the gem pack's";
    // One order may remain, because the confirmation follows a frame after the grant and the wait
    // can end between the two.
    EXPECT_TRUE(Store().UnconfirmedOrders().size() <= 1u);
}

class PurchaseBeforeSignInTest : public PurchaseFlowTest {
  protected:
    // The flag is cleared before the base builds the account from it; the other way round, the
    // player would start signed in.
    void BeforeLobby() override {
        signedInAtStart_ = false;
        PurchaseFlowTest::BeforeLobby();
    }
};

TEST_F(PurchaseBeforeSignInTest, AGemPackBeforeSignInSignsInAndBuysTheSamePack) {
    ASSERT_FALSE(SaveDataManager::GetInstance().IsLoggedIn());
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ASSERT_TRUE(Tap(fore->m_tabs[3]->GetNode()));
    auto* shop = Screen<UIPanelMainShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !Manager().isoCurrencyCode().empty(); }));
    shop->InitializeDailyItems();
    EXPECT_EQ(TextOf(shop->m_contentBuyGem[1]->m_strPrice), "$2.99");
    ASSERT_TRUE(Tap(shop->m_contentBuyGem[1]->GetNode()));
    // A single tap has to carry through both sign-in and purchase. The total is compared with 600
    // itself, so a second grant of the pack would not pass unnoticed as a gain.
    ASSERT_TRUE(StepUntil([&] { return PlayerCounters::GetGems() == 600; }, 30)) << "one click buys the pack";
    EXPECT_TRUE(SaveDataManager::GetInstance().IsLoggedIn());
    auto sent = backend_->LastRequest("purchaseProduct");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(nlohmann::json::parse(sent->json)["productId"], "com.example.tzorvanimelka.gems600");
    // Leaves time for the confirmation, which comes a frame after the grant.
    Step(2);
    EXPECT_TRUE(Store().UnconfirmedOrders().empty());
    auto* received = Screen<UIPanelMainShopGetItems>();
    ASSERT_TRUE(received && Shown(received->GetNode()));
    // The whole list is compared, so any extra entry beside the 600 gems fails the test.
    EXPECT_EQ(received->PageItems(), (ShopItemList{{1002, 600}}));
}

}  // namespace
}  // namespace tz::test
