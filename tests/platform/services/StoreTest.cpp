/*
 * Exercises the local store from connecting through buying and confirming to the order file that
 * carries unconfirmed orders over a restart. Heard records what the store reports, and the fixture
 * gives each test its own folder and a started store. Answers are delivered by Update, so the
 * tests call it after a request before looking at Heard. The later tests damage the order file or
 * have another holder lock the folder, to check that existing data is neither lost nor
 * overwritten.
 */
#include "platform/services/Store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Settings.h"

namespace services {
namespace {

using Json = nlohmann::json;

// What a store told the game, in order.
struct Heard {
    int connected = 0;
    std::vector<std::string> connectFailures;
    // Replaced by each fetch, while the lists around it grow with every event.
    std::vector<Product> products;
    // One entry per answer, so an answer without orders can be told from no answer.
    std::vector<std::vector<Order>> fetchedPurchases;
    std::vector<Order> pending;
    std::vector<FailedOrder> failed;
    std::vector<Order> confirmed;

    // The callbacks hold a raw pointer to this Heard, which must stay in place while the store is
    // still being updated.
    StoreEvents Events() {
        StoreEvents e;
        e.onConnected = [this] { ++connected; };
        e.onConnectFailed = [this](const std::string& r) { connectFailures.push_back(r); };
        e.onProductsFetched = [this](const std::vector<Product>& p) { products = p; };
        e.onPurchasesFetched = [this](const std::vector<Order>& o) { fetchedPurchases.push_back(o); };
        e.onPurchasePending = [this](const Order& o) { pending.push_back(o); };
        e.onPurchaseFailed = [this](const FailedOrder& f) { failed.push_back(f); };
        e.onPurchaseConfirmed = [this](const Order& o) { confirmed.push_back(o); };
        return e;
    }
};

const std::vector<Product> kCatalog = {
    {"gem.pack.1", ProductType::Consumable, "KRW", "₩1,200", "1200"},
    {"gem.pack.2", ProductType::Consumable, "KRW", "₩3,300", "3300"},
    {"package.1", ProductType::Consumable, "KRW", "₩5,500", "5500"},
};

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs and other tests away from this order file.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tz_store_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left; a missing folder is no error. The folder is
        // not created here, so a store may start without one.
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A store on the test folder, connected and with its products fetched, as the purchase manager leaves it.
    std::unique_ptr<LocalStore> Started(Heard& heard, LocalStoreOptions options = {}) {
        // Folder, catalog and fallback product are overwritten here, so a caller's values for them
        // are ignored; its other options are kept.
        options.folder = folder_;
        options.catalog = kCatalog;
        // Without a fallback, a product outside kCatalog is unavailable, which the "not sold" case
        // relies on.
        options.fallbackProduct.reset();
        auto store = std::make_unique<LocalStore>(options);
        store->Subscribe(heard.Events());
        store->Connect();
        // The connection has to be reported before products are fetched, hence one Update for each
        // step.
        store->Update(0.0);
        std::vector<ProductDefinition> defs;
        for (const Product& p : kCatalog) defs.push_back({p.id, ProductType::Consumable});
        store->FetchProducts(defs);
        store->Update(0.0);
        return store;
    }

