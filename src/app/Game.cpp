#include "app/Game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "account/AccountScreens.h"
#include "app/AutoPlayer.h"
#include "app/GameFrameLink.h"
#include "app/WindowModule.h"
#include "battle/BattleScene.h"
#include "board/BoardResources.h"
#include "core/tables/AllTables.h"
#include "frame/GameBasic.h"
#include "frame/GameScenes.h"
#include "online/OnlineStartup.h"
#include "online/ServerRequestClient.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "progression/GrowthScreens.h"
#include "progression/ProgressionScreens.h"
#include "shop/ShopResources.h"

#ifndef TZ_DEFAULT_RESOURCE_ROOT
#define TZ_DEFAULT_RESOURCE_ROOT "resources"
#endif
#ifndef TZ_DEFAULT_CONFIG
#define TZ_DEFAULT_CONFIG "config/game.json"
#endif

namespace tz {

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) {
    g_stop = true;
}

constexpr float kFixedStep = 1.0f / 60.0f;
// The scripted player needs no real-time pacing; it runs the game clock this many times faster than the
// wall clock, which still leaves a back end on the network its time to answer.
constexpr double kAutoplaySpeed = 10;
constexpr uint64_t kAutoplaySeed = 1;
// Game seconds the scripted player may take before the run counts as failed.
constexpr double kAutoplayLimitSeconds = 1200;
constexpr int kAutoplayFailed = 3;

std::string WithoutTrailingSlash(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// With debug logging, a window's run names each screen that comes on top once it has opened, so someone
// watching the log knows what a player could press.
void LogScreenOnTop(std::string& shown) {
    const GameBasic* scene = GameBasic::Instance();
    std::string top = scene ? scene->GetEnableFrontPanelName() : std::string();
    if (top == shown) return;
    engine::LogDebug("screen on top: {}", top.empty() ? "none" : top);
    shown = std::move(top);
}

}  // namespace

void RegisterGameScenes(engine::World& world) {
    // Build index 0 is the scene-change scene; the game's scenes join the list as they are built.
    RegisterMainRoadScenes(world);
    RegisterBattleScene(world);
    RegisterShopResources();
    RegisterProgressionScreens();
    RegisterAccountScreens();
    RegisterGrowthScreens();
    InstallBoardLink();
}

bool SetUpWorld(engine::World& world, const AppOptions& options) {
    engine::SetLogLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    auto& config = engine::Config::Global();
    const std::string configFile = options.configFile.empty() ? TZ_DEFAULT_CONFIG : options.configFile;
    if (!config.LoadFile(configFile)) return false;
    if (!options.backend.empty()) {
        config.Set("baseAddress", options.backend);
        // The consent service is one of the back end's functions.
        config.Set("consentMessageAddress", WithoutTrailingSlash(options.backend) + "/getGDPRMessageNew");
    }
    if (!options.caFile.empty()) config.Set("caFile", options.caFile);
    for (const char* key : {"baseAddress", "consentMessageAddress"}) {
        const std::string address = config.Get(key);
        if (!address.empty() && !ServerRequestClient::IsHttpsAddress(address)) {
            engine::LogError("the back-end address {} must start with https://", key);
            return false;
        }
    }
    // Without a back end the game plays offline: every request then fails at once instead of waiting.
    if (config.Get("baseAddress").empty() && config.Get("network").empty()) config.Set("network", "none");
    // The scripted player replays alike run after run: without --seed it plays on a fixed one.
    const bool seedFixed = options.seed.has_value() || options.autoplay;
    const uint64_t fixedSeed = options.seed.has_value() ? *options.seed : kAutoplaySeed;
    // The game rules seed their generator from the clock unless a seed is configured.
    if (seedFixed) config.Set("randomSeed", std::to_string(fixedSeed));
    world.GetResources().SetRoot(options.resourceRoot.empty() ? TZ_DEFAULT_RESOURCE_ROOT
                                                              : options.resourceRoot);
    const std::filesystem::path settingsFolder = engine::StoredSettings::DefaultFolder(options.settingsDir);
    if (!engine::StoredSettings::Global().Open(settingsFolder))
        engine::LogWarning("settings are kept in memory only this run");
    // The stand-in store keeps its orders beside the settings, so an order number never comes twice.
    services::LocalStoreOptions storeOptions;
    storeOptions.folder = settingsFolder;
    storeOptions.folderOwner = &engine::StoredSettings::Global();
    services::Get().SetStore(std::make_unique<services::LocalStore>(std::move(storeOptions)));
    if (!options.deviceLanguage.empty()) {
        const auto language = services::ParseSystemLanguage(options.deviceLanguage);
        if (!language) {
            engine::LogError("unknown device language {}", options.deviceLanguage);
            return false;
        }
        services::LocalDeviceOptions device;
        device.info.language = *language;
        services::Get().SetDevice(std::make_unique<services::LocalDevice>(std::move(device)));
    }
    // A fixed seed replays a whole run; otherwise the clock seeds the game's stream.
    const uint64_t seed =
        seedFixed ? fixedSeed
                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Gameplay().Seed(seed);
    engine::Random::Cosmetic().Seed(seed ^ 0x9E3779B97F4A7C15ull);
    // The phone's services deliver their events at the start of a frame, on the main thread.
    world.AddHook(engine::World::HookStage::Input,
                  [&world] { services::Get().Update(world.GetTime().unscaledDeltaTime); });
    InstallOnline();
    GameFrameLink::InstallGameLink();
    RegisterGameScenes(world);
    return true;
}

