// No kill loses a mail reward the back end granted or gives it twice: a child process signs in and
// claims a gift mail from the local HTTPS back end, and is killed at one moment after another (every
// frame, every step of every settings write), then a second child signs in on what the first left on
// disk and finishes. The gift must end up on disk exactly once with the mail claimed on the back end,
// and no child may show the reward before it is on disk.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "account/UIPanelOptionMailOpen.h"
#include "core/define/GameDefine.h"
#include "core/define/RulesFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/save/MailClaims.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/TableText.h"
#include "online/OnlineStartup.h"
#include "online/ServerRequestClient.h"
#include "online/WWWManager.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/services/Services.h"
#include "support/ChildRun.h"
#include "support/LocalBackend.h"

namespace tz::test {
namespace {

constexpr int kGift = 50;
constexpr int64_t kMailId = 41;
constexpr int kKilled = 137;
constexpr int kShownEarly = 4;
constexpr const char* kFolderVar = "TZ_MAIL_CHILD_FOLDER";
constexpr const char* kKillAtVar = "TZ_MAIL_CHILD_KILL_AT";
constexpr const char* kBackendVar = "TZ_MAIL_CHILD_BACKEND";
constexpr const char* kCaVar = "TZ_MAIL_CHILD_CA";

std::atomic<int> g_killAt{0};
std::atomic<int> g_events{0};
void CountMoment() {
    if (++g_events == g_killAt) _exit(kKilled);
}
void OnWrite(engine::StoredSettings::WriteStep) {
    CountMoment();
}

// The stored settings file as the next start reads it.
nlohmann::json SettingsOnDisk(const std::filesystem::path& folder) {
    std::ifstream in(folder / engine::StoredSettings::kFileName);
    return nlohmann::json::parse(in, nullptr, false);
}
int GemsOnDisk(const std::filesystem::path& folder) {
    const nlohmann::json doc = SettingsOnDisk(folder);
    if (!doc.is_object() || !doc.contains("A1")) return 0;
    return ParseUtil::GetInt(GameDefine::Define::AES_Decrypt(doc["A1"].get<std::string>()));
}

class MailClaimKillTest : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ASSERT_TRUE(engine::Config::Global().LoadFile(TZ_TEST_SOURCE_DIR "/config/game.json"));
    }
    void TearDown() override {
        ServerRequestClient::ResetInstance();
        RulesFixture::TearDown();
    }
    static std::string Player(const std::filesystem::path& folder) {
        return "P-" + folder.filename().string();
    }

    // Signs in, claims the gift unless the back end holds it claimed, and waits for the answer. Frames
    // while a request is on the wire are not counted: how many there are depends on the machine.
    int PlayUntilDone(const std::filesystem::path& folder) {
        const char* killAt = std::getenv(kKillAtVar);
        g_killAt = killAt ? std::atoi(killAt) : 0;
        const std::filesystem::path settingsFolder = folder / "settings";
        engine::StoredSettings::SetWriteHookForTest(&OnWrite);
        engine::StoredSettings::Global().Open(settingsFolder);
        SaveDataManager::ResetInstance();
        PlayerCounters::ResetStatics();
        SaveDataManager::GetInstance().LoadField("A1");
        auto& config = engine::Config::Global();
        config.Set("baseAddress", std::getenv(kBackendVar));
        config.Set("caFile", std::getenv(kCaVar));
        config.Set("network", "");
        engine::SetNetworkReachability(engine::Reachability::LocalArea);
        services::LocalAccountOptions account;
        account.signedInAtStart = true;
        account.playerId = Player(folder);
        services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(account));
        ServerRequestClient::ResetInstance();
        InstallOnline();
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
        GameDefine::Define::get();
        auto* mail = world.CreateNode("PanelOptionMailOpen")->AddComponent<UIPanelOptionMailOpen>();

        bool signedIn = false, claimSent = false;
        SaveDataManager::GetInstance().SignIn([&](bool ok, const std::string&) { signedIn = ok; });
        for (int frame = 0; frame < 20000; ++frame) {
            const bool onTheWire = ServerRequestClient::GetInstance().IsBusy();
            if (!onTheWire) CountMoment();
            if (signedIn && !onTheWire) {
                const auto it = PlayerCounters::mailbox.find(kMailId);
                if (it == PlayerCounters::mailbox.end()) return 2;
                if (it->second.isClaimed) {
                    // The screen shows the mail as claimed: its reward must be on disk by now.
                    return GemsOnDisk(settingsFolder) == kGift ? 0 : kShownEarly;
                }
                if (!claimSent) {
                    mail->ShowWindow(kMailId);
                    mail->onClickGetReward(nullptr);
                    claimSent = true;
                } else if (!ServerRequestClient::GetInstance().IsBusy() && !MailClaims::IsNoted(kMailId)) {
                    return 3;  // the claim failed
                }
            }
            world.Step(Harness::kDt);
            if (WWWManager* www = WWWManager::Instance(); www && www->Client().RunningCount() > 0)
                www->Client().Wait(std::chrono::milliseconds(2));
        }
        return 2;
    }

    int RunChild(const std::filesystem::path& folder, int killAt) {
        return RunCurrentTestInChild({std::string(kFolderVar) + "=" + folder.string(),
                                      std::string(kKillAtVar) + "=" + std::to_string(killAt),
                                      std::string(kBackendVar) + "=" + backend_->BaseUrl() + "/api/",
                                      std::string(kCaVar) + "=" + backend_->CaFile()},
                                     folder.parent_path() / "tmp");
    }

    std::unique_ptr<testsupport::LocalBackend> backend_;
};

TEST_F(MailClaimKillTest, AGrantedMailRewardIsOnDiskExactlyOnceWhereverTheGameDies) {
    if (const char* folder = std::getenv(kFolderVar)) _exit(PlayUntilDone(folder));
    backend_ = std::make_unique<testsupport::LocalBackend>(engine::Config::Global());
    ASSERT_TRUE(backend_->Start());
    backend_->AddMail({{"mailId", kMailId},
                       {"type", 1},
                       {"title", "Gift"},
                       {"content", "For you"},
                       {"hasReward", true},
                       {"rewards", nlohmann::json::array({{{"rewardId", 1002}, {"amount", kGift}}})},
                       {"expireAt", 4'000'000'000'000}});
    const std::filesystem::path root = RulesSettingsFolder() / "mailkill";
    std::filesystem::remove_all(root);
    int killedRuns = 0;
    for (int killAt = 0; killAt < 1000; ++killAt) {
        SCOPED_TRACE(killAt);
        const std::filesystem::path folder = root / std::to_string(killAt);
        const int first = RunChild(folder, killAt);
        ASSERT_TRUE(first == kKilled || first == 0) << "status " << first;
        ASSERT_EQ(RunChild(folder, 0), 0) << "the restarted game finishes";
        EXPECT_EQ(GemsOnDisk(folder / "settings"), kGift) << "the gift given exactly once";
        EXPECT_TRUE(backend_->IsMailClaimed(Player(folder), kMailId));
        const nlohmann::json disk = SettingsOnDisk(folder / "settings");
        EXPECT_FALSE(disk.is_object() && disk.contains(MailClaims::kKey)) << "no claim left unsettled";
        if (killAt > 0 && first == 0) break;
        if (killAt > 0) ++killedRuns;
    }
    EXPECT_GT(killedRuns, 6) << "the moments cover the note's and the reward's writes";
}

}  // namespace
}  // namespace tz::test
