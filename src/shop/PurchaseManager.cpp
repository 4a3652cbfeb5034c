/*
 * Takes a paid order from the store through verification and granting to its confirmation, and
 * restores orders left unfinished by earlier runs. Start-up is a chain in which connecting fetches
 * the products and the products fetch the open purchases. A new purchase and a restored one meet
 * in OnPendingOrder, then pass through PurchaseReply, the handler and
 * CompleteAllPurchaseProcessing. They share currentProduct and pendingOrder, which hold one order
 * at a time, so isVerifying and m_confirming keep a second order out until the first has ended.
 */
#include "shop/PurchaseManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/define/GameDefine.h"
#include "core/save/OnlineLink.h"
#include "core/save/SaveDataManager.h"
#include "frame/GameBasic.h"
#include "frame/GameLobby.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/LocalText.h"

namespace {

services::IStore& Store() {
    return services::Get().Store();
}

void ShowLoadingBar(bool show) {
    if (GameBasic* scene = GameBasic::Instance()) scene->ShowLoadingBar(show, 0);
}

nlohmann::json ParseJson(const std::string& text) {
    return engine::ParseOutsideJson(text);
}

// A JSON member read as text: strings as they are, other values in their JSON form.
std::string TextOf(const nlohmann::json& value) {
    // ReadOrderId parses this text again, so a nested member may arrive either as an object or as
    // a string holding JSON.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Accepts a JSON true or the text "true" in any letter case; a number such as 1, a null or an
// object counts as false.
bool ReadsAsTrue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_string()) return false;
    std::string text = value.get<std::string>();
    // The unsigned char parameter matters because tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

std::vector<std::string> LoadGrantedOrders() {
    const std::string stored = engine::StoredSettings::Global().GetString(InAppManager::kGrantedOrdersKey);
    // Nothing stored means no order was granted yet, so there is nothing to decrypt or parse.
    if (stored.empty()) return {};
    const nlohmann::json list = ParseJson(GameDefine::Define::AES_Decrypt(stored));
    std::vector<std::string> ids;
    if (!list.is_array()) {
        engine::LogError("purchase: the granted order list is unreadable");
        return ids;
    }
    for (const auto& id : list)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

}  // namespace

void InAppManager::OnCreate() {
    instance = this;
    if (!GetNode()->Parent()) GetWorld().KeepAcrossScenes(GetNode());
    PurchaseTable::SetPriceSource(this);
}

void InAppManager::OnDestroy() {
    // Only the current manager withdraws the price source; a replaced one must leave its successor
    // registered.
    if (instance != this) return;
    instance = nullptr;
    PurchaseTable::SetPriceSource(nullptr);
}

// ---- store start-up ----

void InAppManager::Initialize() {
    if (storeController) return;
    // Set when start-up begins rather than when the store answers, so a repeated call neither
    // subscribes nor connects twice.
    storeController = true;
    pendingOrders.clear();
    services::StoreEvents events;
    // The events that need the manager look it up through this handle, so one that arrives after
    // the manager is destroyed does nothing.
    auto self = HandleAs<InAppManager>();
    events.onConnected = [self] {
        if (!self.Get()) return;
        std::vector<services::ProductDefinition> definitions;
        for (const PurchaseInfo& row : PurchaseTable::GetInstance().rows())
            definitions.push_back({row.bundle, services::ProductType::Consumable});
        Store().FetchProducts(definitions);
    };
    events.onConnectFailed = [](const std::string& reason) {
        engine::LogWarning("purchase: the store did not connect: {}", reason);
    };
    events.onProductsFetched = [self](const std::vector<services::Product>& products) {
        if (InAppManager* m = self.Get()) m->OnProductsFetched(products);
    };
    events.onPurchasesFetched = [self](const std::vector<services::Order>& orders) {
        if (InAppManager* m = self.Get()) m->OnPurchasesFetched(orders);
    };
    events.onPurchasePending = [self](const services::Order& order) {
        if (InAppManager* m = self.Get()) m->OnPurchasePending(order);
    };
    events.onPurchaseFailed = [self](const services::FailedOrder& order) {
        if (InAppManager* m = self.Get()) m->OnPurchaseFailed(order);
    };
    // Subscribing precedes connecting so that the outcome of the connection finds its handlers in
    // place.
    Store().Subscribe(std::move(events));
    Store().Connect();
}

void InAppManager::OnProductsFetched(const std::vector<services::Product>& products) {
    // front() is undefined on an empty vector. The currency code of the first product is taken for
    // the whole list.
    if (!products.empty()) {
        m_isoCurrencyCode = products.front().isoCurrencyCode;
        for (const services::Product& p : products) localizedPrices[p.id] = p.localizedPrice;
    }
    // Runs even when no product came back, so orders granted in an earlier run can still be
    // confirmed.
    Store().FetchPurchases();
}

void InAppManager::OnPurchasesFetched(const std::vector<services::Order>& orders) {
    // Orders already on record are dealt with here; the others wait in the list until
    // InvalidatePendingProcessing is called.
    for (const services::Order& order : orders)
        if (!ConfirmIfGranted(order)) pendingOrders.push_back(order);
}

std::string InAppManager::GetCurrencyPriceOfISO(std::string_view productId) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string
    // first.
    auto it = localizedPrices.find(productId);
    return it == localizedPrices.end() ? std::string() : "€" + it->second;
}

