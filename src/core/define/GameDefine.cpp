// The rules singleton: start-up, options, language, frame rate and the per-frame housekeeping.
#include "core/define/GameDefine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "core/define/AudioManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/player/BigNumber.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/UiInput.h"

namespace GameDefine {

namespace {

constexpr float kSoundGuardPeriod = 0.05f;
constexpr float kClickHoldWhileFading = 0.2f;
constexpr float kHeartbeatSeconds = 300;
// In seconds, which makes 10,000 hours. OnFrame tests it before adding, so the total can pass it
// by less than one frame's step.
constexpr double kTotalPlayTimeLimit = 36'000'000;
constexpr std::string_view kAnalyticsCategory = "VizeDorizir";

engine::StoredSettings& Settings() {
    return engine::StoredSettings::Global();
}

}  // namespace

// ---- the singleton ----

Define* Define::get() {
    // Quick path for every call after the first; a missing world is logged and gives null, so
    // callers outside a world must check the result.
    if (instance) return instance;
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("the game rules need a world");
        return nullptr;
    }
    engine::Node* node = world->CreateNode("Define");
    // Its creation step registers it and runs the start-up at once.
    node->AddComponent<Define>();
    return instance;
}

void Define::OnCreate() {
    // A second object neither registers nor repeats the start-up, and OnDestroy ignores it because
    // it is not the instance.
    if (instance) {
        engine::LogWarning("a second game rules object was made; the first one stays in charge");
        return;
    }
    // Set before the start-up runs, so that a get() call made from within RunStartUp returns this
    // object instead of creating another one.
    instance = this;
    RunStartUp();
}

// The order matters: read_option sets the language index that SettingLanguage loads, and the
// power-saving switch that InitializeDefine needs for the frame rate.
void Define::RunStartUp() {
    GetWorld().KeepAcrossScenes(GetNode());
    BigNumber::Initialize();
    read_option();
    SettingLanguage();
    realtimeSinceStartupMilliseconds = AndroidPluginUtil::GetElapsedRealtime();
    _OSType = OSType::ANDROID;
    InitializeDefine();
    PlayerCounters::ApplyNewGameDefaults();
}

void Define::InitializeDefine() {
    const engine::Config& config = engine::Config::Global();
    // All trailing slashes are cut, not just one: "base//" becomes "base". An empty value stays
    // empty.
    _HostURL = config.Get("baseAddress");
    while (!_HostURL.empty() && _HostURL.back() == '/') _HostURL.pop_back();
    app_bundle_idnr = config.Get("bundleId");
    // An identifier that is missing or not a number becomes 0.
    app_idnr = engine::ParseInt64(config.Get("appStoreId")).value_or(0);

    // The name is drawn once and stored under "C1", so later starts read the same name back
    // instead of drawing a new one.
    if (Settings().HasKey("C1")) {
        UserName = Settings().GetString("C1");
    } else {
        UserName = "Player" + std::to_string(engine::Random::Gameplay().Range(1'000'000, 9'999'999));
        Settings().SetString("C1", UserName);
    }
    SetTargetFrameRate(0);
    // Seeding comes after the name draw above, so a fixed seed gives the same stream whether or
    // not this start had to draw a name.
    SeedRandom();
    screenwidth = static_cast<int32_t>(GetWorld().ScreenWidth());
    screenheight = static_cast<int32_t>(GetWorld().ScreenHeight());
    LoadingSoundFiles();
    BalanceFormulas::Initialize();
}

// The game seeds its stream from the clock's milliseconds; a configured or stored "randomSeed" fixes
// it instead, so a run can be replayed.
void Define::SeedRandom() {
    // The configured value wins over the stored one. A stored key is read as text first and as an
    // integer if that does not parse, so its mere presence fixes the seed.
    std::optional<int64_t> fixed = engine::ParseInt64(engine::Config::Global().Get("randomSeed"));
    if (!fixed && Settings().HasKey("randomSeed")) {
        fixed = engine::ParseInt64(Settings().GetString("randomSeed"));
        if (!fixed) fixed = Settings().GetInt("randomSeed");
    }
    if (fixed) {
        engine::Random::Gameplay().Seed(static_cast<uint64_t>(*fixed));
        return;
    }
    const auto local = engine::Clock().LocalNow().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(local).count();
    // Keeps the millisecond part in 0 to 999 even for a negative count, since C++ remainders keep
    // the sign: 1234 gives 234, and -1 gives -1 + 1000 = 999.
    engine::Random::Gameplay().Seed(static_cast<uint64_t>(((ms % 1000) + 1000) % 1000));
}