    std::filesystem::path folder_;
};

// Digs the order id out of a receipt the way the purchase manager does.
std::string OrderIdFromReceipt(const std::string& receipt) {
    // The receipt is JSON whose Payload is a string of JSON, whose json member is again a string
    // of JSON. A missing Payload or malformed text throws and fails the test, while a missing json
    // or orderId gives an empty string.
    const Json outer = Json::parse(receipt);
    const Json payload = Json::parse(outer.at("Payload").get<std::string>());
    if (!payload.contains("json")) return "";
    const Json details = Json::parse(payload.at("json").get<std::string>());
    return details.contains("orderId") ? details.at("orderId").get<std::string>() : "";
}

TEST_F(StoreTest, UnconfirmedOrdersComeBackAfterARestartAndConfirmedOnesDoNot) {
    // Copies that outlive the first store, so its unconfirmed order can be compared after the
    // restart. Leaving the block below destroys that store and plays the restart.
    std::string keptTransaction, keptReceipt, keptOrderId;
    {
        Heard heard;
        auto store = Started(heard);
        store->Purchase("gem.pack.1");
        store->Purchase("gem.pack.2");  // a second tap while the first dialog is up
        EXPECT_TRUE(heard.pending.empty()) << "a purchase is answered later, not inside the call";
        store->Update(0.0);
        // Of the two taps only the first becomes an order; the second fails because a purchase is
        // already under way.
        ASSERT_EQ(heard.pending.size(), 1u);
        ASSERT_EQ(heard.failed.size(), 1u);
        EXPECT_EQ(heard.failed[0].reason, PurchaseFailureReason::ExistingPurchasePending);
        // With the first dialog answered, the same product can be bought, although the first order
        // is still unconfirmed.
        store->Purchase("gem.pack.2");
        store->Update(0.0);
        ASSERT_EQ(heard.pending.size(), 2u);
        EXPECT_NE(heard.pending[0].orderId, heard.pending[1].orderId);

        // The game granted and confirmed the second one; the first was never confirmed (crash, failed check).
        store->ConfirmPendingPurchase(heard.pending[1]);
        store->Update(0.0);
        ASSERT_EQ(heard.confirmed.size(), 1u);
        EXPECT_EQ(heard.confirmed[0].transactionId, heard.pending[1].transactionId);
        keptTransaction = heard.pending[0].transactionId;
        keptReceipt = heard.pending[0].receipt;
        keptOrderId = heard.pending[0].orderId;
    }

    Heard second;
    // A new store on the same folder, so anything it knows of earlier orders comes from disk.
    auto store = Started(second);
    store->FetchPurchases();
    store->Update(0.0);
    ASSERT_EQ(second.fetchedPurchases.size(), 1u);
    // Refers into the recorded answers. Another FetchPurchases on this store could move them, so
    // none is made before the last use below.
    const std::vector<Order>& orders = second.fetchedPurchases[0];
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].transactionId, keptTransaction);
    EXPECT_EQ(orders[0].orderId, keptOrderId);
    // The receipt must come back character for character, not just with the same meaning.
    EXPECT_EQ(orders[0].receipt, keptReceipt);
    ASSERT_EQ(orders[0].cart.size(), 1u);
    EXPECT_EQ(orders[0].cart[0].productId, "gem.pack.1");
    ASSERT_EQ(orders[0].purchasedProducts.size(), 1u);
    EXPECT_EQ(orders[0].purchasedProducts[0].productId, "gem.pack.1");

    // A new order of this run must not reuse an id of the last one.
    store->Purchase("gem.pack.1");
    store->Update(0.0);
    ASSERT_EQ(second.pending.size(), 1u);
    EXPECT_NE(second.pending[0].orderId, keptOrderId);

    // Restored and confirmed now: gone for good.
    store->ConfirmPendingPurchase(orders[0]);
    store->ConfirmPendingPurchase(second.pending[0]);
    // The old store is gone before the next one opens the same folder.
    store.reset();
    Heard third;
    store = Started(third);
    store->FetchPurchases();
    store->Update(0.0);
    ASSERT_EQ(third.fetchedPurchases.size(), 1u);
    EXPECT_TRUE(third.fetchedPurchases[0].empty());
}

TEST_F(StoreTest, ReceiptCarriesTheOrderIdThreeJsonLevelsDeep) {
    // An indent of -1 writes JSON on one line; 2 spreads it over several, which puts line breaks
    // into the receipt.
    for (int indent : {-1, 2}) {
        SCOPED_TRACE(indent);
        Heard heard;
        LocalStoreOptions options;
        options.receiptIndent = indent;
        auto store = Started(heard, options);
        store->Purchase("package.1");
        store->Update(0.0);
        ASSERT_EQ(heard.pending.size(), 1u);
        const Order& order = heard.pending[0];

        EXPECT_EQ(OrderIdFromReceipt(order.receipt), order.orderId);
        EXPECT_NE(order.orderId.find('.'), std::string::npos) << "order ids hold dots the game must strip";
        EXPECT_EQ(order.receipt.find('\n') != std::string::npos, indent >= 0);
        // What the game sends is the receipt on one line; it must still be the same document.
        std::string oneLine = order.receipt;
        // Line breaks inside JSON strings are written as escapes, so this removes only layout. The
        // indenting blanks that remain mean nothing to a parser.
        std::erase(oneLine, '\n');
        EXPECT_EQ(Json::parse(oneLine), Json::parse(order.receipt));

        const Json details = Json::parse(
            Json::parse(Json::parse(order.receipt)["Payload"].get<std::string>())["json"].get<std::string>());
        EXPECT_EQ(details["productId"], "package.1");
        // Clears the order, so the second round starts on the same folder without one left over.
        store->ConfirmPendingPurchase(order);
        store->Update(0.0);
    }
}

