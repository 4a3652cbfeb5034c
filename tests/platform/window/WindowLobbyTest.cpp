// The game's lobby drawn off screen after the start-up, reached by a mouse click on the guest sign-in
// through the window's own events: the front bar's counters show as text inside their labels, the bars
// of the letterbox stay black at every window shape, Escape asks the quit question and closing the window
// asks the world to quit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFixture.h"
#include "scenes/GameLogo.h"
#include "scenes/MainRoadFixture.h"
#include "ui/frame/UIPanelMainFore.h"
#include "ui/frame/UIPanelMessagebox.h"

namespace tz::test {
namespace {

class WindowLobby : public MainRoadFixture {
  protected:
    void SetUp() override {
        MainRoadFixture::SetUp();
        GameDefine::Define::get();
        window::WindowOptions options;
        options.offscreen = true;
        std::string error;
        window_ = window::Window::Open(World(), options, error);
        ASSERT_NE(window_, nullptr) << error;
        ASSERT_TRUE(World().LoadSceneNow(World().BuildList().front()));
    }
    void TearDown() override {
        window_.reset();
        MainRoadFixture::TearDown();
    }

    // A frame as the executable runs it: the window's events, the step, the drawing.
    void Frame() {
        window_->PollEvents();
        H().Step();
        window_->Draw();
    }
    // Presses and releases the left button over the middle of the object's widget.
    bool ClickWithMouse(const engine::Node* node) {
        const auto* widget = node ? node->GetComponent<widgets::Widget>() : nullptr;
        const auto rect = widget ? window::WindowRect(*widget, window_->Box()) : std::nullopt;
        if (!rect) return false;
        const engine::Vec2 p{rect->x + rect->w / 2, rect->y + rect->h / 2};
        PushMouse(SDL_MOUSEBUTTONDOWN, p);
        Frame();
        PushMouse(SDL_MOUSEBUTTONUP, p);
        Frame();
        Frame();
        return true;
    }
    void ReachLobby() {
        auto logo = [] { return dynamic_cast<GameLogo*>(GameBasic::Instance()); };
        ASSERT_TRUE(H().StepUntil([&] { return logo() && Shown(logo()->m_btnLoginWithGuest); }, 600));
        ASSERT_TRUE(ClickWithMouse(logo()->m_btnLoginWithGuest));
        auto inLobby = [] {
            UIPanelMainFore* fore = UIPanelMainFore::get();
            return fore && Shown(fore->GetNode()) && !AutoFade::Fading();
        };
        ASSERT_TRUE(H().StepUntil(inLobby, 60 * 30));
        H().Step(30);
    }

    std::unique_ptr<window::Window> window_;
};

TEST_F(WindowLobby, TheFrontBarCountersShowAsTextInsideTheirLabelsAndTheBarsStayBlack) {
    ReachLobby();
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ASSERT_NE(fore, nullptr);
    EXPECT_EQ(TextOf(fore->m_strStamina), "25/25");
    struct Shape {
        int width, height;
        bool barsLeftRight, barsTopBottom;
    };
    for (const Shape& s :
         {Shape{540, 960, false, false}, Shape{800, 960, true, false}, Shape{540, 1300, false, true}}) {
        const std::string name = "lobby-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
        SCOPED_TRACE(name);
        window::WindowOptions options;
        options.offscreen = true;
        options.width = s.width;
        options.height = s.height;
        std::string error;
        auto view = window::Window::Open(World(), options, error);
        ASSERT_NE(view, nullptr) << error;
        const window::Letterbox& box = view->Box();
        EXPECT_EQ(box.x > 0, s.barsLeftRight);
        EXPECT_EQ(box.y > 0, s.barsTopBottom);
        window::Image image;
        ASSERT_TRUE(view->Capture(image));
        EXPECT_TRUE(view->SavePng(ScreenshotPath(name).string()));
        for (const widgets::Label* label : {fore->m_strStamina, fore->m_strCoin, fore->m_strGemCount}) {
            SCOPED_TRACE(label->GetNode()->Name());
            const auto rect = window::WindowRect(*label, box);
            ASSERT_TRUE(rect.has_value());
            EXPECT_GT(TextPixels(image, *rect), 10);
        }
        // The counters' own background is drawn, in the stand-in colour of its sprite.
        const auto counter = window::WindowRect(*fore->m_btnCoin->GetComponent<widgets::Sprite>(), box);
        EXPECT_TRUE(Near(RgbAt(image, {counter->x + 4, counter->y + counter->h / 2}),
                         RgbOf(window::NameColor("Lobby_Counter"))));
        EXPECT_EQ(LitPixelsOutside(image, box), 0);
    }
}

TEST_F(WindowLobby, EscapeAsksTheQuitQuestionAndClosingTheWindowQuits) {
    ReachLobby();
    GameBasic* scene = GameBasic::Instance();
    PushKey(SDLK_ESCAPE, true);
    Frame();
    PushKey(SDLK_ESCAPE, false);
    Frame();
    Frame();
    ASSERT_TRUE(scene->isPanelEnable("PanelMessagebox"));
    auto* box = scene->GetPanel<UIPanelMessagebox>();
    EXPECT_EQ(TextOf(box->m_strContent), widgets::LocalText::GetText("eDemand_GameExit"));
    window::Image image;
    ASSERT_TRUE(window_->Capture(image));
    EXPECT_TRUE(window_->SavePng(ScreenshotPath("lobby-quit-question.png").string()));
    const auto content = window::WindowRect(*box->m_strContent, window_->Box());
    EXPECT_GT(TextPixels(image, *content), 10);

    EXPECT_FALSE(World().QuitRequested());
    SDL_Event close{};
    close.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    window_->PollEvents();
    EXPECT_TRUE(World().QuitRequested());
}

}  // namespace
}  // namespace tz::test