// Forgets the instance without destroying its object; if that object is destroyed later, OnDestroy
// returns early and sends no play time.
void Define::ResetStatics() {
    _OSType = OSType::ANDROID;
    app_idnr = 0;
    app_bundle_idnr.clear();
    _HostURL.clear();
    screenwidth = 1200;
    screenheight = 640;
    target_screen_width = 1200;
    target_screen_height = 640;
    isNewBuildVersion = false;
    isPause = false;
    isAppReady = false;
    UserName.clear();
    country = "US";
    ipaddress.clear();
    gtime = LongCounterArray(2);
    realtimeSinceStartupMilliseconds = 0;
    timerInterstitial = 0;
    isVideoRunning = false;
    isHorizontalScreen = false;
    isApplicationQuit = false;
    isApplicationPause = false;
    fadingQuery = nullptr;
    enablesound = 5;
    enablemusic = 5;
    enablealarm = 1;
    enablePowerSaving = 0;
    enableLvRound = 1;
    enableExponential = 1;
    language = 0;
    lastCurvePoint2D = {};
    lastCurvePoint3D = {};
    instance = nullptr;
}

// ---- options, language, frame rate ----

int32_t Define::DefaultLanguageFor(services::SystemLanguage deviceLanguage) {
    using L = services::SystemLanguage;
    // The results are indexes into kLanguageNames, so both must change together. Only 0 to 8 come
    // out of here; 9 and 10 can only come from a stored choice.
    switch (deviceLanguage) {
        case L::Korean:
            return 1;
        case L::Japanese:
            return 2;
        case L::Spanish:
            return 3;
        case L::Chinese:
        case L::ChineseTraditional:
            return 4;
        case L::French:
            return 5;
        case L::German:
            return 6;
        case L::Portuguese:
            return 7;
        case L::Russian:
            return 8;
        default:
            return 0;
    }
}

void Define::read_option() {
    // Used only while "languageType" is not stored. Nothing is written here, so until save_option
    // runs each start follows the device language.
    const int32_t defaultLanguage = DefaultLanguageFor(GetSystemLanguage());
    engine::StoredSettings& s = Settings();
    enablesound = s.GetInt("enablesound", 5);
    enablemusic = s.GetInt("enablemusic", 5);
    enablealarm = s.GetInt("enablealarm", 1);
    enablePowerSaving = s.GetInt("enablePowerSaving", 0);
    enableLvRound = s.GetInt("enableLvRound", 1);
    enableExponential = s.GetInt("enableExponential", 0);
    language = s.GetInt("languageType", defaultLanguage);
    // The unit-letter display is retired; every player sees scientific numbers.
    enableExponential = 1;
    // The manager is null while the application quits. Steps 0 to 10 become volumes 0 to 1, so the
    // default step 5 gives 0.5.
    if (AudioManager* audio = AudioManager::get()) {
        audio->SetBGMVolume(enablemusic / 10.0f);
        audio->SetSFXVolume(enablesound / 10.0f);
    }
}

void Define::save_option() {
    engine::StoredSettings& s = Settings();
    s.SetInt("enablesound", enablesound);
    s.SetInt("enablemusic", enablemusic);
    s.SetInt("enablealarm", enablealarm);
    s.SetInt("enablePowerSaving", enablePowerSaving);
    s.SetInt("enableLvRound", enableLvRound);
    s.SetInt("enableExponential", enableExponential);
    s.SetInt("languageType", language);
    s.Save();
}

std::string Define::GetLanguage() {
    // An index outside the table, such as -1 or 11 from a stored setting, falls back to English
    // instead of reading past the array.
    if (language >= 1 && language < static_cast<int32_t>(kLanguageNames.size()))
        return std::string(kLanguageNames[static_cast<size_t>(language)]);
    return std::string(kLanguageNames[0]);
}

void Define::SettingLanguage() {
    const std::string name = GetLanguage();
    if (widgets::LocalText::Load("Language/" + name)) return;
    // A build without this language still shows texts rather than bare keys.
    if (name != kLanguageNames[0]) {
        engine::LogWarning("language \"{}\" is missing; showing English", name);
        widgets::LocalText::Load("Language/" + std::string(kLanguageNames[0]));
    }
}

services::SystemLanguage Define::GetSystemLanguage() {
    return services::Get().Device().Info().language;
}

std::string Define::GetStringLanguage() {
    return services::Get().Device().Info().languageCode;
}

