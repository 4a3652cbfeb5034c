// No kill or failed write loses a paid order or grants it twice: a child process buys gem packs through
// the store stand-in, verified by the local HTTPS back end, and is killed at one moment after another
// (every frame, the back end's answer, every step of every settings and order-file write), or has its
// settings writes fail for a moment from the back end's answer to the store's confirmation; then a
// second child starts on what the first left on disk and finishes. Every order the store took payment
// for must end up granted exactly once, on the back end's side as on the game's, and be confirmed only
// once its grant is on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ShopFixture.h"
#include "core/define/GameDefine.h"
#include "core/define/RulesFixture.h"
#include "core/save/OnlineLink.h"
#include "core/tables/TableLoad.h"
#include "online/OnlineStartup.h"
#include "online/ServerRequestClient.h"
#include "online/WWWManager.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/services/Store.h"
#include "shop/PurchaseManager.h"
#include "support/ChildRun.h"
#include "support/LocalBackend.h"

namespace tz::test {
namespace {

constexpr int kGemPack = 220;
constexpr int kWanted = 2;
constexpr int kKilled = 137;
const std::string kBundle = "com.example.tzorvanimelka.gems220";
constexpr int kConfirmedEarly = 4;
// Set for a child run: its folder, the event it dies at, the event from which its settings writes fail
// until the next frame, the back end, and the prefix of its store's order ids.
constexpr const char* kChildFolderVar = "TZ_PURCHASE_CHILD_FOLDER";
constexpr const char* kChildKillAtVar = "TZ_PURCHASE_CHILD_KILL_AT";
constexpr const char* kChildFailAnswerVar = "TZ_PURCHASE_CHILD_FAIL_ANSWER";
constexpr const char* kChildFailAfterVar = "TZ_PURCHASE_CHILD_FAIL_AFTER";
constexpr const char* kChildBackendVar = "TZ_PURCHASE_CHILD_BACKEND";
constexpr const char* kChildCaVar = "TZ_PURCHASE_CHILD_CA";
constexpr const char* kChildPrefixVar = "TZ_PURCHASE_CHILD_PREFIX";

std::atomic<int> g_killAt{0};  // the event at which the child dies; 0 never
std::atomic<int> g_events{0};

void CountEvent() {
    if (++g_events == g_killAt) _exit(kKilled);
}
std::vector<std::string> GrantedOnDisk(const std::filesystem::path& settingsFolder);

// The store's confirmations, checked as the store writes them down (on the main thread, while the
// settings' own writes run on their writer thread): each order's grant must already be on disk.
struct ConfirmWatch {
    const services::LocalStore* store = nullptr;
    std::filesystem::path settingsFolder;
    std::map<std::string, std::string> keys;  // transaction id -> order key, of every order seen
    size_t checked = 0;
    std::thread::id mainThread = std::this_thread::get_id();

    void Remember() {
        for (const services::Order& order : store->UnconfirmedOrders())
            keys[order.transactionId] = InAppManager::ReadOrderId(order.receipt);
    }
    void Check() {
        if (!store || std::this_thread::get_id() != mainThread) return;
        for (; checked < store->ConfirmedTransactions().size(); ++checked) {
            const std::vector<std::string> granted = GrantedOnDisk(settingsFolder);
            const std::string& key = keys[store->ConfirmedTransactions()[checked]];
            if (std::find(granted.begin(), granted.end(), key) == granted.end()) _exit(kConfirmedEarly);
        }
    }
};
ConfirmWatch g_watch;

void OnSettingsWrite(engine::StoredSettings::WriteStep) {
    g_watch.Check();
    CountEvent();
}

// The order keys the settings file on disk records as granted, read as the next start would.
std::vector<std::string> GrantedOnDisk(const std::filesystem::path& settingsFolder) {
    std::ifstream in(settingsFolder / engine::StoredSettings::kFileName);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> keys;
    if (!doc.is_object() || !doc.contains(InAppManager::kGrantedOrdersKey)) return keys;
    const nlohmann::json list = nlohmann::json::parse(
        GameDefine::Define::AES_Decrypt(doc[InAppManager::kGrantedOrdersKey].get<std::string>()), nullptr,
        false);
    if (list.is_array())
        for (const auto& key : list) keys.push_back(key.get<std::string>());
    return keys;
}

// The game's own online layer, with the back end's answers counted as a moment to die at. Frames while
// a verification is on the wire are not counted: how many there are depends on the machine.
class CountingLink final : public PurchaseCheckLink {
  public:
    CountingLink(OnlineLink& inner, std::function<void()> answered)
        : inner_(inner), answered_(std::move(answered)) {}
    int inFlight = 0;
    void RequestPurchase(const std::string& ident, const std::string& receipt, const std::string& price,
                         const std::string& productId, ServerResponseHandler h) override {
        ++inFlight;
        inner_.RequestPurchase(ident, receipt, price, productId,
                               [this, h = std::move(h)](bool ok, int code, const std::string& reply) {
                                   --inFlight;
                                   CountEvent();
                                   answered_();
                                   h(ok, code, reply);
                               });
    }
    bool IsBusy() const override { return inner_.IsBusy(); }

