// Orders an earlier run left unfinished at the store: counted after start-up, restored one at a time
// through the lobby's hand-out, and a restore asked for while another order is being verified waits for
// that verification instead of taking over its product.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/save/OnlineLink.h"
#include "shop/PurchaseManager.h"
#include "frame/UIPanelMainFore.h"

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

}  // namespace
}  // namespace tz::test