TEST_F(StoreTest, FailedPurchasesCarryTheirReasonAndFailOnlyOnce) {
    struct Case {
        const char* name;
        // Runs on a started store just before the purchase under test, to set up its failure.
        std::function<void(LocalStore&)> arrange;
        std::string product;
        PurchaseFailureReason reason;
        std::string message;  // empty: not checked
    };
    const std::vector<Case> cases = {
        {"user cancels", [](LocalStore& s) { s.CancelNextPurchase(); }, "gem.pack.1",
         PurchaseFailureReason::UserCancelled, ""},
        {"payment declined",
         [](LocalStore& s) { s.FailNextPurchase(PurchaseFailureReason::PaymentDeclined, "Card declined"); },
         "gem.pack.2", PurchaseFailureReason::PaymentDeclined, "Card declined"},
        {"not sold", [](LocalStore&) {}, "gem.pack.99", PurchaseFailureReason::ProductUnavailable, ""},
        {"unconfirmed order of the same product",
         [](LocalStore& s) {
             // The first order of gem.pack.1 is paid but left unconfirmed, so the case's own
             // purchase of the same product is the one refused.
             s.Options().refuseWhileUnconfirmed = true;
             s.Purchase("gem.pack.1");
             s.Update(0.0);
         },
         "gem.pack.1", PurchaseFailureReason::DuplicateTransaction, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without the orders the previous one left on disk.
        std::filesystem::remove_all(folder_);
        Heard heard;
        auto store = Started(heard);
        c.arrange(*store);
        // 1 in the last case, whose setup bought something, and 0 in the others.
        const size_t pendingBefore = heard.pending.size();
        store->Purchase(c.product);
        store->Update(0.0);
        // Exactly one failure also shows that the setup itself caused none.
        ASSERT_EQ(heard.failed.size(), 1u);
        EXPECT_EQ(heard.failed[0].reason, c.reason);
        ASSERT_EQ(heard.failed[0].cart.size(), 1u);
        EXPECT_EQ(heard.failed[0].cart[0].productId, c.product);
        if (!c.message.empty()) {
            EXPECT_EQ(heard.failed[0].message, c.message);
        }
        EXPECT_EQ(heard.pending.size(), pendingBefore) << "a failed purchase leaves no order";

        // The failure was for one purchase only.
        store->Options().refuseWhileUnconfirmed = false;
        store->Purchase("gem.pack.2");
        store->Update(0.0);
        // The next purchase goes through without undoing anything: 0 becomes 1, or 1 becomes 2 in
        // the last case.
        EXPECT_EQ(heard.pending.size(), pendingBefore + 1);
    }

    Heard heard;
    // Built without Started, as this store must never have been connected. The refusal still waits
    // for Update.
    LocalStore offline;
    offline.Subscribe(heard.Events());
    offline.Purchase("gem.pack.1");
    offline.Update(0.0);
    ASSERT_EQ(heard.failed.size(), 1u);
    EXPECT_EQ(heard.failed[0].reason, PurchaseFailureReason::StoreNotConnected);
}

TEST_F(StoreTest, ConnectionAndProductsArriveLaterAsConfigured) {
    Heard heard;
    LocalStoreOptions options;
    options.connectSeconds = 0.5;
    options.catalog = kCatalog;
    options.fallbackProduct.reset();
    LocalStore store(options);
    store.Subscribe(heard.Events());
    store.Connect();
    EXPECT_EQ(store.State(), StoreState::Connecting);
    // 0.4 of 0.5 seconds is too early; the 0.1 below completes the connection.
    store.Update(0.4);
    EXPECT_EQ(heard.connected, 0);
    store.Update(0.1);
    EXPECT_EQ(heard.connected, 1);
    EXPECT_EQ(store.State(), StoreState::Connected);

    // Products come back in the order asked for, not that of the catalog: package.1 is last in
    // kCatalog but first here. The unknown id is left out without failing the others.
    store.FetchProducts({{"package.1"}, {"not.sold"}, {"gem.pack.1"}});
    store.Update(0.0);
    ASSERT_EQ(heard.products.size(), 2u);
    EXPECT_EQ(heard.products[0].id, "package.1");
    EXPECT_EQ(heard.products[1].id, "gem.pack.1");
    EXPECT_EQ(heard.products[0].isoCurrencyCode, "KRW");
    EXPECT_DOUBLE_EQ(heard.products[0].LocalizedPriceValue(), 5500.0);
    EXPECT_EQ(store.FindProduct("not.sold"), nullptr);
    ASSERT_NE(store.FindProduct("gem.pack.1"), nullptr);

    Heard refused;
    LocalStoreOptions failing;
    failing.connectFailure = "Billing unavailable";
    LocalStore down(failing);
    down.Subscribe(refused.Events());
    down.Connect();
    // A failed connection is also reported by Update, and the success callback stays silent.
    down.Update(0.0);
    EXPECT_EQ(down.State(), StoreState::ConnectFailed);
    EXPECT_EQ(refused.connectFailures, std::vector<std::string>{"Billing unavailable"});
    EXPECT_EQ(refused.connected, 0);
}

// A truncated file, and one nested far deeper than any order file (a recursive walk of it would
// overflow the stack).
TEST_F(StoreTest, DamagedOrderFileIsKeptAsideNotOverwritten) {
    // The brackets balance, so this text is well formed and only its depth of 50,000 makes it
    // unusable. The other sample below is cut off in the middle of an order.
    const std::string deep = "{\"version\":1,\"nextOrder\":1,\"orders\":[" + std::string(50'000, '[') +
                             std::string(50'000, ']') + "]}";
    for (const std::string& garbage : {std::string("{\"version\":1,\"orders\":[{\"transactionId\":"), deep}) {
        // Shortened, because the deep sample is over 100,000 characters long.
        SCOPED_TRACE(garbage.substr(0, 40));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the store opens the file.
        std::ofstream(folder_ / "store_orders.json") << garbage;

        Heard heard;
        auto store = Started(heard);
        store->FetchPurchases();
        store->Update(0.0);
        // A damaged file still gets an answer, one with no orders, so the game is not left
        // waiting.
        ASSERT_EQ(heard.fetchedPurchases.size(), 1u);
        EXPECT_TRUE(heard.fetchedPurchases[0].empty());

        std::ifstream aside(folder_ / "store_orders.json.damaged");
        std::stringstream kept;
        kept << aside.rdbuf();
        // The file set aside must match the damaged one byte for byte.
        EXPECT_EQ(kept.str(), garbage);

        // Later orders go to a fresh, readable file.
        store->Purchase("gem.pack.1");
        store->Update(0.0);
        std::ifstream fresh(folder_ / "store_orders.json");
        // Parsing with exceptions off marks bad text as discarded, so the check below can report
        // it.
        const Json doc = Json::parse(fresh, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_EQ(doc["orders"].size(), 1u);
        // The temporary file used for writing must not stay behind.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "store_orders.json.tmp"));
    }
}

// The order file lives in the settings folder and is written only by the copy of the game holding its
// lock, through a temporary file of its own; a copy without the lock keeps its orders in memory and
// leaves the folder as it found it, a damaged order file included.
TEST_F(StoreTest, OnlyTheCopyHoldingTheSettingsFolderWritesTheOrderFile) {
    const std::string damaged = "{\"version\":1,\"orders\":[";
    struct Case {
        bool otherCopyHoldsFolder;
        bool damagedFile;
        // Sorted by name, as it is compared with a sorted list. With the lock held elsewhere a
        // damaged file keeps its own name and no ".damaged" copy appears.
        std::vector<std::string> files;  // what the folder holds afterwards
    };
    const std::vector<Case> cases = {
        {false, false, {"store_orders.json"}},
        {false, true, {"store_orders.json", "store_orders.json.damaged"}},
        {true, false, {}},
        {true, true, {"store_orders.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.otherCopyHoldsFolder << c.damagedFile);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (c.damagedFile) std::ofstream(folder_ / "store_orders.json") << damaged;
        // A flock lock belongs to the open descriptor, not to the process, so this second opening
        // of the folder can play the other copy of the game from inside the same test.
        const int other = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        if (c.otherCopyHoldsFolder) {
            // Without waiting, so a lock that is already taken fails the test instead of blocking
            // it.
            ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        }
        {
            // Created after the other lock is taken, so in those cases the folder is already held.
            // It is declared before the store, which gets a pointer to it, and so outlives it.
            engine::StoredSettings settings(folder_);
            LocalStoreOptions options;
            options.folderOwner = &settings;
            Heard heard;
            auto store = Started(heard, options);
            store->Purchase("gem.pack.1");
            store->Update(0.0);
            ASSERT_EQ(heard.pending.size(), 1u) << "the order is paid all the same";
            // Confirming the first order and leaving the second open means that a written file
            // must hold gem.pack.2 alone.
            store->ConfirmPendingPurchase(heard.pending[0]);
            store->Purchase("gem.pack.2");
            store->Update(0.0);
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder_))
                names.push_back(entry.path().filename().string());
            // A directory is listed in no fixed order. Comparing the whole list also catches stray
            // temporary files.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, c.files);
            std::ifstream in(folder_ / "store_orders.json");
            // A file that doesn't exist reads as empty text, which is what the check expects when
            // the folder is locked elsewhere and held no order file.
            const std::string text(std::istreambuf_iterator<char>(in), {});
            if (c.otherCopyHoldsFolder) {
                EXPECT_EQ(text, c.damagedFile ? damaged : "");
            } else {
                const Json doc = Json::parse(text, nullptr, false);
                ASSERT_TRUE(doc.is_object());
                ASSERT_EQ(doc["orders"].size(), 1u);
                EXPECT_EQ(doc["orders"][0]["productId"], "gem.pack.2");
            }
        }
        ::close(other);
    }
}

}  // namespace
}  // namespace services
