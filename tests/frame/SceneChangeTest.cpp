// Scene changes: the scene-change scene at launch, the fader's requests, its overlay and click hold, and
// the wait for a request's loading bar.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FrameFixture.h"
#include "platform/widgets/Gui.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"

namespace tz::test {
namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

class SceneChange : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        for (const char* name : {"GameLogo", "SceneA", "SceneB"}) {
            World().RegisterScene(name, [this, n = std::string(name)](engine::Scene& scene, engine::World&) {
                ++builds[n];
                auto root = std::make_unique<engine::Node>(n);
                root->AddComponent<TestScene>()->gameState = GameSceneState::Lobby;
                AttachSceneController(scene, std::move(root));
            });
        }
    }
    std::string Active() { return World().ActiveScene()->Name(); }
    // Steps until the active scene is `name`; the number of frames it took, or -1.
    int FramesUntilScene(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (Active() == name) return i;
            H().Step();
        }
        return -1;
    }
    std::map<std::string, int> builds;
};

TEST_F(SceneChange, TheBuildListStartsInTheChangeSceneWhichLoadsTheStartUpSceneAfterItsWaits) {
    World().SetBuildList({"GameLogo", "SceneA"});
    RegisterFrameScenes(World());
    EXPECT_EQ(World().BuildList(), (std::vector<std::string>{"GameToChange", "GameLogo", "SceneA"}));
    ASSERT_TRUE(World().LoadSceneNow(World().BuildList().front()));
    EXPECT_EQ(Active(), "GameToChange");
    EXPECT_EQ(GameBasic::Instance(), nullptr);  // the change scene has no scene controller
    const int frames = FramesUntilScene("GameLogo");
    const float seconds = static_cast<float>(frames) * Harness::kDt;
    EXPECT_GE(seconds, 0.4f);
    EXPECT_LE(seconds, 0.45f);
    EXPECT_EQ(builds["GameLogo"], 1);
    ASSERT_NE(GameBasic::Instance(), nullptr);
    EXPECT_EQ(GameBasic::Instance()->GetNode()->Name(), "GameLogo");
}

TEST_F(SceneChange, TwoRequestsInOneFrameChangeOnceUnderAFadeThatHoldsClicks) {
    // A button that lives across scenes, to try clicks during the change.
    engine::Node* overlay = World().ActiveScene()->AddRoot(widgets::MakeUiRoot("Overlay", 50, "UI"));
    World().KeepAcrossScenes(overlay);
    BuiltButton button =
        BuildButton(*overlay->Find("Camera"), "Button", "Common_Button_Yellow", {200, 100}, 1, {});
    int clicks = 0;
    widgets::EventListener::Get(*button.node)->AddClick([&](engine::Node*) { ++clicks; });
    ASSERT_TRUE(Click(button.node));
    ASSERT_EQ(clicks, 1);

    AutoFade::LoadLevel("SceneA", 0.1f, 0.1f, kBlack, false);
    AutoFade::LoadLevel("SceneB", 0.1f, 0.1f, kBlack, false);
    AutoFade::LoadSimpleLevel("SceneB");
    ASSERT_TRUE(AutoFade::Fading());
    std::vector<float> alphas;
    bool triedClick = false;
    for (int i = 0; i < 120 && AutoFade::Fading(); ++i) {
        H().Step();
        alphas.push_back(AutoFade::Instance()->m_alpha);
        if (!triedClick && alphas.back() >= 1) {
            triedClick = true;
            Click(button.node);  // two frames of the fade go by
        }
    }
    ASSERT_FALSE(AutoFade::Fading());
    EXPECT_TRUE(triedClick);
    EXPECT_EQ(clicks, 1);
    // Up to full cover in 0.1 s, then back down to nothing.
    const auto top = std::max_element(alphas.begin(), alphas.end());
    EXPECT_EQ(*top, 1.0f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), top));
    EXPECT_TRUE(std::is_sorted(top, alphas.end(), std::greater<float>()));
    EXPECT_EQ(alphas.back(), 0.0f);
    EXPECT_LE(std::distance(alphas.begin(), top), 8);

    EXPECT_EQ(FramesUntilScene("SceneA") >= 0, true);
    EXPECT_EQ(builds["SceneA"], 1);
    EXPECT_EQ(builds["SceneB"], 0);
    H().Step(30);
    EXPECT_EQ(Active(), "SceneA");
    ASSERT_TRUE(Click(button.node));
    EXPECT_EQ(clicks, 2);
}

