#pragma once
// The rewarded-video manager: shows a video for the screens that reward watching one (quick battle,
// stamina, shop refresh) and decides from the advert service's events whether the reward is earned.
// A persistent object made by the start-up scene from "Prefabs/00 Gen/AdvertManager"; reached through
// instance. Every callback runs on the main thread: the service's close event, which may come from
// another thread, is handed over through the world's main-thread queue first.
//
// The watchdog counts real time even while the caller has paused the game for the video, so a video
// that never opens still ends in its failure callback.
#include <chrono>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace services {
class IAdverts;
}

using VideoSuccessHandler = std::function<void()>;
using VideoFailureHandler = std::function<void(const std::string& message)>;

class AdsManager : public engine::Component {
    TZ_COMPONENT(AdsManager)
  public:
    static constexpr float kWatchdogSeconds = 15;
    // A video closed this long after it was asked for counts as watched even without the rewarded event.
    static constexpr std::chrono::seconds kWatchedSeconds{20};
    static constexpr int kVideoAvailable = 1;
    static constexpr int kVideoUnavailable = 2;

    static inline AdsManager* instance = nullptr;

    VideoSuccessHandler onSuccess;
    VideoFailureHandler onFailure;
    bool isTestSuiteMode = false;
    bool isInitialized = false;
    bool isRewarded = false;
    double watchdogStart = 0;  // real seconds since start-up; 0: off
    std::chrono::system_clock::time_point showTime{};
    bool savedOrientation = false;  // horizontal screen
    int isLoadingVideoCompleted = 0;

    AdsManager() = default;
    AdsManager(const AdsManager& o) : Component(o), isTestSuiteMode(o.isTestSuiteMode) {}

    // Without an instance the failure gets "Video Not Initialize."; otherwise the instance's form.
    static void ShowAdsVideo(VideoSuccessHandler success, VideoFailureHandler failure);
    void ShowAdsVideo(VideoSuccessHandler success, VideoFailureHandler failure, const std::string& placement);
    bool isRewardedVideoAvailable() const;
    static void ShowInterstitialAds();
    void ShowInterstitial();
    static bool canAdSkipEnable() { return false; }
    // The failure path: an empty message becomes the localised "eErrorCode_NotEndedVideo".
    void onFailedVideo(std::string message);

    // Build settings: the service's application key and the interstitial unit (empty: none).
    static std::string ApplicationKey();
    static std::string InterstitialUnit();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;

  private:
    void Initialize();
    void SubscribeEvents();
    // The close event, already on the main thread, with the wall-clock moment it was reported.
    void OnRewardedClosed(std::chrono::system_clock::time_point closedAt);
    void OnVideoSucceeded();
    void EndVideo();
    services::IAdverts& Service() const;

    bool hasInterstitial = false;
};
