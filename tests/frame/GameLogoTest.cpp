// The start-up scene without a back end: the sign-in choice by stored kind and system, the progress bar
// against the sign-in, replies that arrive after the scene is gone, and the agreement screen of a Korean
// first run. The start-up against the local back end is in tests/app/StartUpFlowsTest.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameLogo.h"
#include "frame/ScreenBuild.h"
#include "frame/UIPanelMessagebox.h"

namespace tz::test {
namespace {

// An online layer that keeps each request's handler until the test answers it.
class HoldingLink final : public OnlineLink {
  public:
    std::vector<std::string> calls;
    std::vector<ServerResponseHandler> held;

    void RequestLogin(const std::string&, int, const std::string&, const std::string&, const std::string&,
                      ServerResponseHandler h) override {
        Hold("loginTzorvanimelka", std::move(h));
    }
    void RequestDataLoad(const std::string&, ServerResponseHandler h) override {
        Hold("dataLoad", std::move(h));
    }
    void RequestDataSave(const std::string&, const std::string&, ServerResponseHandler h) override {
        Hold("dataSave", std::move(h));
    }
    void RequestServerTime(const std::string& playerId, ServerResponseHandler h) override {
        Hold("getCurrentServerTime:" + playerId, std::move(h));
    }
    void RequestPurchase(const std::string&, const std::string&, const std::string&, const std::string&,
                         ServerResponseHandler h) override {
        Hold("purchaseProduct", std::move(h));
    }
    bool IsBusy() const override { return !held.empty(); }
    void HideLoadingBar() override {}
    std::string ErrorCodeKey(int code) const override { return std::to_string(code); }
    bool LocalPushManagerExists() const override { return true; }
    bool ServiceInitializerExists() const override { return true; }

