#pragma once
// The lobby with the goal and reward screens and the shop's screens registered: a fresh run of the main
// road, the received-items screen fed through a link that records what it was given, and the tutorial
// finished unless a test starts it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/UiSystem.h"
#include "frame/MainRoadFixture.h"
#include "shop/ShopLink.h"
#include "shop/ShopResources.h"
#include "frame/ScreenBuild.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "progression/GrowthScreens.h"
#include "progression/UIPanelRollbook.h"
#include "progression/UIPanelTutorial.h"

namespace tz::test {

// Records every map the received-items screen is shown with.
class ReceivedItemsLink final : public FrameLink {
  public:
    std::vector<std::map<int, int64_t>> received;
    void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) override {
        received.push_back(items);
        shop::ShowWithProducts(screen, items);
    }
    bool isGetedReward() const override { return UIPanelRollbook::isGetedReward(); }
};

class GrowthFixture : public MainRoadFixture {
  protected:
    void SetUp() override {
        MainRoadFixture::SetUp();
        RegisterGrowthScreens();
        RegisterShopResources();
        FrameLink::Install(&link);
        GameDefine::Define::get();
        SetTutorialProgress(100);
    }

    void TearDown() override {
        // The screens stay registered for the whole program; other suites' lobbies open no overlay.
        engine::Resources::GlobalPrefabs().erase(std::string(UIPanelTutorial::kScreenPath));
        MainRoadFixture::TearDown();
    }

    static void SetTutorialProgress(int value) { engine::StoredSettings::Global().SetInt("Ad", value); }
    static int TutorialProgress() { return engine::StoredSettings::Global().GetInt("Ad", 0); }

    // A fresh lobby visit, once any running scene change has ended.
    void EnterLobby() {
        H().StepUntil([] { return !AutoFade::Fading(); });
        ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
        H().Step(2);
        ASSERT_NE(UIPanelMainFore::get(), nullptr);
    }
    UIPanelMainLobby* Lobby() {
        return dynamic_cast<UIPanelMainLobby*>(GameBasic::Instance()->FindPanel("PanelMainLobby"));
    }
    template <class T>
    T* Screen(std::string_view name) {
        return dynamic_cast<T*>(GameBasic::Instance()->FindPanel(name));
    }
    bool PressTab(int index) {
        ToggleButton* tab = UIPanelMainFore::get()->GetTabs(index);
        return tab && Click(tab->GetNode());
    }
    bool ReceivedOpen() { return GameBasic::Instance()->isPanelEnable("PanelMainShopGetItems"); }
    void CloseReceived() {
        if (UIPanelBasic* s = Screen<UIPanelBasic>("PanelMainShopGetItems")) s->OnOut(false);
    }
    bool ClicksBlocked() { return widgets::UiSystem::Of(World()).input.IsBlockAll(); }
    static int StoredInt(std::string_view key) { return SaveDataManager::GetInstance().LoadInt(key); }
    static int64_t StoredLong(std::string_view key) { return SaveDataManager::GetInstance().LoadLong(key); }

    ReceivedItemsLink link;
};

}  // namespace tz::test
