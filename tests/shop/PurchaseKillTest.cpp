// No kill loses a paid order or grants it twice: a child process buys gem packs through the store
// stand-in and is killed at one moment after another (every frame, every step of every settings write),
// then a second child starts on what the first left on disk and finishes. Every order the store took
// payment for must end up granted exactly once and confirmed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "core/define/RulesFixture.h"
#include "core/save/OnlineLink.h"
#include "core/tables/TableLoad.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/services/Store.h"
#include "shop/PurchaseManager.h"

namespace tz::test {
namespace {

constexpr int kGemPack = 220;
constexpr int kWanted = 2;
constexpr int kKilled = 137;
const std::string kBundle = "com.example.tzorvanimelka.gems220";

int g_killAt = 0;  // the event at which the child dies; 0 never
int g_events = 0;

void CountEvent() {
    if (++g_events == g_killAt) _exit(kKilled);
}
void OnSettingsWrite(engine::StoredSettings::WriteStep) {
    CountEvent();
}

// A back end that verifies every receipt, the frame after it was sent. Verifying the same order again
// succeeds too: a re-delivered order whose grant never reached the disk must be granted then.
class VerifyingLink final : public PurchaseCheckLink {
  public:
    std::vector<ServerResponseHandler> waiting;
    void Deliver() {
        auto due = std::move(waiting);
        waiting.clear();
        for (auto& h : due) h(true, 1, R"({"result":1,"isSuccess":true})");
    }
    void RequestPurchase(const std::string&, const std::string&, const std::string&, const std::string&,
                         ServerResponseHandler h) override {
        waiting.push_back(std::move(h));
    }
    bool IsBusy() const override { return !waiting.empty(); }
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
        TableInstance<PurchaseTable>::Reset();
        RulesFixture::TearDown();
    }

    // One run of the game in a child: buys gem packs until it holds kWanted packs' gems, restoring the
    // store's unfinished orders first. The child's exit status: 0 done, kKilled, else stuck.
    int RunChild(const std::filesystem::path& folder, int killAt) {
        const pid_t pid = fork();
        if (pid == 0) _exit(PlayUntilDone(folder, killAt));
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int PlayUntilDone(const std::filesystem::path& folder, int killAt) {
        g_killAt = killAt;
        g_events = 0;
        engine::StoredSettings::SetWriteHookForTest(&OnSettingsWrite);
        engine::StoredSettings::Global().Open(folder / "settings");
        SaveDataManager::ResetInstance();
        PlayerCounters::ResetStatics();
        SaveDataManager::GetInstance().LoadField("A1");
        services::LocalStoreOptions options;
        options.folder = folder / "store";
        services::Get().SetStore(std::make_unique<services::LocalStore>(options));
        VerifyingLink link;
        OnlineLink::Install(&link);
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input, [&world, &link] {
            services::Get().Update(world.GetTime().unscaledDeltaTime);
            link.Deliver();
        });
        auto* manager = world.CreateNode("PurchaseManager")->AddComponent<InAppManager>();
        world.Step(Harness::kDt);
        manager->Initialize();
        // What the lobby does with a gem pack: add, save, have the order confirmed.
        PurchaseHandler grant = [manager](int, const std::string&, int) {
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(kGemPack));
            SaveDataManager::GetInstance().SaveField("A1");
            manager->CompleteAllPurchaseProcessing();
        };
        for (int frame = 0; frame < 3000; ++frame) {
            CountEvent();
            const bool busy = manager->isPurchasing || manager->isVerifying ||
                              (manager->currentProduct.has_value() && manager->pendingOrder.has_value());
            if (frame > 5 && !busy) {
                if (!manager->pendingOrders.empty()) {
                    manager->successPurchaseEvent = grant;
                    manager->InvalidatePendingProcessing();
                } else if (PlayerCounters::GetGems() < kGemPack * kWanted) {
                    manager->BuyProductID(kBundle, grant);
                } else {
                    return 0;
                }
            }
            world.Step(Harness::kDt);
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
        std::ifstream in(folder / "store" / "store_orders.json");
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object()) {
            o.paidOrders = doc.value("nextOrder", 1) - 1;
            o.unconfirmed = doc.contains("orders") ? doc["orders"].size() : 0;
        }
        engine::StoredSettings::Global().Open(RulesSettingsFolder());
        return o;
    }
};

TEST_F(PurchaseKillTest, EveryPaidOrderIsGrantedExactlyOnceWhereverTheGameDies) {
    const std::filesystem::path root = RulesSettingsFolder() / "kill";
    // A run that is never killed tells how many moments there are to kill it at.
    std::filesystem::remove_all(root);
    ASSERT_EQ(RunChild(root / "whole", 0), 0);
    const Outcome whole = Read(root / "whole");
    ASSERT_EQ(whole.gems, kGemPack * kWanted);
    ASSERT_EQ(whole.paidOrders, kWanted);
    ASSERT_EQ(whole.unconfirmed, 0u);
    // Then a kill at each moment in turn, until a run ends before its moment comes.
    int killedRuns = 0;
    for (int killAt = 1; killAt < 1000; ++killAt) {
        SCOPED_TRACE(killAt);
        const std::filesystem::path folder = root / std::to_string(killAt);
        const int first = RunChild(folder, killAt);
        ASSERT_TRUE(first == kKilled || first == 0) << "status " << first;
        ASSERT_EQ(RunChild(folder, 0), 0) << "the restarted game finishes";
        const Outcome o = Read(folder);
        EXPECT_EQ(o.gems, kGemPack * o.paidOrders) << "each paid order granted exactly once";
        EXPECT_GE(o.paidOrders, kWanted);
        EXPECT_EQ(o.unconfirmed, 0u) << "every order confirmed in the end";
        if (first == 0) break;
        ++killedRuns;
    }
    EXPECT_GT(killedRuns, 2 * kWanted * 3) << "the moments cover every write of both purchases";
}

}  // namespace
}  // namespace tz::test
