// The game's lobby drawn off screen after the start-up, reached by a mouse click on the guest sign-in
// through the window's own events: the front bar's counters show as text inside their labels, the bars
// of the letterbox stay black at every window shape, Escape asks the quit question and closing the window
// asks the world to quit. Under Xvfb (when it is installed) the executable plays in a real window and
// a person's clicks and keys, sent with xdotool, take it to the lobby and out through the quit question.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/BoardFixture.h"
#include "board/UIPanelReady.h"
#include "frame/GameLogo.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFixture.h"
#include "support/TempFolder.h"

extern char** environ;

namespace tz::test {
namespace {

namespace fs = std::filesystem;

std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    return {};
}

// A child process with `env` added to ours; its output goes to `log`.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env, const std::string& log,
            int keepFd = -1) {
    std::vector<std::string> envStrings(env);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to `limit` for the process to end: its exit code (-1 for a signal), nullopt while it runs.
std::optional<int> TryWait(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

// The same, killing a process still running at the end (-1).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    if (auto code = TryWait(pid, limit)) return *code;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return -1;
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game as the executable sets it up: the battle and its screens are there behind the lobby.
class WindowLobby : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Offline as the executable plays without a back end: requests fail at once, not after a look-up.
        engine::Config::Global().Set("network", "none");
        engine::World& world = World();
        world.AddHook(engine::World::HookStage::Input,
                      [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
        GameDefine::Define::get();
        window_ = OpenOffscreen(World());
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(World().LoadSceneNow(World().BuildList().front()));
    }
    void TearDown() override {
        window_.reset();
        BoardFixture::TearDown();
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
    engine::Vec2 DesignPointOf(const engine::Node* node) {
        const auto p = node ? ScreenPointOf(*node) : std::nullopt;
        EXPECT_TRUE(p.has_value());
        return p.value_or(engine::Vec2{});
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
        auto view = OpenOffscreen(World(), s.width, s.height);
        ASSERT_NE(view, nullptr);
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

// The executable's screenshot needs no display: off screen it writes the last frame of its run; a
// window asked for where there is no display is refused with an error instead.
TEST(WindowExecutable, AScreenshotIsDrawnOffScreenAndAWindowWithoutADisplayIsRefused) {
    ProgramTempFolder folder("tz_window_shot_");
    const std::string log = (folder.Path() / "run.log").string();
    const fs::path shot = ScreenshotPath("start-up-frame-60.png");
    fs::remove(shot);
    const std::vector<std::string> noDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
    const pid_t run = Spawn({TZ_GAME_BINARY, "--settings", (folder.Path() / "a").string(), "--frames", "60",
                             "--screenshot", shot.string()},
                            noDisplay, log);
    ASSERT_GT(run, 0);
    EXPECT_EQ(WaitFor(run, std::chrono::seconds(30)), 0) << ReadFile(log);
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    SDL_FreeSurface(image);

    const pid_t windowed =
        Spawn({TZ_GAME_BINARY, "--settings", (folder.Path() / "b").string(), "--window", "--frames", "5"},
              noDisplay, log);
    ASSERT_GT(windowed, 0);
    EXPECT_EQ(WaitFor(windowed, std::chrono::seconds(30)), 1);
    EXPECT_NE(ReadFile(log).find("cannot open the window"), std::string::npos) << ReadFile(log);
}

// The executable in a real window on a virtual display, played as a person would: clicks and keys sent
// with xdotool at the window points of design points, and its last frame read back as a PNG.
class XvfbSession {
  public:
    // Skips when the programs are missing; starts the display and the game in a window on it.
    void Start(const fs::path& folder, const std::string& shotName) {
        const std::string xvfb = FindProgram("Xvfb");
        xdotool_ = FindProgram("xdotool");
        if (xvfb.empty() || xdotool_.empty())
            GTEST_SKIP() << "Xvfb and xdotool are not installed: the real-window run is skipped";
        log_ = (folder / "run.log").string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = Spawn({xvfb, "-displayfd", "3", "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {},
                        log_, fds[1]);
        close(fds[1]);
        ASSERT_GT(server_, 0);
        std::string display;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') display += c;
        close(fds[0]);
        ASSERT_FALSE(display.empty()) << Log();
        env_ = "DISPLAY=:" + display;

        settings_ = folder / "settings";
        shot_ = ScreenshotPath(shotName);
        fs::remove(shot_);
        // A player past the tutorial, whose overlay would dim the screens the last frame shows.
        fs::create_directories(settings_);
        std::ofstream(settings_ / "settings.json") << R"({"Ad": 100})";
        game_ = Spawn({TZ_GAME_BINARY, "--window", "--settings", settings_.string(), "--screenshot",
                       shot_.string(), "--seconds", "60"},
                      // A display connection keeps allocations of the system's libraries (D-Bus, the X
                      // driver) to the end of the process: not ours to report.
                      {env_, "ASAN_OPTIONS=detect_leaks=0"}, log_);
        ASSERT_GT(game_, 0);
        id_ = Shell(env_ + " timeout 20 " + xdotool_ +
                    " search --sync --onlyvisible --name Tzorvanimelka | head -1");
        ASSERT_FALSE(id_.empty()) << Log();
        id_.pop_back();
        const std::string geometry = Shell(env_ + " " + xdotool_ + " getwindowgeometry --shell " + id_);
        int width = 0, height = 0;
        std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
        std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
        ASSERT_GT(width, 0) << geometry;
        shown_ = window::Letterbox::Fit(width, height, 1080, 1920);
    }
    ~XvfbSession() {
        if (game_ > 0 && !exited_) WaitFor(game_, std::chrono::seconds(0));
        if (server_ > 0) {
            kill(server_, SIGTERM);
            WaitFor(server_, std::chrono::seconds(5));
        }
    }

    void Click(engine::Vec2 design) {
        const engine::Vec2 at = shown_.ToWindow(design);
        Shell(env_ + " " + xdotool_ + " mousemove --window " + id_ + " " +
              std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)) +
              " click 1");
    }
    void Key(const char* key) { Shell(env_ + " " + xdotool_ + " key " + key); }
    // Clicks until `done` holds, a few times with pauses, as a person repeats a click the game was not
    // yet ready for.
    template <class P>
    bool ClickUntil(engine::Vec2 design, P&& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            Click(design);
            for (int i = 0; i < 100; ++i) {
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }
    bool SignedIn() const {
        return ReadFile(settings_ / "settings.json").find("\"Ae\": 1") != std::string::npos;
    }
    std::optional<int> TryExit(std::chrono::milliseconds limit) {
        auto code = TryWait(game_, limit);
        exited_ = code.has_value();
        return code;
    }
    // Stops the game as the system does (its quit path: settings saved, the last frame written).
    int Stop() {
        kill(game_, SIGTERM);
        exited_ = true;
        return WaitFor(game_, std::chrono::seconds(10));
    }
    std::string Log() const { return ReadFile(log_); }
    const window::Letterbox& Shown() const { return shown_; }

    // The last frame, at the window's size.
    void LastFrame(window::Image& image) const {
        SDL_Surface* loaded = IMG_Load(shot_.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        image.width = rgba->w;
        image.height = rgba->h;
        image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w)],
                        static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4);
        SDL_FreeSurface(rgba);
        EXPECT_EQ(image.width, shown_.x * 2 + shown_.width);
        EXPECT_EQ(LitPixelsOutside(image, shown_), 0);
    }

  private:
    std::string xdotool_, log_, env_, id_;
    fs::path settings_, shot_;
    pid_t server_ = -1, game_ = -1;
    bool exited_ = false;
    window::Letterbox shown_;
};

// The guest sign-in, then in the lobby Escape and the quit question's OK, which ends the game through its
// quit path (settings saved, the last frame written as a PNG).
TEST_F(WindowLobby, UnderXvfbAPersonClicksThroughToTheLobbyAndQuits) {
    // Where the buttons are, from the same screens in this process.
    auto logo = [] { return dynamic_cast<GameLogo*>(GameBasic::Instance()); };
    ASSERT_TRUE(H().StepUntil([&] { return logo() && Shown(logo()->m_btnLoginWithGuest); }, 600));
    const engine::Vec2 guest = DesignPointOf(logo()->m_btnLoginWithGuest);
    ReachLobby();
    H().PressBack();
    H().Step(3);
    auto* box = GameBasic::Instance()->GetPanel<UIPanelMessagebox>();
    ASSERT_TRUE(Shown(box->GetNode()));
    const engine::Vec2 ok = DesignPointOf(box->m_btnOK);

    ProgramTempFolder folder("tz_window_xvfb_");
    XvfbSession x;
    x.Start(folder.Path(), "xvfb-lobby.png");
    if (HasFatalFailure() || IsSkipped()) return;
    // The sign-in is stored once the start-up has finished.
    ASSERT_TRUE(x.ClickUntil(guest, [&] { return x.SignedIn(); })) << x.Log();
    // Once the fade into the lobby is over, Escape asks the quit question; a key pressed before that is
    // tried again, as a person would.
    std::optional<int> code;
    for (int attempt = 0; attempt < 4 && !code; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        x.Key("Escape");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        x.Click(ok);
        code = x.TryExit(std::chrono::seconds(3));
    }
    if (!code) code = x.Stop();
    EXPECT_EQ(code, 0) << x.Log();

    window::Image image;
    x.LastFrame(image);
    UIPanelMainFore* fore = UIPanelMainFore::get();
    for (const widgets::Label* label : {fore->m_strStamina, fore->m_strCoin, fore->m_strGemCount})
        EXPECT_GT(TextPixels(image, *window::WindowRect(*label, x.Shown())), 10) << label->GetNode()->Name();
}

// The same sign-in, then the lobby's start button: the battle loads and its ready screen shows over the
// board in the window.
TEST_F(WindowLobby, UnderXvfbAPersonClicksFromTheLobbyIntoTheBattle) {
    auto logo = [] { return dynamic_cast<GameLogo*>(GameBasic::Instance()); };
    ASSERT_TRUE(H().StepUntil([&] { return logo() && Shown(logo()->m_btnLoginWithGuest); }, 600));
    const engine::Vec2 guest = DesignPointOf(logo()->m_btnLoginWithGuest);
    ReachLobby();
    auto* lobby = dynamic_cast<UIPanelMainLobby*>(GameBasic::Instance()->FindPanel("PanelMainLobby"));
    ASSERT_NE(lobby, nullptr);
    const engine::Vec2 start = DesignPointOf(lobby->m_btnStartBattle);
    // The ready screen in this process gives the rectangles its labels show in.
    ASSERT_TRUE(ClickWithMouse(lobby->m_btnStartBattle));
    ASSERT_TRUE(H().StepUntil(
        [] { return UIPanelReady::get() && Shown(UIPanelReady::get()->GetNode()) && !AutoFade::Fading(); },
        60 * 30));

    ProgramTempFolder folder("tz_window_xvfb_battle_");
    XvfbSession x;
    x.Start(folder.Path(), "xvfb-battle-ready.png");
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(x.ClickUntil(guest, [&] { return x.SignedIn(); })) << x.Log();
    const auto inBattle = [&] { return x.Log().find("scene \"GamePlay\" loaded") != std::string::npos; };
    ASSERT_TRUE(x.ClickUntil(start, inBattle)) << x.Log();
    // The fade into the battle ends before the board phase is shown.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(x.Stop(), 0) << x.Log();

    window::Image image;
    x.LastFrame(image);
    UIPanelReady* ready = UIPanelReady::get();
    for (const engine::Node* button : {ready->m_btnStart, ready->m_btnCreateBlock})
        EXPECT_GT(TextPixels(image, *window::WindowRect(*button->GetComponent<widgets::Widget>(), x.Shown())),
                  10)
            << button->Name();
    EXPECT_GT(TextPixels(image, *window::WindowRect(*ready->m_strCostOfSP, x.Shown())), 5);
}

}  // namespace
}  // namespace tz::test
