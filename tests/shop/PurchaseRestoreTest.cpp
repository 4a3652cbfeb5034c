// Orders an earlier run left unfinished at the store: counted after start-up, restored one at a time
// through the lobby's hand-out, and a restore asked for while another order is being verified waits for
// that verification instead of taking over its product. A verified order whose grant hands nothing out
// or cannot be synced to disk is neither shown nor confirmed, and stays with the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/save/OnlineLink.h"
#include "frame/UIPanelMainFore.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/LocalText.h"
#include "shop/PurchaseManager.h"

namespace tz::test {
namespace {

// A back end that holds each verification until the test answers it.
class HoldingLink final : public PurchaseCheckLink {
  public:
    std::vector<std::pair<std::string, ServerResponseHandler>> held;  // product id, handler
    void Answer(bool verified) {
        auto h = std::move(held.front().second);
        held.erase(held.begin());
        h(true, 1, verified ? R"({"result":1,"isSuccess":true})" : R"({"result":1,"isSuccess":false})");
    }
    void RequestPurchase(const std::string&, const std::string&, const std::string&,
                         const std::string& productId, ServerResponseHandler h) override {
        held.emplace_back(productId, std::move(h));
    }
    bool IsBusy() const override { return !held.empty(); }
};

const std::string kGems220 = "com.example.tzorvanimelka.gems220";
const std::string kGems600 = "com.example.tzorvanimelka.gems600";

class PurchaseRestoreTest : public ShopFixture {
  protected:
    void BeforeLobby() override {
        OnlineLink::Install(&link_);
        // An earlier run paid for 600 gems and never heard back.
        storeFolder_ = RulesSettingsFolder() / "restore-store";
        std::filesystem::remove_all(storeFolder_);
        services::LocalStoreOptions options;
        options.folder = storeFolder_;
        {
            services::LocalStore earlier(options);
            earlier.Connect();
            earlier.Update(0);
            earlier.FetchProducts({{kGems600, services::ProductType::Consumable}});
            earlier.Update(0);
            earlier.Purchase(kGems600);
            earlier.Update(0);
            ASSERT_EQ(earlier.UnconfirmedOrders().size(), 1u);
        }
        services::Get().SetStore(std::make_unique<services::LocalStore>(options));
    }
    void TearDown() override {
        ShopFixture::TearDown();
        std::filesystem::remove_all(storeFolder_);
    }
    services::LocalStore& Store() { return dynamic_cast<services::LocalStore&>(services::Get().Store()); }
    InAppManager& Manager() { return *InAppManager::instance; }