  private:
    OnlineLink& inner_;
    std::function<void()> answered_;
};

// A settings file that cannot be replaced for a while (a link in its place), as a full disk or a
// failing write would leave it: the old file stays as it was.
class FailingWrites {
  public:
    explicit FailingWrites(std::filesystem::path file)
        : file_(std::move(file)), kept_(file_.string() + ".kept") {}
    void Start() {
        if (active_) return;
        engine::StoredSettings::Global().WaitUntilWritten();
        existed_ = std::filesystem::exists(file_);
        if (existed_) std::filesystem::rename(file_, kept_);
        std::filesystem::create_symlink(kept_, file_);
        active_ = true;
    }
    void End() {
        if (!active_) return;
        // No write got past the link.
        if (existed_)
            std::filesystem::rename(kept_, file_);
        else
            std::filesystem::remove(file_);
        active_ = false;
    }

  private:
    std::filesystem::path file_, kept_;
    bool active_ = false;
    bool existed_ = false;
};

class PurchaseKillTest : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ASSERT_TRUE(engine::Config::Global().LoadFile(TZ_TEST_SOURCE_DIR "/config/game.json"));
        World().GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        TableInstance<PurchaseTable>::Reset();
    }
    void TearDown() override {
        OnlineLink::Install(nullptr);
        ServerRequestClient::ResetInstance();
        TableInstance<PurchaseTable>::Reset();
        RulesFixture::TearDown();
    }

    struct Run {
        int killAt = 0;
        // Settings writes fail from the given frame after the back end's given answer (0: at the answer,
        // before the grant) until the next frame; answer 0 never.
        int failAnswer = 0;
        int failAfter = 0;
    };
    // One run of the game in a child: buys gem packs until it holds kWanted packs' gems, restoring the
    // store's unfinished orders first. The child's exit status: 0 done, kKilled, kConfirmedEarly when
    // the store heard a confirmation before the order's grant was on disk, else stuck.
    int RunChild(const std::filesystem::path& folder, Run run) {
        return RunCurrentTestInChild({std::string(kChildFolderVar) + "=" + folder.string(),
                                      std::string(kChildKillAtVar) + "=" + std::to_string(run.killAt),
                                      std::string(kChildFailAnswerVar) + "=" + std::to_string(run.failAnswer),
                                      std::string(kChildFailAfterVar) + "=" + std::to_string(run.failAfter),
                                      std::string(kChildBackendVar) + "=" + backend_->BaseUrl() + "/api/",
                                      std::string(kChildCaVar) + "=" + backend_->CaFile(),
                                      std::string(kChildPrefixVar) + "=" + folder.filename().string() + "-"},
                                     folder.parent_path() / "tmp");
    }

    static int Env(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::atoi(value) : 0;
    }

