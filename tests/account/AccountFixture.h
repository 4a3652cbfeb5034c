#pragma once
// A fresh game for each account-screen test: the main road's fixture (packed resources and texts, the
// start-up and lobby scenes, fresh statics, stored settings of their own, a fake device clock) with the
// account screens registered, the online layer talking to the local HTTPS back end, and a platform
// game account that is signed in on the device (the back-end login is not done yet).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "online/OnlineStartup.h"
#include "online/ServerRequestClient.h"
#include "online/WWWManager.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/services/Services.h"
#include "platform/widgets/Label.h"
#include "frame/FrameLink.h"
#include "frame/GameBasic.h"
#include "frame/GameLobby.h"
#include "frame/MainRoadFixture.h"
#include "shop/ShopFixture.h"
#include "support/LocalBackend.h"
#include "support/TempFolder.h"
#include "account/AccountScreens.h"
#include "account/UIPanelPolicy.h"
#include "frame/AutoFade.h"
#include "frame/UIPanelLoading.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMessagebox.h"

namespace tz::test {

// The game's frame link as far as the shop and the account screens serve it.
class AccountLink final : public ShopTestLink {
  public:
    void ShowPolicyEurope(UIPanelBasic& screen, const nlohmann::json& reply) override {
        if (!ShowConsentScreen(screen, reply)) FrameLink::ShowPolicyEurope(screen, reply);
    }
};

inline const std::filesystem::path& AccountTestFolder() {
    static ProgramTempFolder folder("tz_account_");
    return folder.Path();
}

class AccountFixture : public MainRoadFixture {
  protected:
    static constexpr const char* kPlayer = "P-2002";

    void SetUp() override {
        MainRoadFixture::SetUp();
        auto& config = engine::Config::Global();
        backend_ = std::make_unique<testsupport::LocalBackend>(config);
        ASSERT_TRUE(backend_->Start());
        backend_->ServeGame(config);
        config.Set("consentMessageAddress", backend_->BaseUrl() + "/api/getGDPRMessageNew");
        config.Set("dataPath", (AccountTestFolder() / "cache").string());
        // The back end's clock agrees with the device's, so a login starts no new game day.
        backend_->SetServerTime(
            std::chrono::duration_cast<std::chrono::milliseconds>(TestNoon().time_since_epoch()).count());
        ServerRequestClient::ResetInstance();
        services::LocalAccountOptions account;
        account.signedInAtStart = true;
        account.playerId = kPlayer;
        account.playerName = "Tester";
        services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(account));
        InstallOnline();
        FrameLink::Install(&link_);
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
        RegisterShopResources();
        RegisterAccountScreens();
        GameDefine::Define::get();
    }

    void TearDown() override {
        MainRoadFixture::TearDown();
        ServerRequestClient::ResetInstance();
        backend_.reset();
        std::error_code ec;
        std::filesystem::remove_all(AccountTestFolder() / "cache", ec);
    }

    using MainRoadFixture::Shown;
    testsupport::LocalBackend& Backend() { return *backend_; }
    static engine::StoredSettings& Settings() { return engine::StoredSettings::Global(); }
    static GameBasic* Scene() { return GameBasic::Instance(); }
    services::LocalDevice& Device() { return dynamic_cast<services::LocalDevice&>(services::Get().Device()); }

    // Frames, each giving the network threads a moment of wall time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            World().Step(Harness::kDt);
            WWWManager* manager = WWWManager::Instance();
            if (manager && manager->Client().RunningCount() > 0)
                manager->Client().Wait(std::chrono::milliseconds(2));
        }
    }
    template <class P>
    bool StepUntil(P&& predicate, double seconds = 40) {
        const double end = World().GetTime().realtimeSinceStartup + seconds;
        while (!predicate()) {
            if (World().GetTime().realtimeSinceStartup > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool Tap(const engine::Node* node) {
        return node && node->ActiveInHierarchy() && tz::test::Click(H(), *node);
    }
    bool Idle() { return !ServerRequestClient::GetInstance().IsBusy() && !AutoFade::Fading(); }

    // The lobby, with its front bar up and no scene change running.
    void EnterLobby() {
        ASSERT_TRUE(StepUntil([] { return !AutoFade::Fading(); }));
        ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
        Step(3);
        ASSERT_TRUE(StepUntil([this] { return Idle(); }));
        ASSERT_NE(UIPanelMainFore::get(), nullptr);
    }
    // Signs in to the back end the way the game does, and waits for the answer.
    void SignIn() {
        bool done = false;
        SaveDataManager::GetInstance().SignIn([&](bool ok, const std::string&) { done = ok; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        ASSERT_TRUE(SaveDataManager::GetInstance().IsLoggedIn());
    }
    template <class T>
    T* Screen(std::string_view name) {
        return Scene() ? dynamic_cast<T*>(Scene()->FindPanel(name)) : nullptr;
    }
    bool Shown(std::string_view name) { return Scene() && Scene()->isPanelEnable(name); }
    UIPanelMessagebox* Box() {
        auto* box = Screen<UIPanelMessagebox>("PanelMessagebox");
        return box && Shown(box->GetNode()) ? box : nullptr;
    }
    std::string BoxText() {
        UIPanelMessagebox* box = Box();
        return box && box->m_strContent ? box->m_strContent->Text() : std::string();
    }
    bool AnswerYes() {
        UIPanelMessagebox* box = Box();
        return box && Tap(box->m_btnOK);
    }
    bool LoadingShown() {
        auto* loading = Screen<UIPanelLoading>("PanelLoading");
        return loading && Shown(loading->GetNode());
    }

    AccountLink link_;
    std::unique_ptr<testsupport::LocalBackend> backend_;
};

}  // namespace tz::test
