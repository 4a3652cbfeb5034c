/*
 * Plays the part of a store on this machine: requests post their answers to the event queue, and
 * Update() later runs them and calls the game's handlers. Connect() comes first, because fetching
 * and buying are refused without it and it loads the orders an earlier run left unconfirmed.
 * Products must be fetched next, since Purchase() looks only in the last fetch. A paid order
 * enters the unconfirmed list and the order file, is announced as pending, and leaves both when
 * ConfirmPendingPurchase() is given its transaction id.
 */
#include "platform/services/Store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/FileReplace.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"

namespace services {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kOrdersFileName = "store_orders.json";
// A file with another number counts as damaged when loaded, so raising this sets aside the orders
// of earlier runs unless LoadOrders() learns to read the old form.
constexpr int kOrdersFileVersion = 1;

std::string FirstProductId(const std::vector<CartItem>& cart) {
    return cart.empty() ? "" : cart[0].productId;
}

// Keeps only the first product and no quantity. That is enough for the orders MakeOrder() builds,
// which hold one product with quantity 1, and OrderFromJson() restores them that way.
Json OrderToJson(const Order& o) {
    return Json{{"transactionId", o.transactionId},
                {"orderId", o.orderId},
                {"productId", FirstProductId(o.cart)},
                {"receipt", o.receipt}};
}

std::optional<Order> OrderFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    // Checked before reading, because operator[] on a const object must not be given a missing
    // key.
    for (const char* key : {"transactionId", "orderId", "productId", "receipt"}) {
        if (!j.contains(key) || !j[key].is_string()) return std::nullopt;
    }
    Order o;
    o.transactionId = j["transactionId"].get<std::string>();
    o.orderId = j["orderId"].get<std::string>();
    o.receipt = j["receipt"].get<std::string>();
    const std::string productId = j["productId"].get<std::string>();
    // Confirmation finds an order by its transaction id, so one without it could not be finished.
    // An empty orderId or receipt is accepted.
    if (o.transactionId.empty() || productId.empty()) return std::nullopt;
    o.cart.push_back({productId, 1});
    o.purchasedProducts.push_back({productId});
    return o;
}

}  // namespace

double Product::LocalizedPriceValue() const {
    double value = 0.0;
    const char* first = localizedPrice.data();
    const char* last = first + localizedPrice.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text has to be the number: "0.99" gives 0.99, while "1,200" stops at the comma,
    // leaves end short of last and gives 0.
    return (ec == std::errc() && end == last) ? value : 0.0;
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::StoreNotConnected:
            return "StoreNotConnected";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new reason lacks its case.
    return "Unknown";
}

LocalStore::LocalStore(LocalStoreOptions options) : options_(std::move(options)) {}

// An empty path means there is no order file; loading and saving both test for it.
std::filesystem::path LocalStore::OrdersFile() const {
    return options_.folder.empty() ? std::filesystem::path() : options_.folder / kOrdersFileName;
}

void LocalStore::Connect() {
    // After ConnectFailed a new call tries again.
    if (state_ == StoreState::Connecting || state_ == StoreState::Connected) return;
    state_ = StoreState::Connecting;
    queue_.Post(options_.connectSeconds, [this] {
        if (options_.connectFailure) {
            state_ = StoreState::ConnectFailed;
            engine::LogWarning("store: connection failed: {}", *options_.connectFailure);
            Fire(events_.onConnectFailed, *options_.connectFailure);
            return;
        }
        // Loaded before the state changes and the event fires, so a handler that asks for
        // purchases at once already gets the earlier orders.
        LoadOrders();
        state_ = StoreState::Connected;
        Fire(events_.onConnected);
    });
}

void LocalStore::FetchProducts(const std::vector<ProductDefinition>& definitions) {
    if (state_ != StoreState::Connected) {
        engine::LogWarning("store: products asked for before the store is connected");
        return;
    }
    // The definitions are copied because the caller's list may be gone when the event runs. The
    // catalog is read only then.
    queue_.Post(options_.fetchSeconds, [this, definitions] {
        std::vector<Product> found;
        for (const ProductDefinition& d : definitions) {
            if (d.id.empty()) continue;
            auto it = std::find_if(options_.catalog.begin(), options_.catalog.end(),
                                   [&](const Product& p) { return p.id == d.id; });
            if (it != options_.catalog.end()) {
                found.push_back(*it);
            } else if (options_.fallbackProduct) {
                // Asking for "gems" with the default fallback gives a product "gems" at $0.99 with
                // the type asked for. A product found in the catalog keeps the catalog's type
                // instead.
                Product p = *options_.fallbackProduct;
                p.id = d.id;
                p.type = d.type;
                found.push_back(std::move(p));
            } else {
                engine::LogInfo("store: product {} is not sold", d.id);
            }
        }
        // This ends the life of pointers FindProduct() gave earlier.
        products_ = found;
        Fire(events_.onProductsFetched, found);
    });
}

