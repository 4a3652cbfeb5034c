#pragma once
// The store purchase service: connect, fetch products and unfinished purchases, buy, confirm.
// Every answer arrives later as an event on the main thread, from Update().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Delivery.h"

namespace engine {
class StoredSettings;
}

namespace services {

enum class ProductType { Consumable, NonConsumable, Subscription };

// What the game asks the store for.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// A product as the store offers it, prices in the player's currency.
struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string isoCurrencyCode;       // ISO 4217, e.g. "USD", "KRW"
    std::string localizedPriceString;  // as the store shows it, e.g. "$0.99", "₩1,200"
    std::string localizedPrice;        // the decimal's own text, e.g. "0.99", "1200"

    // localizedPrice as a number; 0 when it is not one.
    double LocalizedPriceValue() const;
};

struct CartItem {
    std::string productId;
    int quantity = 1;
};

struct PurchasedProduct {
    std::string productId;
};

// A purchase the store has taken payment for and that waits for ConfirmPendingPurchase.
struct Order {
    std::string transactionId;  // the store's handle of the purchase; what confirmation names
    std::string orderId;        // the payment order id, also inside the receipt
    std::vector<CartItem> cart;
    std::string receipt;  // JSON: "Payload" is JSON text whose "json" is JSON text holding "orderId"
    std::vector<PurchasedProduct> purchasedProducts;
};

enum class PurchaseFailureReason {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    StoreNotConnected,
    ExistingPurchasePending,
    DuplicateTransaction,
    Unknown,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

struct FailedOrder {
    std::vector<CartItem> cart;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// Handlers the game installs; an empty one ignores its event.
struct StoreEvents {
    std::function<void()> onConnected;
    std::function<void(const std::string& reason)> onConnectFailed;
    std::function<void(const std::vector<Product>&)> onProductsFetched;
    std::function<void(const std::vector<Order>&)> onPurchasesFetched;  // orders still unconfirmed
    std::function<void(const Order&)> onPurchasePending;
    std::function<void(const FailedOrder&)> onPurchaseFailed;
    std::function<void(const Order&)> onPurchaseConfirmed;
};

enum class StoreState { Disconnected, Connecting, Connected, ConnectFailed };

class IStore {
  public:
    virtual ~IStore() = default;

    // Replaces every handler. Events already queued go to the new handlers.
    virtual void Subscribe(StoreEvents events) = 0;
    virtual void Connect() = 0;
    virtual StoreState State() const = 0;
    // Asks for these products; onProductsFetched lists those the store sells, in the order asked.
    virtual void FetchProducts(const std::vector<ProductDefinition>& definitions) = 0;
    // Asks for the purchases still waiting for confirmation, also those of earlier runs.
    virtual void FetchPurchases() = 0;
    // The products of the last fetch; pointers into it last until the next fetch.
    virtual const std::vector<Product>& Products() const = 0;
    virtual const Product* FindProduct(const std::string& productId) const = 0;
    // Starts a purchase; ends in onPurchasePending or onPurchaseFailed. One at a time: another
    // while the first is under way fails with ExistingPurchasePending.
    virtual void Purchase(const std::string& productId) = 0;
    // Finishes an order: it is not reported again. Ends in onPurchaseConfirmed.
    virtual void ConfirmPendingPurchase(const Order& order) = 0;
    // Delivers due events. Called once a frame with the real (unscaled) frame time.
    virtual void Update(double realSeconds) = 0;
};

struct LocalStoreOptions {
    // Where unconfirmed orders are kept between runs; empty keeps them in memory only.
    std::filesystem::path folder;
    // Set: `folder` is this settings' folder, and the order file is written only under its lock, as
    // the settings are (a copy of the game without the lock writes nothing there).
    engine::StoredSettings* folderOwner = nullptr;
    std::vector<Product> catalog;
    // Offered for an id the catalog lacks (its id replaced); none: such ids are not sold.
    std::optional<Product> fallbackProduct = Product{"", ProductType::Consumable, "USD", "$0.99", "0.99"};
    double connectSeconds = 0.0;
    double fetchSeconds = 0.0;
    double purchaseSeconds = 0.0;               // the time the purchase dialog takes
    std::optional<std::string> connectFailure;  // set: Connect fails with this reason
    // Refuse a product that has an unconfirmed order, as some stores do for consumables.
    bool refuseWhileUnconfirmed = false;
    int receiptIndent = -1;  // >= 0 spreads the receipt over several lines
    std::string orderIdPrefix = "LOC.";
    std::string packageName = "local.tzorvanimelka";
};

// A store kept on this machine: orders are "paid" at once and kept in a file until confirmed.
class LocalStore final : public IStore {
  public:
    explicit LocalStore(LocalStoreOptions options = {});

    void Subscribe(StoreEvents events) override { events_ = std::move(events); }
    void Connect() override;
    StoreState State() const override { return state_; }
    void FetchProducts(const std::vector<ProductDefinition>& definitions) override;
    void FetchPurchases() override;
    const std::vector<Product>& Products() const override { return products_; }
    const Product* FindProduct(const std::string& productId) const override;
    void Purchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Order& order) override;
    void Update(double realSeconds) override { queue_.Advance(realSeconds); }

    // Test controls: the next purchase fails with this reason instead of being paid.
    void FailNextPurchase(PurchaseFailureReason reason, std::string message);
    void CancelNextPurchase() { FailNextPurchase(PurchaseFailureReason::UserCancelled, "User cancelled"); }
    LocalStoreOptions& Options() { return options_; }
    const std::vector<Order>& UnconfirmedOrders() const { return unconfirmed_; }
    const std::vector<std::string>& ConfirmedTransactions() const { return confirmed_; }
    std::filesystem::path OrdersFile() const;

  private:
    void LoadOrders();
    bool SaveOrders() const;
    Order MakeOrder(const Product& product);

    LocalStoreOptions options_;
    StoreEvents events_;
    EventQueue queue_;
    StoreState state_ = StoreState::Disconnected;
    bool loaded_ = false;
    bool fileUsable_ = true;
    bool purchaseInFlight_ = false;
    std::vector<Product> products_;
    std::vector<Order> unconfirmed_;
    std::vector<std::string> confirmed_;
    std::optional<FailedOrder> nextFailure_;
    std::uint64_t nextOrderNumber_ = 1;
};

}  // namespace services