int RunGame(const AppOptions& options) {
    engine::World world;
    if (!SetUpWorld(world, options)) return 1;
    // A damaged table would otherwise fail again on every later use, in the middle of play.
    if (const std::string error = LoadAllTables(); !error.empty()) {
        engine::LogError("cannot start: a balance table cannot be read: {}", error);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!world.LoadSceneNow(world.BuildList().front())) return 1;
    AutoPlayer* player = options.autoplay ? AutoPlayer::Start(world, stdout) : nullptr;
    // A screenshot without a window is drawn off screen, which needs no display.
    std::unique_ptr<window::View> view;
    if (options.window || !options.screenshot.empty()) {
        window::WindowOptions windowOptions;
        windowOptions.offscreen = !options.window;
        // A font with the glyphs of other scripts can stand in (TZ_FONTFILE).
        if (const std::string font = engine::Config::Global().Get("fontFile"); !font.empty())
            windowOptions.fontFile = font;
        std::string error;
        view = OpenWindow(world, windowOptions, error);
        if (!view) {
            engine::LogError("cannot open the window: {}", error);
            return 1;
        }
    }

    using clock = std::chrono::steady_clock;
    // A frame count or the scripted player steps a fixed dt; otherwise the loop follows the wall clock.
    const bool fixedStep = options.frames.has_value() || player;
    // A window stays until it is closed.
    const double defaultLimit =
        player ? kAutoplayLimitSeconds : (options.frames || options.window ? 1e18 : 10.0);
    // In a window the scripted player plays at the speed a person could follow.
    const double autoplaySpeed = options.window ? 1 : kAutoplaySpeed;
    const double limitSeconds = options.seconds.value_or(defaultLimit);
    const int64_t limitFrames = options.frames.value_or(INT64_MAX);
    auto last = clock::now();
    double elapsed = 0;
    int64_t frames = 0;
    const bool watchScreens = options.window && options.verbose;
    std::string screenOnTop;
    while (!g_stop && !world.QuitRequested() && frames < limitFrames && elapsed < limitSeconds) {
        if (player && player->Done()) break;
        float dt;
        if (fixedStep) {
            dt = kFixedStep;
            if (player && !options.frames) {
                last += std::chrono::duration_cast<clock::duration>(
                    std::chrono::duration<double>(dt / autoplaySpeed));
                std::this_thread::sleep_until(last);
            }
        } else {
            // Pace the loop to the target frame rate (60 when the game sets none).
            int fps = world.GetTime().targetFrameRate > 0 ? world.GetTime().targetFrameRate : 60;
            auto next = last + std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
            auto now = clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (options.window) view->PollEvents();
        world.Step(dt);
        if (options.window) view->Draw();
        if (watchScreens) LogScreenOnTop(screenOnTop);
        elapsed += dt;
        ++frames;
    }
    const bool shotFailed = !options.screenshot.empty() && !view->SavePng(options.screenshot);
    world.SendAppQuit();
    engine::StoredSettings::Global().Save();
    engine::LogInfo("stopped after {} frames ({:.1f} s)", frames, elapsed);
    if (shotFailed) return 1;
    if (player && !player->Succeeded()) {
        if (!player->Done()) std::fprintf(stdout, "[autoplay] stopped before the script ended\n");
        return kAutoplayFailed;
    }
    return 0;
}

}  // namespace tz