    HoldingLink link_;
    std::filesystem::path storeFolder_;
};

TEST_F(PurchaseRestoreTest, ARestoreWaitsForTheVerificationUnderWay) {
    ASSERT_TRUE(StepUntil([&] { return Manager().GetQueryInventoryReceiptCount() == 1; }));
    StepSeconds(1.5f);
    EXPECT_TRUE(Shown(UIPanelMainFore::get()->m_noticeOption)) << "the front bar marks the unfinished order";

    // A new purchase of 220 gems whose verification is under way when the restore is asked for.
    InAppManager::BuyCashProduct(8900);
    ASSERT_TRUE(StepUntil([&] { return link_.held.size() == 1; }));
    EXPECT_EQ(link_.held[0].first, kGems220);
    Manager().InvalidatePendingProcessing();
    Step(3);
    ASSERT_TRUE(Manager().currentProduct.has_value());
    EXPECT_EQ(Manager().currentProduct->id, kGems220) << "the product under verification is kept";
    EXPECT_EQ(link_.held.size(), 1u) << "the restore waits";

    link_.Answer(true);
    EXPECT_EQ(PlayerCounters::GetGems(), 220) << "the verified order grants its own product";
    // Then the restore: the earlier order is verified and handed out by the lobby.
    ASSERT_TRUE(StepUntil([&] { return link_.held.size() == 1; }));
    EXPECT_EQ(link_.held[0].first, kGems600);
    EXPECT_EQ(Manager().GetQueryInventoryReceiptCount(), 0);
    link_.Answer(true);
    EXPECT_EQ(PlayerCounters::GetGems(), 820);
    Step(2);
    EXPECT_TRUE(Store().UnconfirmedOrders().empty()) << "both orders confirmed";
}

TEST_F(PurchaseRestoreTest, ARestoredOrderThatFailsVerificationStaysAtTheStore) {
    ASSERT_TRUE(StepUntil([&] { return Manager().GetQueryInventoryReceiptCount() == 1; }));
    Manager().InvalidatePendingProcessing();
    ASSERT_TRUE(StepUntil([&] { return link_.held.size() == 1; }));
    link_.Answer(false);
    Step(2);
    EXPECT_EQ(PlayerCounters::GetGems(), 0);
    EXPECT_EQ(Manager().GetQueryInventoryReceiptCount(), 0) << "taken off the list whatever the outcome";
    EXPECT_EQ(Store().UnconfirmedOrders().size(), 1u);
    EXPECT_FALSE(ShownNotice().empty());
}

// Whether the stored settings on disk hold the key (the file as it is now, not the values in memory).
bool OnDisk(std::string_view key) {
    std::ifstream in(engine::StoredSettings::Global().FilePath());
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains(key);
}

TEST_F(PurchaseRestoreTest, AGrantThatCannotBeSyncedIsNeitherShownNorConfirmed) {
    ASSERT_TRUE(StepUntil([&] { return Manager().GetQueryInventoryReceiptCount() == 1; }));
    // A link in the settings file's place: no save can replace it (the values stay in memory).
    const std::filesystem::path file = engine::StoredSettings::Global().FilePath();
    ASSERT_TRUE(engine::StoredSettings::Global().Save());
    std::filesystem::rename(file, file.string() + ".before");
    std::filesystem::create_symlink(file.string() + ".before", file);

    InAppManager::BuyCashProduct(8900);
    ASSERT_TRUE(StepUntil([&] { return link_.held.size() == 1; }));
    link_.Answer(true);
    Step(3);
    EXPECT_EQ(ShownNotice(), widgets::LocalText::GetText("eErrorCode_ConsumeFailed")) << "the purchase fails";
    const UIPanelBasic* received = Scene()->FindPanel("PanelMainShopGetItems");
    EXPECT_FALSE(received && Shown(received->GetNode())) << "no grant is shown";
    EXPECT_EQ(Store().UnconfirmedOrders().size(), 2u) << "the new order stays with the store";
    EXPECT_FALSE(OnDisk("A1"));
    EXPECT_FALSE(OnDisk(InAppManager::kGrantedOrdersKey));

    // Delivered again while the file still cannot be written: granted in memory only, so not confirmed.
    const services::Order again = Store().UnconfirmedOrders().back();
    Manager().pendingOrders = {again};
    Manager().InvalidatePendingProcessing();
    Step(3);
    EXPECT_EQ(Store().UnconfirmedOrders().size(), 2u);
    // The file can be written again: the order delivered again is confirmed once its record is on
    // disk, without a second grant.
    std::filesystem::remove(file);
    Manager().pendingOrders = {again};
    Manager().InvalidatePendingProcessing();
    Step(3);
    EXPECT_TRUE(link_.held.empty()) << "a granted order is not verified again";
    EXPECT_EQ(Store().UnconfirmedOrders().size(), 1u);
    EXPECT_EQ(Store().ConfirmedTransactions().back(), again.transactionId);
    EXPECT_EQ(SaveDataManager::GetInstance().LoadInt("A1"), 220);
    EXPECT_TRUE(OnDisk(InAppManager::kGrantedOrdersKey));
}

TEST_F(PurchaseRestoreTest, AVerifiedOrderThatHandsNothingOutIsNotRecordedOrConfirmed) {
    ASSERT_TRUE(StepUntil([&] { return Manager().GetQueryInventoryReceiptCount() == 1; }));
    Manager().pendingOrders.clear();
    // The lobby hands nothing out for a key that is not one of its cash products.
    Manager().BuyProductID(kGems220, [](int, const std::string& id, int confirm) {
        return InAppManager::LobbyHandler()(8999, id, confirm);
    });
    ASSERT_TRUE(StepUntil([&] { return link_.held.size() == 1; }));
    link_.Answer(true);
    Step(3);
    EXPECT_EQ(PlayerCounters::GetGems(), 0);
    EXPECT_EQ(ShownNotice(), widgets::LocalText::GetText("eErrorCode_ConsumeFailed"));
    ASSERT_EQ(Store().UnconfirmedOrders().size(), 2u) << "the order stays with the store";
    for (const services::Order& order : Store().UnconfirmedOrders())
        EXPECT_FALSE(InAppManager::IsGranted(InAppManager::ReadOrderId(order.receipt)));
}

}  // namespace
}  // namespace tz::test
