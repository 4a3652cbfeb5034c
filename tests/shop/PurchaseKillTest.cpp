// No kill loses a paid order or grants it twice: a child process buys gem packs through the store
// stand-in and is killed at one moment after another (every frame, every step of every settings write),
// then a second child starts on what the first left on disk and finishes. Every order the store took
// payment for must end up granted exactly once and confirmed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ShopFixture.h"
#include "core/define/RulesFixture.h"
#include "core/save/OnlineLink.h"
#include "core/tables/TableLoad.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/services/Store.h"
#include "shop/PurchaseManager.h"

extern char** environ;

namespace tz::test {
namespace {

constexpr int kGemPack = 220;
constexpr int kWanted = 2;
constexpr int kKilled = 137;
const std::string kBundle = "com.example.tzorvanimelka.gems220";
// Set for a child run: its folder and the event it dies at.
constexpr const char* kChildFolderVar = "TZ_PURCHASE_CHILD_FOLDER";
constexpr const char* kChildKillAtVar = "TZ_PURCHASE_CHILD_KILL_AT";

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
    // The child is this program started afresh on this test alone: a forked copy would wait for ever
    // on the settings' writer thread an earlier test started, which a fork does not copy.
    int RunChild(const std::filesystem::path& folder, int killAt) {
        const std::filesystem::path tmp = folder.parent_path() / "tmp";
        std::filesystem::create_directories(tmp);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::vector<std::string> args = {
            std::filesystem::read_symlink("/proc/self/exe").string(),
            std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
        std::vector<std::string> env = {std::string(kChildFolderVar) + "=" + folder.string(),
                                        std::string(kChildKillAtVar) + "=" + std::to_string(killAt),
                                        "TMPDIR=" + tmp.string()};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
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
    if (const char* folder = std::getenv(kChildFolderVar)) {
        const char* killAt = std::getenv(kChildKillAtVar);
        _exit(PlayUntilDone(folder, killAt ? std::atoi(killAt) : 0));
    }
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