void LocalStore::FetchPurchases() {
    if (state_ != StoreState::Connected) {
        engine::LogWarning("store: purchases asked for before the store is connected");
        return;
    }
    queue_.Post(options_.fetchSeconds, [this] {
        // A copy, so a handler can confirm orders while it walks the list; confirming erases from
        // unconfirmed_.
        const std::vector<Order> orders = unconfirmed_;
        Fire(events_.onPurchasesFetched, orders);
    });
}

const Product* LocalStore::FindProduct(const std::string& productId) const {
    auto it =
        std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.id == productId; });
    return it == products_.end() ? nullptr : &*it;
}

// Waits for the first purchase that passes the other checks; one refused for another reason leaves
// it in place. A second call overwrites the first. Purchase() fills in the cart.
void LocalStore::FailNextPurchase(PurchaseFailureReason reason, std::string message) {
    nextFailure_ = FailedOrder{{}, reason, std::move(message)};
}

void LocalStore::Purchase(const std::string& productId) {
    std::optional<FailedOrder> failure;
    const Product* product = FindProduct(productId);
    if (purchaseInFlight_) {
        // The store's dialog is already up; this refusal does not end the purchase under way.
        queue_.Post(0.0, [this, productId] {
            Fire(events_.onPurchaseFailed, FailedOrder{{CartItem{productId, 1}},
                                                       PurchaseFailureReason::ExistingPurchasePending,
                                                       "A purchase is under way"});
        });
        return;
    }
    // The first matching reason wins, so a missing connection is reported even when the product is
    // unknown too.
    if (state_ != StoreState::Connected) {
        failure = FailedOrder{{}, PurchaseFailureReason::StoreNotConnected, "The store is not connected"};
    } else if (!product) {
        failure = FailedOrder{{}, PurchaseFailureReason::ProductUnavailable, "The product is not sold"};
    } else if (options_.refuseWhileUnconfirmed &&
               std::any_of(unconfirmed_.begin(), unconfirmed_.end(),
                           [&](const Order& o) { return FirstProductId(o.cart) == productId; })) {
        failure = FailedOrder{
            {}, PurchaseFailureReason::DuplicateTransaction, "The product has an unconfirmed order"};
    } else if (nextFailure_) {
        failure = std::move(nextFailure_);
        // Moving from an optional leaves it holding a value; without the reset every later
        // purchase would fail as well.
        nextFailure_.reset();
    }
    // Stays set until the answer is delivered, for a failure too, since both take the dialog's
    // time.
    purchaseInFlight_ = true;
    if (failure) {
        failure->cart = {CartItem{productId, 1}};
        queue_.Post(options_.purchaseSeconds, [this, f = std::move(*failure)] {
            // Cleared before the handler runs, so the handler can start another purchase right
            // away.
            purchaseInFlight_ = false;
            engine::LogInfo("store: purchase of {} failed: {}", FirstProductId(f.cart),
                            PurchaseFailureReasonName(f.reason));
            Fire(events_.onPurchaseFailed, f);
        });
        return;
    }
    // Built now and carried by value, because product points into products_, which a fetch may
    // replace before the event runs.
    Order order = MakeOrder(*product);
    queue_.Post(options_.purchaseSeconds, [this, order = std::move(order)] {
        purchaseInFlight_ = false;
        // Kept before the game hears of it, so a crash in between cannot lose a paid order.
        unconfirmed_.push_back(order);
        SaveOrders();
        Fire(events_.onPurchasePending, order);
    });
}

void LocalStore::ConfirmPendingPurchase(const Order& order) {
    // Only the transaction id of the argument is compared; the event reports the stored order.
    auto it = std::find_if(unconfirmed_.begin(), unconfirmed_.end(),
                           [&](const Order& o) { return o.transactionId == order.transactionId; });
    if (it == unconfirmed_.end()) {
        engine::LogWarning("store: confirmation of an unknown order ignored");
        return;
    }
    // Copied first, because erasing destroys the element, and the argument may itself refer to it.
    Order confirmed = *it;
    unconfirmed_.erase(it);
    confirmed_.push_back(confirmed.transactionId);
    // Saved ahead of the event, so a run that ends before the next Update() does not bring the
    // order back.
    SaveOrders();
    queue_.Post(0.0,
                [this, confirmed = std::move(confirmed)] { Fire(events_.onPurchaseConfirmed, confirmed); });
}

