/*
 * Carries a rewarded video from its request to a success or failure callback, and shows
 * interstitials once a counter has run high enough. A request stores both callbacks, arms the
 * watchdog and asks the service to show; the service's events then disarm the watchdog, mark the
 * reward or report the failure. If no event arrives in time, OnFrame reports the failure itself.
 * Both endings pass through EndVideo, which drops both callbacks, so the first ending uses them
 * up.
 */
#include "shop/AdvertManager.h"

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"

namespace {

constexpr float kInitializeDelay = 1;

// Both endings call this before the caller's handler, so the handler runs with the loading bar
// gone, the game unpaused and the music back.
void ResumeGame() {
    if (GameBasic* scene = GameBasic::Instance()) {
        scene->ShowLoadingBar(false, 0);
        scene->SetGamePause(false, 1);
    }
    if (AudioManager::isActivity())
        if (AudioManager* audio = AudioManager::get()) audio->ResumeBGA();
}

}  // namespace

std::string AdsManager::ApplicationKey() {
    return engine::Config::Global().Get("advertAppKey");
}

std::string AdsManager::InterstitialUnit() {
    return engine::Config::Global().Get("interstitialAdUnit");
}

services::IAdverts& AdsManager::Service() const {
    return services::Get().Adverts();
}

void AdsManager::OnCreate() {
    instance = this;
    if (!GetNode()->Parent()) GetWorld().KeepAcrossScenes(GetNode());
    isTestSuiteMode = false;
}

void AdsManager::OnDestroy() {
    // A manager that has since been replaced must not clear the pointer to its successor.
    if (instance == this) instance = nullptr;
}

void AdsManager::OnStart() {
    // Without an application key nothing is subscribed and isInitialized stays false, so rewarded
    // requests end in the not-ready failure.
    if (ApplicationKey().empty()) return;
    services::IAdverts& adverts = Service();
    if (engine::NetworkReachability() != engine::Reachability::None) {
        isInitialized = true;
        adverts.ValidateIntegration();
        std::string userId = GameDefine::Define::UserName;
        if (services::Get().GameAccount().IsSignedIn()) userId = GameDefine::Define::GetGameCenterIdnr();
        adverts.Init(ApplicationKey(), userId, {"rewarded"});
        adverts.SetAdaptersDebug(false);
        // With nothing stored the default of 1 applies, so consent is passed as true until a value
        // of 0 or less is saved.
        adverts.SetConsent(engine::StoredSettings::Global().GetInt("isProvision", 1) > 0);
        // The delay lets OnStart finish first: hasInterstitial is set further down, and a direct
        // call here would find it false and load nothing.
        Invoke([this] { Initialize(); }, kInitializeDelay);
    }
    if (isTestSuiteMode) adverts.SetMetaData("is_test_suite", "enable");
    SubscribeEvents();
    if (!InterstitialUnit().empty()) {
        adverts.CreateInterstitial(InterstitialUnit());
        hasInterstitial = true;
    }
}

void AdsManager::SubscribeEvents() {
    services::AdEvents events;
    events.onInitSucceeded = [this] {
        if (isTestSuiteMode) Service().LaunchTestSuite();
    };
    events.onOpened = [this](services::AdKind kind) {
        // The watchdog covers only the wait for the video to open, so a video longer than 15
        // seconds is not cut off as a failure.
        if (kind == services::AdKind::Rewarded) watchdogStart = 0;
    };
    events.onAvailable = [this](services::AdKind kind) {
        if (kind == services::AdKind::Rewarded) isLoadingVideoCompleted = kVideoAvailable;
    };
    events.onUnavailable = [this](services::AdKind kind) {
        if (kind == services::AdKind::Rewarded) isLoadingVideoCompleted = kVideoUnavailable;
    };
    events.onShowFailed = [this](services::AdKind kind, const std::string&) {
        if (kind != services::AdKind::Rewarded) return;
        watchdogStart = 0;
        onFailedVideo("AdI show failed!");
    };
    events.onRewarded = [this](const services::AdReward&) {
        watchdogStart = 0;
        // Only a mark: the success handler waits for the close event, when the video is gone.
        isRewarded = true;
    };
    // The close may come from the service's own thread: only the moment is read there, and the rest
    // runs on the main thread while this manager still exists.
    engine::MainThreadQueue* queue = &GetWorld().MainThread();
    events.onClosed = [queue, self = HandleAs<AdsManager>()](services::AdKind kind) {
        // Read inside the posted task, the time would include the queue's delay: a video closed
        // after 19 seconds but handled after 21 would count as watched.
        const auto closedAt = engine::Clock().UtcNow();
        queue->Post([self, kind, closedAt] {
            AdsManager* manager = self.Get();
            if (!manager) return;
            if (kind == services::AdKind::Rewarded)
                manager->OnRewardedClosed(closedAt);
            else
                GameDefine::Define::isHorizontalScreen = manager->savedOrientation;
        });
    };
    Service().Subscribe(std::move(events));
}