// ---- buying ----

void InAppManager::BuyProductID(const std::string& productId, PurchaseHandler handler) {
    // A second request while one runs is dropped silently, and its handler is not called.
    if (isPurchasing) return;
    const services::Product* product = storeController ? Store().FindProduct(productId) : nullptr;
    if (!product) {
        FailPurchase();
        return;
    }
    ShowLoadingBar(true);
    successPurchaseEvent = std::move(handler);
    // Set before the store is asked, because OnPurchasePending compares each order with
    // currentProduct and ignores those that do not match.
    currentProduct = *product;
    isPurchasing = true;
    Store().Purchase(productId);
}

void InAppManager::OnPurchasePending(const services::Order& order) {
    // The empty cart is tested first because front() needs an element.
    if (order.cart.empty() || !currentProduct || order.cart.front().productId != currentProduct->id) return;
    OnPendingOrder(order);
}

void InAppManager::OnPurchaseFailed(const services::FailedOrder& order) {
    engine::LogInfo("purchase: the store reports a failure ({})",
                    services::PurchaseFailureReasonName(order.reason));
    // The store refuses a second dialog while one is up; that refusal does not end the first purchase.
    if (order.reason == services::PurchaseFailureReason::ExistingPurchasePending) return;
    FailPurchase();
}

// Each level is checked before it is opened, so a receipt lacking one gives an empty id. An
// orderId of "AB.12.34" comes out as "AB1234".
std::string InAppManager::ReadOrderId(const std::string& receipt) {
    std::string id;
    const nlohmann::json outer = ParseJson(receipt);
    if (outer.is_object() && outer.contains("Payload")) {
        const nlohmann::json payload = ParseJson(TextOf(outer["Payload"]));
        if (payload.is_object() && payload.contains("json")) {
            const nlohmann::json details = ParseJson(TextOf(payload["json"]));
            if (details.is_object() && details.contains("orderId")) id = TextOf(details["orderId"]);
        }
    }
    std::erase(id, '.');
    return id;
}

void InAppManager::OnPendingOrder(const services::Order& order) {
    // pendingOrder and orderId have room for one order, and a second one accepted now would
    // replace the order whose reply is still awaited.
    if (isVerifying) return;
    if (ConfirmIfGranted(order)) {
        // Granted in an earlier run whose confirmation never reached the store.
        isPurchasing = false;
        currentProduct.reset();
        ShowLoadingBar(false);
        return;
    }
    // Kept as a copy because the reply arrives later, and both recording and confirming the grant
    // need the whole order.
    pendingOrder = order;
    isVerifying = true;
    std::string receipt = order.receipt;
    std::erase(receipt, '\n');
    const std::string cleanId = ReadOrderId(order.receipt);
    const PurchaseInfo* row = PurchaseTable::GetInstance().FindByBundle(order.cart.front().productId);
    orderId = cleanId;
    // A product without a table row is still sent, with an empty price and the id from the cart,
    // but PurchaseReply grants nothing when it finds no row.
    const std::string price = row && row->prices[0] ? *row->prices[0] : std::string();
    const std::string bundle = row ? row->bundle : order.cart.front().productId;
    auto self = HandleAs<InAppManager>();
    OnlineLink::Get().RequestPurchase(cleanId, receipt, price, bundle,
                                      [self](bool ok, int code, const std::string& reply) {
                                          if (InAppManager* m = self.Get()) m->PurchaseReply(ok, code, reply);
                                      });
}