int Define::SetTargetFrameRate(int rate) {
    // With 0 the power-saving option decides: 40 when it is on, else 60. The rate is returned even
    // when there is no world to apply it to.
    if (rate <= 0) rate = GetTargetFrameRate();
    if (engine::World* world = engine::World::Current()) world->GetTime().targetFrameRate = rate;
    return rate;
}

std::string Define::ToExpAlphabet(double value, bool grouped) {
    return BigNumber::ToExpAlphabet(value, grouped, enableExponential > 0);
}

void Define::SendGoogleAnalyticsEvent(std::string_view category, std::string_view name,
                                      std::string_view value) {
    // Any event, not just the heartbeat, restarts the count, so the heartbeat goes out only after
    // a quiet stretch.
    secondsSinceAnalyticsEvent = 0;
    services::AnalyticsEvent event;
    event.name = std::string(category);
    event.parameters.emplace_back(std::string(name), std::string(value));
    services::Get().Analytics().LogEvent(event);
}

// ---- per frame and once a second ----

void Define::OnFrame() {
    // Two clocks are used below: unscaled time for work that must go on while the game is paused
    // or slowed, and smoothed game time for play counters.
    const engine::Time& time = GetWorld().GetTime();
    const float realDt = time.unscaledDeltaTime;

    soundGuardTimer += realDt;
    if (soundGuardTimer >= kSoundGuardPeriod) {
        PurgeOneRecentSound(time.realtimeSinceStartup);
        soundGuardTimer = 0;
    }

    PlayerValues::TickQueuedSaves(realDt);

    widgets::UiInput& input = widgets::UiInput::Of(GetWorld());
    // The hold is renewed on each frame of a fade and then runs down, so clicks stay held shortly
    // after it ends. At 0.016 s a frame, 0.2 s reaches 0 on the 13th frame, where max stops it
    // from going negative.
    if (fadingQuery && fadingQuery()) {
        input.SetClickDelay(kClickHoldWhileFading);
    } else if (input.ClickDelay() > 0) {
        input.SetClickDelay(std::max(0.0f, input.ClickDelay() - realDt));
    }

    // Everything above runs even while paused or before the game is ready; the once-a-second work
    // and the play time below do not.
    if (isPause || !isAppReady) return;

    const float dt = time.smoothDeltaTime;
    secondTimer += dt;
    if (secondTimer >= 1.0f) {
        // Reset to 0 rather than reduced by 1, so a long frame of 3 s causes one tick, not three,
        // and the leftover fraction is dropped.
        secondTimer = 0;
        OnEverySecond();
    }
    PlayerCounters::runPlayTime += dt;
    if (PlayerCounters::totalPlayTime < kTotalPlayTimeLimit) PlayerCounters::totalPlayTime += dt;
    secondsSinceAnalyticsEvent += dt;
}

void Define::OnEverySecond() {
    realtimeSinceStartupMilliseconds = AndroidPluginUtil::GetElapsedRealtime();
    // The count starts at 600, above the limit of 300, so the first tick sends a heartbeat at once
    // unless another event was logged before it.
    if (secondsSinceAnalyticsEvent > kHeartbeatSeconds)
        SendGoogleAnalyticsEvent(kAnalyticsCategory, "Stage5Lv",
                                 std::to_string(PlayerCounters::GetStageProgress() / 5));
    // A table that fails to load must not stop the rest of the tick: the interstitial count runs on.
    try {
        PlayerValues::RunPeriodicCheck();
    } catch (const std::exception& e) {
        engine::LogError("daily check failed: {}", e.what());
    }
    // Counts ticks, each standing for about one second of unpaused play.
    timerInterstitial += 1;
}

void Define::OnAppPause(bool paused) {
    // Separate from isPause, which OnFrame checks: going to the background does not by itself
    // switch off the once-a-second work.
    isApplicationPause = paused;
    // Back from the background: the next tick follows soon, so daily rules catch up at once.
    if (!paused) secondTimer = 0.9f;
}

void Define::OnAppQuit() {
    isApplicationQuit = true;
    isApplicationPause = true;
}

void Define::OnDestroy() {
    // Only the registered object clears the pointer and reports, so removing a duplicate leaves
    // the running singleton in place.
    if (instance != this) return;
    instance = nullptr;
    // Whole hours of this run, capped at 10: 5400 s gives 1 and 90,000 s (25 hours) gives 10.
    const int64_t hours =
        std::clamp<int64_t>(static_cast<int64_t>(PlayerCounters::runPlayTime / 3600), 0, 10);
    SendGoogleAnalyticsEvent(kAnalyticsCategory, "PlayTime", std::to_string(hours));
}

}  // namespace GameDefine