void AdsManager::Initialize() {
    if (hasInterstitial) Service().Load(services::AdKind::Interstitial);
    savedOrientation = GameDefine::Define::isHorizontalScreen;
}

void AdsManager::ShowAdsVideo(VideoSuccessHandler success, VideoFailureHandler failure) {
    if (!instance) {
        if (failure) failure("Video Not Initialize.");
        return;
    }
    instance->ShowAdsVideo(std::move(success), std::move(failure), "");
}

void AdsManager::ShowAdsVideo(VideoSuccessHandler success, VideoFailureHandler failure,
                              const std::string& placement) {
    // Stored before the availability check because onFailedVideo takes its handler from the field,
    // not from the argument.
    onSuccess = std::move(success);
    onFailure = std::move(failure);
    if (!isRewardedVideoAvailable()) {
        onFailedVideo(widgets::LocalText::GetText("eErrorCode_NotVideoReady"));
        return;
    }
    isRewarded = false;
    GameDefine::Define::isVideoRunning = true;
    watchdogStart = GetWorld().GetTime().realtimeSinceStartup;
    // A start at the very first moment of the run still arms the watchdog.
    if (watchdogStart <= 0) watchdogStart = 1e-6;
    showTime = engine::Clock().UtcNow();
    if (AudioManager::isActivity())
        if (AudioManager* audio = AudioManager::get()) audio->PauseBGA();
    // Comes last so that an event raised during the call already finds the callbacks, the show
    // time and the armed watchdog.
    Service().Show(services::AdKind::Rewarded, placement);
}

bool AdsManager::isRewardedVideoAvailable() const {
    return isInitialized && Service().IsAvailable(services::AdKind::Rewarded);
}

void AdsManager::ShowInterstitialAds() {
    // A counter of 1800 still returns and 1801 goes on. The reset precedes the show, so a call
    // that only starts a load also restarts the count.
    if (!instance || GameDefine::Define::timerInterstitial <= 1800) return;
    GameDefine::Define::timerInterstitial = 0;
    instance->ShowInterstitial();
}

void AdsManager::ShowInterstitial() {
    if (!hasInterstitial) return;
    watchdogStart = 0;
    if (Service().IsAvailable(services::AdKind::Interstitial))
        Service().Show(services::AdKind::Interstitial);
    else
        Service().Load(services::AdKind::Interstitial);
}

void AdsManager::OnFrame() {
    if (!GameDefine::Define::isAppReady || watchdogStart <= 0) return;
    // Armed at 100 seconds, the watchdog lets a frame at 114.9 pass and fires at 115. It is
    // cleared before the failure is reported, so the next frame does not report it again.
    if (GetWorld().GetTime().realtimeSinceStartup - watchdogStart < kWatchdogSeconds) return;
    watchdogStart = 0;
    onFailedVideo(widgets::LocalText::GetText("eErrorCode_NetworkDisable"));
}

void AdsManager::OnRewardedClosed(std::chrono::system_clock::time_point closedAt) {
    watchdogStart = 0;
    // Without the rewarded event, a video asked for at 12:00:00 succeeds when closed at 12:00:20
    // and fails when closed at 12:00:19.
    if (!isRewarded && closedAt - showTime >= kWatchedSeconds) isRewarded = true;
    if (isRewarded) {
        isRewarded = false;
        OnVideoSucceeded();
    } else {
        onFailedVideo("");
    }
}

void AdsManager::OnVideoSucceeded() {
    ResumeGame();
    // The handler is moved out before EndVideo clears the fields and is called afterwards, so a
    // handler that requests another video does not have its new callbacks wiped.
    VideoSuccessHandler success = std::move(onSuccess);
    EndVideo();
    if (success) success();
    GameDefine::Define::isHorizontalScreen = savedOrientation;
}

void AdsManager::onFailedVideo(std::string message) {
    if (message.empty()) message = widgets::LocalText::GetText("eErrorCode_NotEndedVideo");
    ResumeGame();
    // Once a request has ended this is empty, so a further failure event resumes the game but
    // calls nobody.
    VideoFailureHandler failure = std::move(onFailure);
    EndVideo();
    if (failure) failure(message);
}

void AdsManager::EndVideo() {
    onSuccess = nullptr;
    onFailure = nullptr;
    GameDefine::Define::isVideoRunning = false;
}

void AdsManager::OnAppPause(bool paused) {
    // Leaving and returning both disarm the watchdog, so time spent away is not taken for a video
    // that failed to open.
    watchdogStart = 0;
    if (isInitialized) Service().OnApplicationPause(paused);
}