  private:
    void Hold(std::string call, ServerResponseHandler h) {
        calls.push_back(std::move(call));
        held.push_back(std::move(h));
    }
};

class GameLogoTest : public MainRoadFixture {
  protected:
    void SetUp() override {
        MainRoadFixture::SetUp();
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
    }
    engine::StoredSettings& Settings() { return engine::StoredSettings::Global(); }
    GameLogo* Logo() { return dynamic_cast<GameLogo*>(GameBasic::Instance()); }
    // Loads the start-up scene (consent already answered) and runs its first frame.
    void Start() {
        Settings().SetInt("isProvision", 1);
        ASSERT_TRUE(World().LoadSceneNow("GameLogo"));
        H().Step();
        ASSERT_NE(Logo(), nullptr);
    }
    bool ChangingTo(const std::string& scene) {
        return AutoFade::Fading() && AutoFade::Instance()->m_targetScene == scene;
    }
};

TEST_F(GameLogoTest, TheSignInChoiceFollowsTheStoredKindAndTheSystem) {
    struct Case {
        const char* name;
        std::optional<int> storedKind;
        GameDefine::OSType os;
        bool guest, gameAccount, iosAccount;  // buttons offered
        bool barShown;
        int accountSignIns;  // sign-ins started with the platform account
    };
    const std::vector<Case> cases = {
        {"first run on Android", std::nullopt, GameDefine::OSType::ANDROID, true, true, false, false, 0},
        {"no stored kind on iOS", 0, GameDefine::OSType::IOS, true, false, true, false, 0},
        {"a stored guest", 1, GameDefine::OSType::ANDROID, false, false, false, true, 0},
        {"a stored game account", 2, GameDefine::OSType::ANDROID, false, false, false, true, 1},
        {"any other kind is the game account", 5, GameDefine::OSType::ANDROID, false, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services::Reset();
        Settings().DeleteAll();
        if (c.storedKind) Settings().SetInt("Ae", *c.storedKind);
        auto* account = new services::LocalGameAccount();
        services::Get().SetGameAccount(std::unique_ptr<services::IGameAccount>(account));
        GameDefine::Define::get();
        GameDefine::Define::_OSType = c.os;
        Start();
        H().Step(2);
        GameLogo* logo = Logo();
        EXPECT_EQ(Shown(logo->m_btnLoginWithGuest), c.guest);
        EXPECT_EQ(Shown(logo->m_btnLoginWithGoogle), c.gameAccount);
        EXPECT_EQ(Shown(logo->m_btnLoginWithApple), c.iosAccount);
        EXPECT_EQ(logo->IsProgressShown(), c.barShown);
        EXPECT_EQ(account->Activations(), c.accountSignIns);
        EXPECT_EQ(TextOf(logo->m_strVersion), "Ver.1.05");
        if (!c.barShown) {
            EXPECT_EQ(TextOf(logo->m_strProgress), "0%");
        }
    }
}

// A sign-in that finishes early waits for the bar; a bar that is full early waits for the sign-in.
TEST_F(GameLogoTest, TheBarAndTheSignInWaitForEachOther) {
    HoldingLink link;
    OnlineLink::Install(&link);
    Settings().SetInt("Ae", 1);
    Start();
    ASSERT_EQ(link.calls, std::vector<std::string>{"getCurrentServerTime:guest"});

    H().StepSeconds(4);
    GameLogo* logo = Logo();
    EXPECT_FLOAT_EQ(logo->Progress(), 1.0f);
    EXPECT_EQ(TextOf(logo->m_strProgress), "100%");
    EXPECT_FALSE(AutoFade::Fading()) << "the bar is full but the sign-in has not finished";

    const int64_t serverMs = 1710072000000;  // 2024-03-10 12:00 UTC
    link.held[0](true, 1, R"({"result":1,"Q3":1710072000000})");
    H().Step();
    EXPECT_TRUE(ChangingTo("GameLobby"));
    EXPECT_EQ(Settings().GetInt("Ae"), 1);
    EXPECT_EQ(GameDefine::Define::gtime.GetValue(0),
              GameDefine::Define::GetMillisecondsToBinary(serverMs).ToBinary());

    // Offline the guest is ready at once, and the bar alone sets the pace (0.33 a second of smoothed time).
    OnlineLink::Install(nullptr);
    engine::SetNetworkReachability(engine::Reachability::None);
    H().StepUntil([] { return !AutoFade::Fading(); });
    Start();
    int frames = 1;
    while (!AutoFade::Fading() && frames < 600) {
        H().Step();
        ++frames;
    }
    const float seconds = static_cast<float>(frames) * Harness::kDt;
    EXPECT_TRUE(ChangingTo("GameLobby"));
    EXPECT_NEAR(seconds, 1 / 0.33f, 0.05f);
}

TEST_F(GameLogoTest, AReplyAfterTheSceneIsGoneIsDropped) {
    HoldingLink link;
    OnlineLink::Install(&link);
    Settings().SetInt("Ae", 1);
    Start();
    ASSERT_EQ(link.held.size(), 1u);
    ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
    H().Step();
    link.held[0](true, 1, R"({"result":1,"Q3":1710072000000})");
    H().Step(300);
    EXPECT_FALSE(AutoFade::Fading());
    EXPECT_EQ(ActiveScene(), "GameLobby");
    EXPECT_EQ(GameDefine::Define::gtime.GetValue(0), 0) << "the reply reached nobody";
}

// A first run on a Korean device asks through the agreement screen and waits until it is closed; without
// that screen it goes on and asks at the next start.
TEST_F(GameLogoTest, AKoreanFirstRunWaitsForTheAgreementScreen) {
    SetDeviceLanguage(services::SystemLanguage::Korean);
    ASSERT_TRUE(World().LoadSceneNow("GameLogo"));
    H().Step(2);
    EXPECT_TRUE(Shown(Logo()->m_btnLoginWithGuest)) << "no agreement screen: the choice is offered";
    EXPECT_FALSE(Settings().HasKey("isProvision"));

    World().GetResources().RegisterPrefab("Panel/PanelPolicy", [](engine::World&) {
        auto root = BuildScreenRoot("PanelPolicy", "UI", 20);
        root->AddComponent<UIPanelBasic>();
        return root;
    });
    ASSERT_TRUE(World().LoadSceneNow("GameLogo"));
    H().StepSeconds(3);
    GameLogo* logo = Logo();
    ASSERT_TRUE(logo->isPanelEnable("PanelPolicy"));
    EXPECT_FALSE(Shown(logo->m_btnLoginWithGuest));
    logo->ClosePanel("PanelPolicy");
    H().StepSeconds(1.05f);
    EXPECT_TRUE(Shown(logo->m_btnLoginWithGuest));
}

}  // namespace
}  // namespace tz::test