// When the change scene comes: after the fade-out, and once 0.5 s later while a request's loading bar is up.
TEST_F(SceneChange, TheChangeWaitsForTheFadeOutAndOnceForARequestsLoadingBar) {
    struct Case {
        float fadeOut;
        bool networking;
        float minSeconds, maxSeconds;
    };
    const std::vector<Case> cases = {
        {0.1f, false, 0.1f, 0.14f},
        {0.0f, false, 0.0f, 0.02f},  // no fade-out: after one frame
        {0.1f, true, 0.6f, 0.64f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fade-out " << c.fadeOut << (c.networking ? " with" : " without")
                                          << " a loading bar");
        ASSERT_TRUE(World().LoadSceneNow("TestScene"));
        H().Step();
        if (c.networking) Scene()->ShowLoadingBar(true, 0);
        ASSERT_EQ(AutoFade::isNetworking, c.networking);
        AutoFade::LoadLevel("SceneA", c.fadeOut, 1.0f, kBlack, false);
        const int frames = FramesUntilScene("GameToChange");
        const float seconds = static_cast<float>(frames) * Harness::kDt;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // A long fade-in ends after the target came, which then hears that the fade is over.
        ASSERT_GE(FramesUntilScene("SceneA"), 0);
        EXPECT_TRUE(AutoFade::Fading());
        ASSERT_TRUE(H().StepUntil([] { return !AutoFade::Fading(); }));
        EXPECT_EQ(Scene()->messages, std::vector<std::string>{"did_fade_end"});
        // The bar belonged to the scene that left; the next change does not wait for it.
        EXPECT_FALSE(AutoFade::isNetworking);
    }
}

std::vector<std::string> g_errors;

TEST_F(SceneChange, AChangeToASceneTheBuildDoesNotHaveIsRefusedBeforeTheFade) {
    const std::string start = Active();
    const std::vector<std::function<void()>> requests = {
        [] { AutoFade::LoadLevel("NoSuchScene", 0.1f, 0.1f, kBlack, false); },
        [] { AutoFade::LoadSimpleLevel("NoSuchScene"); },
        [] { AutoFade::LoadLevelFullScreenLoading("NoSuchScene"); },
    };
    for (const auto& request : requests) {
        g_errors.clear();
        engine::SetLogSink([](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) g_errors.emplace_back(text);
        });
        request();
        engine::SetLogSink(nullptr);
        EXPECT_FALSE(AutoFade::Fading());
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_NE(g_errors[0].find("NoSuchScene"), std::string::npos) << g_errors[0];
        H().StepSeconds(2);
        EXPECT_EQ(Active(), start);
        EXPECT_EQ(AutoFade::Instance()->m_alpha, 0.0f);
    }
    // A known scene still comes.
    AutoFade::LoadLevel("SceneA", 0.1f, 0.1f, kBlack, false);
    EXPECT_GE(FramesUntilScene("SceneA"), 0);
}

TEST_F(SceneChange, TheOverlayAndTheSpinnerAreDrawnOnTheGuiLayer) {
    AutoFade* fader = AutoFade::Instance();
    ASSERT_NE(fader->m_texWhite, nullptr);
    ASSERT_EQ(fader->m_texLoading->width, 512);
    fader->StartLoadingProgress();
    AutoFade::LoadLevel("SceneA", 0.1f, 0.1f, kBlack, false);
    H().Step(3);
    auto commands = widgets::Gui::Commands(World());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, fader->m_texWhite);
    EXPECT_EQ(commands[0].rect, (engine::Rect{0, 0, 1080, 1920}));
    // The game's requests ask for a fixed cover: opaque from the first frame while m_alpha rises.
    EXPECT_FLOAT_EQ(commands[0].color.a, 1);
    EXPECT_GT(fader->m_alpha, 0);
    EXPECT_LT(fader->m_alpha, 1);

    ASSERT_TRUE(H().StepUntil([&] { return fader->m_showLoadScreen; }));
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        frames.push_back(fader->m_spinnerFrame);
        H().Step();
        commands = widgets::Gui::Commands(World());
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[1].texture, fader->m_texLoading);
        EXPECT_EQ(commands[1].rect, (engine::Rect{540 - 64, 960 - 62, 128, 123}));
        EXPECT_FLOAT_EQ(commands[1].texCoords.x, static_cast<float>(frames.back() % 4) * 128 / 512);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));

    // The change waits for the loading to be stopped, then fades in and ends.
    ASSERT_GE(FramesUntilScene("GameToChange"), 0);
    H().StepSeconds(2);
    EXPECT_TRUE(AutoFade::Fading());
    fader->StopLoadingProgress();
    ASSERT_TRUE(H().StepUntil([] { return !AutoFade::Fading(); }, 200));
    EXPECT_FALSE(fader->m_didCheckLoading);
    H().Step();
    EXPECT_TRUE(widgets::Gui::Commands(World()).empty());

    // A fading cover draws the progress the fade had reached when the frame's drawing began.
    AutoFade::LoadLevel("SceneB", 0.1f, 0.1f, {0, 0, 0, 1}, true);
    H().Step(2);
    const float reached = fader->m_alpha;
    H().Step();
    commands = widgets::Gui::Commands(World());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].color.a, reached);
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
}

}  // namespace
}  // namespace tz::test
