#pragma once
// A fresh online run for each test: the local HTTPS back end, the game's configuration pointed at it,
// every static of the rules and the player stores at its start value, local services (a signed-in game
// account unless a test says otherwise), stored settings and the cache folder in a temporary folder, a
// fake device clock, and a scene controller that records the messages and loading-bar calls it gets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "online/OnlineStartup.h"
#include "online/ServerRequestClient.h"
#include "online/WWWManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "frame/GameBasic.h"
#include "support/Harness.h"
#include "support/LocalBackend.h"
#include "support/TempFolder.h"

namespace tz::test {

// A scene controller that keeps what it was asked to show instead of building the screens.
class RecordingScene : public GameBasic {
    TZ_COMPONENT(RecordingScene)
  public:
    std::vector<std::string> notices;      // notice texts, network error texts included
    std::vector<std::string> quitNotices;  // texts of the quitting box
    int loadingBarHides = 0;

    UIPanelMessagebox* ShowNoticeMessagebox(std::string_view text) override {
        notices.emplace_back(text);
        return nullptr;
    }
    UIPanelMessagebox* ShowMessageboxWithAppQuit(std::string_view text) override {
        quitNotices.emplace_back(text);
        return nullptr;
    }
    UIPanelLoading* ShowLoadingBar(bool show, float delay) override {
        if (!show) ++loadingBarHides;
        return nullptr;
    }
    size_t MessageCount() const { return notices.size() + quitNotices.size(); }
    void Clear() {
        notices.clear();
        quitNotices.clear();
        loadingBarHides = 0;
    }
};

inline const std::filesystem::path& OnlineTestFolder() {
    static ProgramTempFolder folder("tz_online_");
    return folder.Path();
}

inline std::chrono::system_clock::time_point OnlineTestNoon() {
    return TestNoon();
}

class OnlineFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 30.0f;

    void SetUp() override {
        auto& config = engine::Config::Global();
        ASSERT_TRUE(config.LoadFile(std::string(TZ_TEST_SOURCE_DIR) + "/config/game.json"));
        backend_ = std::make_unique<testsupport::LocalBackend>(config);
        ASSERT_TRUE(backend_->Start());
        backend_->ServeGame(config);
        config.Set("dataPath", (OnlineTestFolder() / "cache").string());

        engine::SetClock(&clock_);
        clock_.SetElapsedRealtime(std::chrono::milliseconds{5000});
        engine::StoredSettings::Global().Open(OnlineTestFolder() / "settings");
        engine::StoredSettings::Global().DeleteAll();
        ResetRun();
        services::LocalAccountOptions account;
        account.signedInAtStart = true;
        account.playerId = "P-1001";
        account.playerName = "Tester";
        services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(account));
        InstallOnline();

        harness_ = std::make_unique<Harness>();
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
        GameDefine::Define::get();
        scene_ = world.CreateNode("Scene")->AddComponent<RecordingScene>();
        Step(1);
    }

    void TearDown() override {
        harness_.reset();
        ResetRun();
        backend_.reset();
        engine::SetNetworkReachability(std::nullopt);
        engine::StoredSettings::Global().DeleteAll();
        engine::StoredSettings::Global().Save();
        engine::SetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(OnlineTestFolder() / "cache", ec);
    }

    static void ResetRun() {
        ServerRequestClient::ResetInstance();
        GameDefine::Define::ResetStatics();
        PlayerCounters::ResetStatics();
        PlayerValues::ResetStatics();
        SaveDataManager::ResetInstance();
        services::Reset();
    }

    engine::World& World() { return harness_->World(); }
    Harness& H() { return *harness_; }
    ServerRequestClient& Client() { return ServerRequestClient::GetInstance(); }
    testsupport::LocalBackend& Backend() { return *backend_; }
    RecordingScene& Scene() { return *scene_; }

    // Frames of kDt. Each frame also gives the network and the services' threads a moment of wall time
    // (up to 2 ms), so the game's clock runs ahead of the wall clock but never far behind it.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            World().Step(kDt);
            WaitForNetwork();
        }
    }
    // Steps until the predicate holds or `seconds` of game real time passed; true when it held.
    template <class P>
    bool StepUntil(P&& predicate, double seconds = 30) {
        const double end = World().GetTime().realtimeSinceStartup + seconds;
        while (!predicate()) {
            if (World().GetTime().realtimeSinceStartup > end) return false;
            Step(1);
        }
        return true;
    }
    void WaitForNetwork() {
        WWWManager* manager = WWWManager::Instance();
        if (manager && manager->Client().RunningCount() > 0)
            manager->Client().Wait(std::chrono::milliseconds(2));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static nlohmann::json Json(const std::string& text) {
        return nlohmann::json::parse(text, nullptr, false);
    }

    engine::FakeClock clock_{OnlineTestNoon()};
    std::unique_ptr<testsupport::LocalBackend> backend_;
    std::unique_ptr<Harness> harness_;
    RecordingScene* scene_ = nullptr;
};

}  // namespace tz::test
