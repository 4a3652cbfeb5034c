#pragma once
// A running game for the scene-frame tests: the game rules (RulesFixture: fresh statics, local services,
// settings in a folder of their own, the game's data folder with its texts and pictures), the frame's
// scenes and screens registered, and a test scene whose controller derives from GameBasic, loaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/define/GameDefine.h"
#include "core/define/RulesFixture.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/UiInput.h"
#include "frame/GameBasic.h"
#include "frame/GameToChange.h"
#include "frame/SceneFrame.h"
#include "support/UiDriver.h"
#include "frame/AutoFade.h"
#include "frame/ScreenBuild.h"
#include "frame/UIPanelBasic.h"

namespace tz::test {

// The controller of the test scene; it records the messages it is sent.
class TestScene : public GameBasic {
    TZ_COMPONENT(TestScene)
  public:
    std::vector<std::string> messages;

  protected:
    bool OnMessage(std::string_view name, const engine::MessageArg&) override {
        messages.emplace_back(name);
        return true;
    }
};

// A plain screen "Panel/<name>" of `depth` on the normal layer, shown when loaded.
inline engine::PrefabBuilder PlainScreen(std::string name, int depth, bool backKeyOut,
                                         bool withExit = false) {
    return [=](engine::World&) {
        auto root = BuildScreenRoot(name, "UI", depth);
        root->SetActive(true);
        auto* screen = root->AddComponent<UIPanelBasic>();
        screen->m_isEnableBackKeyOut = backKeyOut;
        if (withExit)
            screen->m_btnExit =
                BuildButton(*root, "BtnExit", "Common_Close", {100, 100}, 5, {300, 300, 0}).node;
        return root;
    };
}

class FrameFixture : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ResetFrameStatics();
        RegisterFrameScenes(World());
        RegisterScene("TestScene", GameSceneState::Lobby);
        GameDefine::Define::get();
        GameDefine::Define::isAppReady = true;
        ASSERT_TRUE(World().LoadSceneNow("TestScene"));
        H().Step();
    }

    void TearDown() override {
        RulesFixture::TearDown();
        ResetFrameStatics();
    }

    static void ResetFrameStatics() {
        AutoFade::isNetworking = false;
        GameToChange::m_to_idx = "GameLogo";
        GameBasic::_genIdnr = 1000;
        GameBasic::onApplicationPauseHooks.Clear();
    }

    // A scene "name" with a TestScene controller of that kind, on the standard frame.
    void RegisterScene(const std::string& name, GameSceneState state) {
        World().RegisterScene(name, [name, state](engine::Scene& scene, engine::World&) {
            auto root = std::make_unique<engine::Node>(name);
            root->AddComponent<TestScene>()->gameState = state;
            AttachSceneController(scene, std::move(root));
        });
    }

    TestScene* Scene() { return dynamic_cast<TestScene*>(GameBasic::Instance()); }
    void RegisterScreen(const std::string& name, int depth, bool backKeyOut, bool withExit = false) {
        World().GetResources().RegisterPrefab("Panel/" + name,
                                              PlainScreen(name, depth, backKeyOut, withExit));
    }

    bool Click(const engine::Node* node) { return node && tz::test::Click(H(), *node); }
    static bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }
    static std::string TextOf(const widgets::Label* label) { return label ? label->Text() : std::string(); }
};

}  // namespace tz::test
