#pragma once
// The single owner of real-money purchases: connects to the store, registers every row of the purchase
// table as a consumable, keeps the store's prices for the price labels, buys a store product, has the
// back end verify the receipt ("purchaseProduct"), hands a verified product to the caller's handler and
// then confirms the order to the store. A persistent object made by the lobby from
// "Prefabs/00 Gen/PurchaseManager"; reached through instance.
//
// No paid order is lost or granted twice: the ids of granted orders are kept in the stored settings
// and written in the same synced save as the grant, before the grant is shown or the store hears the
// confirmation. A save that fails confirms nothing: the purchase fails for the player and the order
// stays with the store. An order the store delivers again whose id is already granted is confirmed
// without a second grant once that record is on disk; one whose grant never reached the disk is
// verified and granted again. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/define/Callbacks.h"
#include "core/tables/PurchaseTable.h"
#include "platform/engine/Component.h"
#include "platform/services/Store.h"

// (purchase-table key, cleaned store order id, confirm): confirm is 1 when the manager calls it. True
// when the product was handed out; an order whose handler hands out nothing stays with the store.
using PurchaseHandler = std::function<bool(int productKey, const std::string& orderId, int confirm)>;

class InAppManager : public engine::Component, public StorePriceSource {
    TZ_COMPONENT(InAppManager)
  public:
    // Stored-settings key of the granted order ids.
    static constexpr std::string_view kGrantedOrdersKey = "GrantedOrders";

    static inline InAppManager* instance = nullptr;

    bool storeController = false;  // the store start-up has begun
    std::optional<services::Product> currentProduct;
    std::optional<services::Order> pendingOrder;
    std::vector<services::Order> pendingOrders;  // unfinished orders reported at start-up
    std::string orderId;
    std::map<std::string, std::string, std::less<>> localizedPrices;  // product id -> decimal text
    bool isPurchasing = false;
    bool isVerifying = false;
    PurchaseHandler successPurchaseEvent;

    InAppManager() = default;
    InAppManager(const InAppManager& o) : Component(o), StorePriceSource(o) {}

    // Starts the store start-up once.
    void Initialize();
    // Buys a store product; ignored while a purchase runs, FailPurchase when the store lacks it.
    void BuyProductID(const std::string& productId, PurchaseHandler handler);
    int GetQueryInventoryReceiptCount() const { return static_cast<int>(pendingOrders.size()); }
    // Verifies the first order of pendingOrders (after a verification under way has ended).
    void InvalidatePendingProcessing();
    // The handler has handed out the product of the order under way: records the order as granted in
    // one synced save with the grant and confirms it to the store one frame later. False when that save
    // failed: nothing is confirmed, and the handler must not show the grant.
    bool CompleteAllPurchaseProcessing();

    std::string isoCurrencyCode() const override { return m_isoCurrencyCode; }
    std::string GetCurrencyPriceOfISO(std::string_view productId) const override;

    // The store order id of a receipt ("Payload" -> "json" -> "orderId") with every "." removed; empty
    // when the receipt lacks one.
    static std::string ReadOrderId(const std::string& receipt);
    // Whether an order's grant is on record.
    static bool IsGranted(const std::string& orderKey);
    // The handler of the shop and the package screen: the lobby hands the product out.
    static PurchaseHandler LobbyHandler();
    // Buys the store product of a purchase-table row, handed out by the lobby; logged and ignored for a
    // key the table lacks or without a manager.
    static void BuyCashProduct(int productKey);
    // The sign-in a cash purchase needs first: behind the loading bar, ending in `done`.
    static void SignInForPurchase(ResultCallback done);
    // The end of that sign-in: hides the loading bar and shows the message of a failure; true on success.
    static bool SignInForPurchaseEnded(bool ok, const std::string& message);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnProductsFetched(const std::vector<services::Product>& products);
    void OnPurchasesFetched(const std::vector<services::Order>& orders);
    void OnPurchasePending(const services::Order& order);
    void OnPurchaseFailed(const services::FailedOrder& order);
    void OnPendingOrder(const services::Order& order);
    void PurchaseReply(bool ok, int resultCode, const std::string& replyJson);
    void FailPurchase();
    void Restore();
    engine::Routine PurchaseWaitRoutine();
    engine::Routine RestoreAfterVerification();
    // The key an order's grant is recorded under: its cleaned order id, else the store's handle.
    static std::string OrderKey(const services::Order& order);
    // False when the record and the grant could not be synced to disk.
    static bool RecordGranted(const std::string& orderKey);
    // An order already granted is only confirmed.
    bool ConfirmIfGranted(const services::Order& order);

    std::string m_isoCurrencyCode;
    bool m_confirming = false;
    bool m_grantAsked = false;   // the handler asked for the confirmation of the order under way
    bool m_grantSynced = false;  // and its grant is recorded on disk
    bool m_restoreWaiting = false;
};
