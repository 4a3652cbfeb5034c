// The game's lobby drawn off screen after the start-up, reached by a mouse click on the guest sign-in
// through the window's own events: the front bar's counters show as text inside their labels, the bars
// of the letterbox stay black at every window shape, Escape asks the quit question and closing the window
// asks the world to quit. Under Xvfb (when it is installed) the executable plays in a real window and
// a person's clicks and keys, sent with xdotool, take it to the lobby and out through the quit question,
// and through a whole stage: blocks bought and set on the board, one dragged onto its twin, the waves
// fought, the result closed.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battle/BattleLink.h"
#include "board/BoardFixture.h"
#include "board/UIPanelReady.h"
#include "board/UIPanelResult.h"
#include "board/UIPanelSelectAbility.h"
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

// The part of an XWD picture (the file Xvfb keeps its screen in with -fbdir) that a window covers.
bool ReadXwd(const fs::path& file, int left, int top, int width, int height, window::Image& image) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
    auto field = [&data](size_t i) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | data[4 * i + k];
        return v;
    };
    if (data.size() < 100 || field(11) != 32) return false;
    const size_t start = field(0) + static_cast<size_t>(field(19)) * 12, perLine = field(12);
    const bool littleEndian = field(7) == 0;
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    if (left < 0 || top < 0 || left + width > static_cast<int>(field(4)) ||
        top + height > static_cast<int>(field(5)) ||
        start + (static_cast<size_t>(top + height) - 1) * perLine + static_cast<size_t>(left + width) * 4 >
            data.size())
        return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* b =
                &data[start + static_cast<size_t>(top + y) * perLine + static_cast<size_t>(left + x) * 4];
            const uint32_t v = littleEndian
                                   ? b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24
                                   : static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
            uint32_t rgba = 0xFF;
            for (int c = 0; c < 3; ++c)
                rgba |= ((v & masks[c]) >> std::countr_zero(masks[c])) << (24 - 8 * c);
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = rgba;
        }
    return true;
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

    // Where a person clicks to sign in and start the battle, read from the same screens in this process,
    // which then goes on to the battle's ready screen.
    void ReachBoardPhase(engine::Vec2& guest, engine::Vec2& start) {
        auto logo = [] { return dynamic_cast<GameLogo*>(GameBasic::Instance()); };
        ASSERT_TRUE(H().StepUntil([&] { return logo() && Shown(logo()->m_btnLoginWithGuest); }, 600));
        guest = DesignPointOf(logo()->m_btnLoginWithGuest);
        ReachLobby();
        auto* lobby = dynamic_cast<UIPanelMainLobby*>(GameBasic::Instance()->FindPanel("PanelMainLobby"));
        ASSERT_NE(lobby, nullptr);
        start = DesignPointOf(lobby->m_btnStartBattle);
        ASSERT_TRUE(ClickWithMouse(lobby->m_btnStartBattle));
        ASSERT_TRUE(H().StepUntil(
            [] {
                return UIPanelReady::get() && Shown(UIPanelReady::get()->GetNode()) && !AutoFade::Fading();
            },
            60 * 30));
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

// The executable in a real window on a virtual display, played as a person would: clicks, drags and keys
// sent with xdotool at the window points of design points; what the display shows read from its
// framebuffer file, and the game's last frame read back as a PNG.
class XvfbSession {
  public:
    // Skips when the programs are missing; starts the display and the game in a window on it, with
    // `options` added to the game's and `seconds` its longest run.
    void Start(const fs::path& folder, const std::string& shotName,
               const std::vector<std::string>& options = {}, int seconds = 60) {
        const std::string xvfb = FindProgram("Xvfb");
        xdotool_ = FindProgram("xdotool");
        if (xvfb.empty() || xdotool_.empty())
            GTEST_SKIP() << "Xvfb and xdotool are not installed: the real-window run is skipped";
        log_ = (folder / "run.log").string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = Spawn({xvfb, "-displayfd", "3", "-screen", "0", "720x1280x24", "-nolisten", "tcp", "-fbdir",
                         folder.string()},
                        {}, log_, fds[1]);
        screenFile_ = folder / "Xvfb_screen0";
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
        std::vector<std::string> args = {
            TZ_GAME_BINARY, "--window",     "--settings", settings_.string(),
            "--screenshot", shot_.string(), "--seconds",  std::to_string(seconds)};
        args.insert(args.end(), options.begin(), options.end());
        game_ = Spawn(args,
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
        std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &left_);
        std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &top_);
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

    void Click(engine::Vec2 design) { Shell(env_ + " " + xdotool_ + MoveTo(design) + " click 1"); }
    // Presses on `from`, moves to `to` in a few steps a hand's pace apart, releases there.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        std::string command = env_ + " " + xdotool_ + MoveTo(from) + " mousedown 1";
        for (int i = 1; i <= 5; ++i) command += " sleep 0.1" + MoveTo(from + (to - from) * (i / 5.0f));
        Shell(command + " sleep 0.1 mouseup 1");
    }
    void Key(const char* key) { Shell(env_ + " " + xdotool_ + " key " + key); }
    // Clicks until `done` holds, a few times with pauses, as a person repeats a click the game was not
    // yet ready for.
    template <class P>
    bool ClickUntil(engine::Vec2 design, P&& done,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(1500)) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::this_thread::sleep_for(pause);
            Click(design);
            for (int i = 0; i < 100; ++i) {
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }
    // The guest sign-in, then the lobby's start button until the battle scene has loaded.
    void SignInAndStartBattle(engine::Vec2 guest, engine::Vec2 start) {
        ASSERT_TRUE(ClickUntil(guest, [&] { return SignedIn(); })) << Log();
        const auto inBattle = [&] { return Log().find("scene \"GamePlay\" loaded") != std::string::npos; };
        ASSERT_TRUE(ClickUntil(start, inBattle)) << Log();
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
    // What the display shows of the window now, at the window's size.
    bool Screen(window::Image& image) const {
        return ReadXwd(screenFile_, left_, top_, shown_.x * 2 + shown_.width, shown_.y * 2 + shown_.height,
                       image);
    }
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
    std::string MoveTo(engine::Vec2 design) const {
        const engine::Vec2 at = shown_.ToWindow(design);
        return " mousemove --window " + id_ + " " + std::to_string(static_cast<int>(at.x)) + " " +
               std::to_string(static_cast<int>(at.y));
    }

    std::string xdotool_, log_, env_, id_;
    int left_ = 0, top_ = 0;
    fs::path settings_, shot_, screenFile_;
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
    // The ready screen in this process gives the rectangles its labels show in.
    engine::Vec2 guest, start;
    ReachBoardPhase(guest, start);
    if (HasFatalFailure()) return;

    ProgramTempFolder folder("tz_window_xvfb_battle_");
    XvfbSession x;
    x.Start(folder.Path(), "xvfb-battle-ready.png");
    if (HasFatalFailure() || IsSkipped()) return;
    x.SignInAndStartBattle(guest, start);
    if (HasFatalFailure()) return;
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

// An item of the board as the game logs it with --verbose.
struct BoardItem {
    int kind = 0, rank = 0;
    bool placed = false;
    engine::Vec2 at, size;  // screen point of its pivot, its size in screen pixels
};
std::vector<BoardItem> ParseBoard(const std::string& text) {
    std::vector<BoardItem> items;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, ';');) {
        BoardItem i;
        char where[16] = {};
        if (std::sscanf(part.c_str(), " %d rank %d %15s at %f %f size %f %f", &i.kind, &i.rank, where,
                        &i.at.x, &i.at.y, &i.size.x, &i.size.y) == 7) {
            i.placed = std::strcmp(where, "placed") == 0;
            items.push_back(i);
        }
    }
    return items;
}
bool IsWeapon(const BoardItem& i) {
    return i.kind != GBlockBoard::kSPBlock &&
           (i.kind < GBlockBoard::kFirstPiece || i.kind > GBlockBoard::kLastPiece);
}
// Two weapon blocks of one kind and rank that can still merge: the later (a waiting one when there is
// one) and the one it goes onto.
std::optional<std::pair<BoardItem, BoardItem>> FindTwins(const std::vector<BoardItem>& items) {
    for (size_t j = items.size(); j-- > 0;)
        for (size_t i = 0; i < j; ++i)
            if (IsWeapon(items[i]) && items[i].kind == items[j].kind && items[i].rank == items[j].rank &&
                items[i].rank <= 3)
                return std::pair{items[j], items[i]};
    return std::nullopt;
}
bool Yellow(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b < 90;
}
void SaveImage(const window::Image& image, const std::string& name) {
    std::vector<uint32_t> pixels = image.pixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(IMG_SavePNG(s, ScreenshotPath(name).string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The game's log read as it grows: the screen on top and the board's items as last logged.
class LogWatch {
  public:
    explicit LogWatch(const XvfbSession& x) : x_(x) {}
    void Read() {
        const std::string log = x_.Log();
        for (size_t end; (end = log.find('\n', next_)) != std::string::npos; next_ = end + 1) {
            const std::string line = log.substr(next_, end - next_);
            if (const size_t p = line.find("screen on top: "); p != std::string::npos)
                top = line.substr(p + 15);
            if (const size_t p = line.find("] board: "); p != std::string::npos) {
                board = ParseBoard(line.substr(p + 9));
                boardLine = line;
                ++boards;
            }
        }
    }
    // Reads until `done` holds, for at most `limit`.
    template <class P>
    bool Until(P&& done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (Read(); !done(); Read()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    std::string top, boardLine;
    std::vector<BoardItem> board;
    int boards = 0;

  private:
    const XvfbSession& x_;
    size_t next_ = 0;
};

// A stage played through in the window: the first board phase's batch bought and set on the board, the
// next phases' bonus boxes opened, a block dragged onto its twin once twins come (the log and the stars
// on its cell show its rank one higher), every wave fought by the hero on its own with the abilities
// taken as they are offered, and the result closed back to the lobby. With --verbose the game logs the
// screen on top and where the board's items lie, which is how this player knows what it sees.
TEST_F(WindowLobby, UnderXvfbAPersonMergesTwinsOnTheBoardFightsTheStageAndClosesTheResult) {
    using std::chrono::milliseconds, std::chrono::seconds, std::chrono::steady_clock;
    engine::Vec2 guest, start;
    ReachBoardPhase(guest, start);
    if (HasFatalFailure()) return;
    // The controls of the battle's screens and the open cells, from the same screens in this process; the
    // board takes its cells at its first frame.
    H().Step(2);
    UIPanelReady* ready = UIPanelReady::get();
    const engine::Vec2 create = DesignPointOf(ready->m_btnCreateBlock),
                       startWave = DesignPointOf(ready->m_btnStart),
                       bonusBox = DesignPointOf(ready->m_btnClearBonusBox);
    std::vector<engine::Vec2> cells;
    for (int y = 0; y < GBlockBoard::kRows; ++y)
        for (int x = 0; x < GBlockBoard::kColumns; ++x)
            if (Board()->GetPlatState(x, y) == 1) cells.push_back(ScreenOf(CellPosition(x, y)));
    ASSERT_TRUE(BattleLink::Get().ShowSelectAbility());
    auto* choice = dynamic_cast<UIPanelSelectAbility*>(GamePlay::get()->FindPanel("PanelSelectAbility"));
    ASSERT_TRUE(choice && Shown(choice->m_content[0]->GetNode()));
    const engine::Vec2 ability = DesignPointOf(choice->m_content[0]->GetNode());
    ASSERT_TRUE(ClickWithMouse(choice->m_content[0]->GetNode()));
    BattleLink::Get().ShowResult(false);
    auto* result = dynamic_cast<UIPanelResult*>(GamePlay::get()->FindPanel("PanelResult"));
    ASSERT_TRUE(H().StepUntil([&] { return result && Shown(result->GetButtonExit()); }, 60 * 5));
    const engine::Vec2 exit = DesignPointOf(result->GetButtonExit());

    ProgramTempFolder folder("tz_window_xvfb_stage_");
    XvfbSession x;
    // With --verbose the game logs what this player needs to see; the seed gives the same first batch each
    // run; fixed 1/60 s steps drawn as fast as the machine can play the stages in a fraction of their time.
    x.Start(folder.Path(), "xvfb-stage-lobby.png", {"--verbose", "--seed", "5", "--frames", "54000"}, 900);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto giveUpAt = steady_clock::now() + seconds(150);
    x.SignInAndStartBattle(guest, start);
    if (HasFatalFailure()) return;
    LogWatch log(x);
    const auto quick = milliseconds(300);
    auto boardLogged = [&log](int before) {
        return [&log, before] {
            log.Read();
            return log.boards > before;
        };
    };

    // Sets each waiting weapon block on a free open cell.
    auto placeWaiting = [&] {
        for (int guard = 0; guard < 8; ++guard) {
            const auto waiting = std::find_if(log.board.begin(), log.board.end(),
                                              [](const BoardItem& i) { return !i.placed && IsWeapon(i); });
            const auto cell = std::find_if(cells.begin(), cells.end(), [&](engine::Vec2 c) {
                return std::none_of(log.board.begin(), log.board.end(),
                                    [&](const BoardItem& i) { return i.placed && (i.at - c).Length() < 10; });
            });
            if (waiting == log.board.end() || cell == cells.end()) return;
            const int before = log.boards;
            x.Drag(waiting->at, *cell);
            ASSERT_TRUE(log.Until(boardLogged(before), seconds(5))) << x.Log();
        }
    };
    // Drags one twin onto the other: one item fewer, the twin where it lay one rank higher, one star more.
    bool merged = false;
    auto mergeTwins = [&](const BoardItem& moved, const BoardItem& onto) {
        window::Image before, after;
        ASSERT_TRUE(x.Screen(before));
        const size_t items = log.board.size();
        const int logged = log.boards;
        x.Drag(moved.at, onto.at);
        ASSERT_TRUE(log.Until(boardLogged(logged), seconds(5))) << x.Log();
        EXPECT_EQ(log.board.size(), items - 1) << log.boardLine;
        EXPECT_TRUE(std::any_of(log.board.begin(), log.board.end(), [&](const BoardItem& i) {
            return i.kind == onto.kind && i.rank == onto.rank + 1 && (i.at - onto.at).Length() < 4;
        })) << log.boardLine;
        // The rank's stars along the bottom of the cell, over the weapon's picture.
        const engine::Vec2 c = x.Shown().ToWindow(onto.at);
        const float w = std::abs(onto.size.x) * x.Shown().ScaleX(),
                    h = std::abs(onto.size.y) * x.Shown().ScaleY();
        const SDL_FRect band{c.x - w / 2, c.y, w, h / 2};
        const int was = CountPixels(before, band, Yellow);
        int now = was;
        for (int i = 0; i < 30 && now - was <= 30; ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            ASSERT_TRUE(x.Screen(after));
            now = CountPixels(after, band, Yellow);
        }
        SaveImage(before, "xvfb-stage-before-merge.png");
        SaveImage(after, "xvfb-stage-merged.png");
        EXPECT_GT(now - was, 30) << "a star more on the merged block's cell";
        merged = true;
    };
    // Clicks until the screen is no longer on top.
    auto clickOff = [&](engine::Vec2 point, std::string_view screen) {
        return x.ClickUntil(
            point,
            [&] {
                log.Read();
                return log.top != screen;
            },
            quick);
    };
    auto playBoardPhase = [&](int phase) {
        // The first phase's SP buy a batch; the kills of a wave leave a bonus box that brings one.
        const int before = log.boards;
        ASSERT_TRUE(x.ClickUntil(phase == 1 ? create : bonusBox, boardLogged(before), quick)) << x.Log();
        if (const auto twins = FindTwins(log.board); twins && !merged)
            mergeTwins(twins->first, twins->second);
        if (HasFatalFailure()) return;
        placeWaiting();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(clickOff(startWave, "PanelReady")) << x.Log();
    };

    // Twins come by chance: a stage without them is followed by the next, as a player plays on.
    auto count = [&x](std::string_view text) {
        const std::string log = x.Log();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    int stages = 1, phases = 0, allPhases = 0;
    bool done = false;
    std::string acted;
    while (!done && steady_clock::now() < giveUpAt) {
        log.Read();
        if (log.top == acted) {
            std::this_thread::sleep_for(milliseconds(100));
            continue;
        }
        acted = log.top;
        if (acted == "PanelReady") {
            ++allPhases;
            playBoardPhase(++phases);
        } else if (acted == "PanelSelectAbility") {
            ASSERT_TRUE(clickOff(ability, "PanelSelectAbility")) << x.Log();
        } else if (acted == "PanelResult") {
            // The exit shows after a while; it leads back to the lobby.
            const int lobbies = count("scene \"GameLobby\" loaded");
            ASSERT_TRUE(x.ClickUntil(exit, [&] { return count("scene \"GameLobby\" loaded") > lobbies; }))
                << x.Log();
            done = merged || stages == 3;
        } else if (acted == "PanelMainFore" && phases > 0 && stages < 3) {
            const int battles = count("scene \"GamePlay\" loaded");
            ASSERT_TRUE(x.ClickUntil(
                start, [&] { return count("scene \"GamePlay\" loaded") > battles; }, quick))
                << x.Log();
            ++stages;
            phases = 0;
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(merged) << "no twins in " << allPhases << " board phases of " << stages << " stages\n"
                        << x.Log();
    ASSERT_TRUE(done) << "no result closed in time\n" << x.Log();
    ASSERT_TRUE(log.Until([&] { return log.top == "PanelMainFore"; }, seconds(20))) << x.Log();
    EXPECT_EQ(x.Stop(), 0) << x.Log();
    std::printf("played %d stage(s), %d board phases\n", stages, allPhases);
    window::Image image;
    x.LastFrame(image);
}

}  // namespace
}  // namespace tz::test
