#pragma once
// The lobby with the shop built in, for each test: the main road's fresh run (packed resources, the
// scenes), the shop's screens and managers registered, a frame link that serves the shop's calls as the
// game's does, the phone's services pumped at the start of each frame, a reachable network, and the
// lobby loaded. Stepping also moves the fake device clock, so wall-clock and real time agree.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/save/OnlineLink.h"
#include "frame/FrameLink.h"
#include "frame/MainRoadFixture.h"
#include "frame/UIPanelBasic.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/engine/WebRequest.h"
#include "platform/services/Services.h"
#include "shop/ShopLink.h"
#include "shop/ShopResources.h"

namespace tz::test {

// The shop's calls as the game's frame link answers them.
class ShopTestLink : public FrameLink {
  public:
    bool AdvertManagerExists() const override { return shop::AdvertManagerExists(); }
    bool PurchaseManagerExists() const override { return shop::PurchaseManagerExists(); }
    void InitializePurchaseManager() override { shop::InitializePurchaseManager(); }
    bool CompleteAllPurchaseProcessing() override { return shop::CompleteAllPurchaseProcessing(); }
    int GetQueryInventoryReceiptCount() const override { return shop::GetQueryInventoryReceiptCount(); }
    void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) override {
        shop::ShowWithProducts(screen, items);
    }
};

// A back end for the purchase tests: the test answers the purchase check; every other request fails at
// once and the start-up objects count as made.
class PurchaseCheckLink : public OnlineLink {
  public:
    void RequestLogin(const std::string&, int, const std::string&, const std::string&, const std::string&,
                      ServerResponseHandler h) override {
        h(false, 0, "");
    }
    void RequestDataLoad(const std::string&, ServerResponseHandler h) override { h(false, 0, ""); }
    void RequestDataSave(const std::string&, const std::string&, ServerResponseHandler h) override {
        h(false, 0, "");
    }
    void RequestServerTime(const std::string&, ServerResponseHandler h) override { h(false, 0, ""); }
    void HideLoadingBar() override {}
    std::string ErrorCodeKey(int code) const override { return std::to_string(code); }
    bool LocalPushManagerExists() const override { return true; }
    bool ServiceInitializerExists() const override { return true; }
};

class ShopFixture : public MainRoadFixture {
  protected:
    void SetUp() override {
        MainRoadFixture::SetUp();
        RegisterShopResources();
        FrameLink::Install(&link_);
        engine::SetNetworkReachability(engine::Reachability::LocalArea);
        BeforeLobby();
        StartWorld();
    }
    // Runs before the lobby loads (services, configuration).
    virtual void BeforeLobby() {}
    // Each frame also gives the network a moment of wall time.
    virtual void AfterFrame() {}

    void TearDown() override {
        FrameLink::Install(nullptr);
        MainRoadFixture::TearDown();
    }

    // The services' hook and the lobby, on the current world.
    void StartWorld() {
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
        GameDefine::Define::get();
        ASSERT_TRUE(world.LoadSceneNow("GameLobby"));
        Step(3);
    }

    // A restart of the app on the stored settings: a new run that loads the lobby again.
    void RestartGame() {
        Restart();
        MainRoadFixture::ResetMainRoad();
        World().GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        RegisterMainRoadScenes(World());
        FrameLink::Install(&link_);
        StartWorld();
    }

    // Frames of dt; the device's wall clock moves with the world's real time.
    void Step(int frames = 1, float dt = Harness::kDt) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
            World().Step(dt);
            AfterFrame();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Harness::kDt + 0.5f)); }
    template <class P>
    bool StepUntil(P&& done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / Harness::kDt); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    GameBasic* Scene() { return GameBasic::Instance(); }
    template <class T>
    T* Screen() {
        return dynamic_cast<T*>(Scene()->FindPanel(GameBasic::PanelNameOf<T>()));
    }
    // A click through the real touch path; the clock moves with the two frames it takes.
    bool Tap(const engine::Node* node) {
        clock_.Advance(std::chrono::milliseconds(33));
        return Click(node);
    }
    // The text of the message box while it is shown, else "".
    std::string ShownNotice() {
        auto* box = dynamic_cast<UIPanelMessagebox*>(Scene()->FindPanel("PanelMessagebox"));
        return box && Shown(box->GetNode()) && box->m_strContent ? box->m_strContent->Text() : std::string();
    }

    ShopTestLink link_;
};

}  // namespace tz::test