Order LocalStore::MakeOrder(const Product& product) {
    const std::uint64_t n = nextOrderNumber_++;
    Order o;
    // For n = 1 and the default prefix this gives LOC.7919-4729-9709-00001. The remainders only
    // vary the look; the last group and the transaction id carry n itself, which keeps orders
    // apart.
    o.orderId = fmt::format("{}{:04}-{:04}-{:04}-{:05}", options_.orderIdPrefix, (n * 7919) % 10000,
                            (n * 104729) % 10000, (n * 1299709) % 10000, n);
    o.transactionId = fmt::format("local-token-{:08}", n);
    o.cart.push_back({product.id, 1});
    o.purchasedProducts.push_back({product.id});

    const auto purchaseTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    const Json details{{"orderId", o.orderId},    {"packageName", options_.packageName},
                       {"productId", product.id}, {"purchaseTime", purchaseTime},
                       {"purchaseState", 0},      {"purchaseToken", o.transactionId},
                       {"quantity", 1},           {"acknowledged", false}};
    // Each dump() makes the inner object a string inside the outer one, so a reader parses three
    // times to reach the details.
    const Json payload{{"json", details.dump()}, {"signature", "local-unsigned"}};
    const Json receipt{
        {"Store", "LocalStore"}, {"TransactionID", o.transactionId}, {"Payload", payload.dump()}};
    // The indent spreads only the outermost level; Payload stays one string.
    o.receipt = receipt.dump(options_.receiptIndent);
    return o;
}

void LocalStore::LoadOrders() {
    if (loaded_) return;
    // Set before the early returns, so the file is read at most once per store and no order is
    // added twice.
    loaded_ = true;
    const std::filesystem::path file = OrdersFile();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const Json doc = engine::ParseOutsideJson(text.str());
    // The order matters: value() throws on anything but an object, and "orders" must exist before
    // it is read.
    const bool valid = !doc.is_discarded() && doc.is_object() && doc.contains("orders") &&
                       doc["orders"].is_array() && doc.value("version", 0) == kOrdersFileVersion;
    if (!valid) {
        if (options_.folderOwner && !options_.folderOwner->OwnsFolder()) {
            // Another copy of the game owns the folder and its files.
            fileUsable_ = false;
            engine::LogError("store: order file {} is damaged; left to the copy of the game that owns it",
                             file.string());
            return;
        }
        // Kept aside for a person to look at, under a name no earlier damaged file has.
        std::filesystem::path aside = file.string() + ".damaged";
        // Tries .damaged, then .damaged1, .damaged2 and so on, since a rename can replace an
        // existing file.
        for (int i = 1; std::filesystem::exists(aside, ec); ++i)
            aside = file.string() + ".damaged" + std::to_string(i);
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            // It must not be overwritten either: this run keeps its orders in memory only.
            fileUsable_ = false;
            engine::LogError("store: order file {} is damaged and cannot be moved: {}", file.string(),
                             ec.message());
        } else {
            // The name is free again, so the next save writes a new file.
            engine::LogError("store: order file {} is damaged, moved to {}", file.string(), aside.string());
        }
        return;
    }
    // Continues the numbering of earlier runs so that ids do not repeat. A missing or negative
    // value leaves it as it is, and 0 is raised to 1.
    if (doc.contains("nextOrder") && doc["nextOrder"].is_number_unsigned())
        nextOrderNumber_ = std::max<std::uint64_t>(1, doc["nextOrder"].get<std::uint64_t>());
    for (const Json& entry : doc["orders"]) {
        // One bad entry does not cost the others. It is not kept in memory, so the next save
        // leaves it out.
        if (auto order = OrderFromJson(entry)) {
            unconfirmed_.push_back(std::move(*order));
        } else {
            engine::LogWarning("store: an unreadable order in {} was skipped", file.string());
        }
    }
    if (!unconfirmed_.empty())
        engine::LogInfo("store: {} unconfirmed order(s) from an earlier run", unconfirmed_.size());
}

bool LocalStore::SaveOrders() const {
    const std::filesystem::path file = OrdersFile();
    // Keeping orders in memory only counts as success.
    if (file.empty() || !fileUsable_) return true;
    Json orders = Json::array();
    for (const Order& o : unconfirmed_) orders.push_back(OrderToJson(o));
    const Json doc{{"version", kOrdersFileVersion}, {"nextOrder", nextOrderNumber_}, {"orders", orders}};
    // The owner does the write so that its lock is respected; without one the file is replaced
    // directly.
    if (options_.folderOwner) return options_.folderOwner->WriteFileInFolder(kOrdersFileName, doc.dump(2));
    const std::string error = engine::ReplaceFileUnder(options_.folder, kOrdersFileName, doc.dump(2));
    if (error.empty()) return true;
    engine::LogError("store: cannot write {}: {}", file.string(), error);
    return false;
}

}  // namespace services