void InAppManager::PurchaseReply(bool ok, int resultCode, const std::string& replyJson) {
    isVerifying = false;
    // A failed request becomes a null value, which the object test below rejects just like a reply
    // without "isSuccess".
    const nlohmann::json reply = ok ? ParseJson(replyJson) : nlohmann::json();
    const bool verified = reply.is_object() && reply.contains("isSuccess") && ReadsAsTrue(reply["isSuccess"]);
    const PurchaseInfo* row =
        currentProduct ? PurchaseTable::GetInstance().FindByBundle(currentProduct->id) : nullptr;
    // Nothing is confirmed on this path, so the order stays with the store.
    if (!verified || !row || !pendingOrder) {
        if (verified) engine::LogError("purchase: a verified order names no product of the table");
        FailPurchase();
        return;
    }
    isPurchasing = false;
    // Both flags are cleared before the handler runs, because the handler may call
    // CompleteAllPurchaseProcessing, which sets them, and they are read straight after it.
    m_grantSynced = false;
    m_grantAsked = false;
    // A missing handler counts as having handed nothing out.
    const bool handedOut = successPurchaseEvent && successPurchaseEvent(row->Id, orderId, 1);
    // A handler that does not ask for the confirmation itself still has its grant recorded.
    if (handedOut && !m_grantAsked) CompleteAllPurchaseProcessing();
    // currentProduct and pendingOrder are left set on success, since PurchaseWaitRoutine needs
    // them one frame later.
    if (handedOut && m_grantSynced) return;
    if (!handedOut)
        engine::LogError("purchase: the verified order handed nothing out; it stays with the store");
    // Neither recorded nor confirmed: the store delivers the order again at the next start.
    currentProduct.reset();
    // Emptied so that a later confirmation cannot reach an order whose grant was not recorded.
    pendingOrder.reset();
    FailPurchase();
}

// Ends a purchase without calling its handler: the player learns of it through the notice, which
// needs a current scene.
void InAppManager::FailPurchase() {
    isPurchasing = false;
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->SetGamePause(false, 1);
        scene->ShowNoticeMessagebox(widgets::LocalText::GetText("eErrorCode_ConsumeFailed"));
    }
    ShowLoadingBar(false);
}

// ---- confirmation ----

bool InAppManager::CompleteAllPurchaseProcessing() {
    // Set even if the save below fails, so PurchaseReply does not try to record the same grant a
    // second time.
    m_grantAsked = true;
    // Once the grant is synced, a repeated call does not write it again; its extra routine finds
    // the fields already emptied and confirms nothing.
    if (pendingOrder && !m_grantSynced) {
        if (!RecordGranted(OrderKey(*pendingOrder))) return false;
        m_grantSynced = true;
    }
    StartRoutine(PurchaseWaitRoutine());
    return true;
}

engine::Routine InAppManager::PurchaseWaitRoutine() {
    // While this is set a restore has to wait; otherwise it could put another order into the
    // shared fields before this one is confirmed.
    m_confirming = true;
    co_await engine::NextFrame{};
    if (currentProduct && pendingOrder) {
        // The fields are emptied only after the call, because the order is passed straight from
        // pendingOrder.
        Store().ConfirmPendingPurchase(*pendingOrder);
        currentProduct.reset();
        pendingOrder.reset();
    }
    m_confirming = false;
}

// ---- restore ----

void InAppManager::InvalidatePendingProcessing() {
    if (isVerifying || m_confirming) {
        // The order under way keeps its product; the restore follows once it has ended.
        if (!m_restoreWaiting) StartRoutine(RestoreAfterVerification());
        return;
    }
    Restore();
}

engine::Routine InAppManager::RestoreAfterVerification() {
    // Further restore requests made during the wait see this flag and start no second routine.
    m_restoreWaiting = true;
    co_await engine::WaitUntil{[this] { return !isVerifying && !m_confirming; }};
    // Cleared before the restore, which may itself begin a verification that a later request has
    // to wait for.
    m_restoreWaiting = false;
    Restore();
}