    int PlayUntilDone(const std::filesystem::path& folder) {
        g_killAt = Env(kChildKillAtVar);
        g_events = 0;
        const int failAnswer = Env(kChildFailAnswerVar);
        const int failAfter = Env(kChildFailAfterVar);
        int answers = 0, framesAfter = 0;
        const std::filesystem::path settingsFolder = folder / "settings";
        engine::StoredSettings::SetWriteHookForTest(&OnSettingsWrite);
        engine::StoredSettings::Global().Open(settingsFolder);
        SaveDataManager::ResetInstance();
        PlayerCounters::ResetStatics();
        SaveDataManager::GetInstance().LoadField("A1");
        services::LocalStoreOptions options;
        options.folder = settingsFolder;
        options.folderOwner = &engine::StoredSettings::Global();
        options.orderIdPrefix = std::getenv(kChildPrefixVar);
        services::Get().SetStore(std::make_unique<services::LocalStore>(options));
        g_watch.store = &dynamic_cast<services::LocalStore&>(services::Get().Store());
        g_watch.settingsFolder = settingsFolder;
        auto& config = engine::Config::Global();
        config.Set("baseAddress", std::getenv(kChildBackendVar));
        config.Set("caFile", std::getenv(kChildCaVar));
        config.Set("network", "");
        engine::SetNetworkReachability(engine::Reachability::LocalArea);
        ServerRequestClient::ResetInstance();
        InstallOnline();
        FailingWrites failing(settingsFolder / engine::StoredSettings::kFileName);
        CountingLink link(OnlineLink::Get(), [&] {
            framesAfter = 0;
            if (++answers == failAnswer && failAfter == 0) failing.Start();
        });
        OnlineLink::Install(&link);

        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
        auto* manager = world.CreateNode("PurchaseManager")->AddComponent<InAppManager>();
        world.Step(Harness::kDt);
        manager->Initialize();
        // What the lobby does with a gem pack: add, save, have the order confirmed.
        PurchaseHandler grant = [manager](int, const std::string&, int) {
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(kGemPack));
            SaveDataManager::GetInstance().SaveField("A1");
            manager->CompleteAllPurchaseProcessing();
            return true;
        };
        for (int frame = 0; frame < 20000; ++frame) {
            if (link.inFlight == 0) {
                // The writes fail from the moment given until the next frame.
                CountEvent();
                if (answers == failAnswer && ++framesAfter == failAfter)
                    failing.Start();
                else
                    failing.End();
            }
            const bool busy = manager->isPurchasing || manager->isVerifying ||
                              (manager->currentProduct.has_value() && manager->pendingOrder.has_value());
            if (frame > 5 && !busy) {
                if (!manager->pendingOrders.empty()) {
                    manager->successPurchaseEvent = grant;
                    manager->InvalidatePendingProcessing();
                } else if (PlayerCounters::GetGems() < kGemPack * kWanted) {
                    manager->BuyProductID(kBundle, grant);
                } else {
                    failing.End();
                    return 0;
                }
            }
            g_watch.Remember();
            world.Step(Harness::kDt);
            if (link.inFlight > 0)
                if (WWWManager* www = WWWManager::Instance())
                    www->Client().Wait(std::chrono::milliseconds(2));
        }
        return 2;
    }

    struct Outcome {
        int gems = 0;
        int paidOrders = 0;
        size_t unconfirmed = 0;
    };
    Outcome Read(const std::filesystem::path& folder) {
        Outcome o;
        engine::StoredSettings::Global().Open(folder / "settings");
        SaveDataManager::ResetInstance();
        o.gems = SaveDataManager::GetInstance().LoadInt("A1");
        std::ifstream in(folder / "settings" / "store_orders.json");
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object()) {
            o.paidOrders = doc.value("nextOrder", 1) - 1;
            o.unconfirmed = doc.contains("orders") ? doc["orders"].size() : 0;
        }
        engine::StoredSettings::Global().Open(RulesSettingsFolder());
        return o;
    }

    // A first run as given, then a fresh start that finishes; every paid order granted exactly once.
    // The first run's status.
    int RunAndRestart(const std::filesystem::path& folder, Run run) {
        const int grantsBefore = backend_->PurchaseGrants();
        const int first = RunChild(folder, run);
        EXPECT_TRUE(first == kKilled || first == 0) << "status " << first;
        EXPECT_EQ(RunChild(folder, {}), 0) << "the restarted game finishes";
        const Outcome o = Read(folder);
        EXPECT_EQ(o.gems, kGemPack * o.paidOrders) << "each paid order granted exactly once";
        EXPECT_GE(o.paidOrders, kWanted);
        EXPECT_EQ(o.unconfirmed, 0u) << "every order confirmed in the end";
        EXPECT_EQ(backend_->PurchaseGrants() - grantsBefore, o.paidOrders) << "granted once by the back end";
        return first;
    }

    std::unique_ptr<testsupport::LocalBackend> backend_;
};

TEST_F(PurchaseKillTest, EveryPaidOrderIsGrantedExactlyOnceWhereverTheGameDiesOrAWriteFails) {
    if (const char* folder = std::getenv(kChildFolderVar)) _exit(PlayUntilDone(folder));
    backend_ = std::make_unique<testsupport::LocalBackend>(engine::Config::Global());
    ASSERT_TRUE(backend_->Start());
    const std::filesystem::path root = RulesSettingsFolder() / "kill";
    // A run that is neither killed nor failed.
    std::filesystem::remove_all(root);
    ASSERT_EQ(RunChild(root / "whole", {}), 0);
    const Outcome whole = Read(root / "whole");
    ASSERT_EQ(whole.gems, kGemPack * kWanted);
    ASSERT_EQ(whole.paidOrders, kWanted);
    ASSERT_EQ(whole.unconfirmed, 0u);
    ASSERT_EQ(backend_->PurchaseGrants(), kWanted);

    // Settings writes failing at each purchase's answer and in the frames up to its confirmation.
    for (int answer = 1; answer <= kWanted; ++answer)
        for (int after = 0; after <= 3; ++after) {
            SCOPED_TRACE(testing::Message() << "writes fail " << after << " frames after answer " << answer);
            const std::string name = "fail" + std::to_string(answer) + "-" + std::to_string(after);
            EXPECT_EQ(RunAndRestart(root / name, {0, answer, after}), 0);
        }
    // Then a kill at each moment in turn, until a run ends before its moment comes.
    int killedRuns = 0;
    for (int killAt = 1; killAt < 2000; ++killAt) {
        SCOPED_TRACE(killAt);
        if (RunAndRestart(root / ("kill" + std::to_string(killAt)), {killAt}) == 0) break;
        ++killedRuns;
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(killedRuns, 2 * kWanted * 3) << "the moments cover every write of both purchases";
}

}  // namespace
}  // namespace tz::test