// Handles one order per call, from the front: with three waiting, one call leaves two. If the
// store does not know the product, the order stays in the list.
void InAppManager::Restore() {
    if (pendingOrders.empty() || pendingOrders.front().purchasedProducts.empty()) return;
    const std::string productId = pendingOrders.front().purchasedProducts.front().productId;
    const services::Product* product = storeController ? Store().FindProduct(productId) : nullptr;
    if (!product) return;
    // A restore before any purchase of this run hands the product out through the lobby.
    if (!successPurchaseEvent) successPurchaseEvent = LobbyHandler();
    ShowLoadingBar(true);
    currentProduct = *product;
    // A copy, since erasing the element would leave a reference to it dangling.
    const services::Order order = pendingOrders.front();
    pendingOrders.erase(pendingOrders.begin());
    OnPendingOrder(order);
}

PurchaseHandler InAppManager::LobbyHandler() {
    return [](int key, const std::string& id, int confirm) {
        GameLobby* lobby = GameLobby::get();
        // Without a lobby this returns false, so PurchaseReply treats the order as not handed out
        // and leaves it unconfirmed.
        return lobby && lobby->PurchaseCashProduct(key, id, confirm);
    };
}

void InAppManager::BuyCashProduct(int productKey) {
    const PurchaseInfo* row = nullptr;
    // An unknown key arrives as std::out_of_range and is turned into a log entry, so callers need
    // not catch anything.
    try {
        row = &PurchaseTable::GetInstance().GetPurchaseInfo(productKey);
    } catch (const std::out_of_range&) {
        engine::LogError("purchase: product {} is not in the purchase table", productKey);
        return;
    }
    if (!instance) {
        engine::LogError("purchase: no purchase manager");
        return;
    }
    instance->BuyProductID(row->bundle, LobbyHandler());
}

void InAppManager::SignInForPurchase(ResultCallback done) {
    // The bar stays up after this returns, so `done` has to lead to SignInForPurchaseEnded, which
    // hides it.
    ShowLoadingBar(true);
    SaveDataManager::GetInstance().SignIn(std::move(done));
}

bool InAppManager::SignInForPurchaseEnded(bool ok, const std::string& message) {
    ShowLoadingBar(false);
    if (!ok)
        if (GameBasic* scene = GameBasic::Instance()) scene->ShowNoticeMessagebox(message);
    return ok;
}

// ---- granted orders ----

std::string InAppManager::OrderKey(const services::Order& order) {
    std::string key = ReadOrderId(order.receipt);
    // Recording and checking must use the same key, so both go through this choice: the cleaned
    // order id if the receipt has one, otherwise the transaction id.
    return key.empty() ? order.transactionId : key;
}

bool InAppManager::IsGranted(const std::string& orderKey) {
    // Read from the settings each time, so a grant recorded earlier in this run is found as well.
    const std::vector<std::string> granted = LoadGrantedOrders();
    return std::find(granted.begin(), granted.end(), orderKey) != granted.end();
}

bool InAppManager::RecordGranted(const std::string& orderKey) {
    std::vector<std::string> granted = LoadGrantedOrders();
    // Recording is repeatable: "A1" added to a list holding "A1" leaves one entry, while "B2"
    // gives two.
    if (std::find(granted.begin(), granted.end(), orderKey) == granted.end()) granted.push_back(orderKey);
    engine::StoredSettings& settings = engine::StoredSettings::Global();
    settings.SetString(kGrantedOrdersKey, GameDefine::Define::AES_Encrypt(nlohmann::json(granted).dump()));
    // After a failed save the id remains in the settings in memory, which is why ConfirmIfGranted
    // saves again before it trusts a record.
    if (settings.Save()) return true;
    engine::LogError("purchase: the granted order could not be synced to disk; it is not confirmed");
    return false;
}

bool InAppManager::ConfirmIfGranted(const services::Order& order) {
    if (!IsGranted(OrderKey(order))) return false;
    // The record may be one whose save failed earlier this run: only one on disk confirms.
    if (!engine::StoredSettings::Global().Save()) {
        engine::LogError("purchase: an order granted before is not on disk yet; it is not confirmed");
        // True although nothing was confirmed: the caller must not queue, verify or grant this
        // order again.
        return true;
    }
    engine::LogInfo("purchase: an order granted before is confirmed again without a grant");
    Store().ConfirmPendingPurchase(order);
    return true;
}
