// Rewarded videos through the local advert service, with the device's wall clock moving with the world's
// real time: whether the reward is earned, the failure texts, the close event from another thread, and
// the watchdog that ends a video that never opens while the caller keeps the game paused.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ShopFixture.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/widgets/LocalText.h"
#include "shop/AdvertManager.h"

namespace tz::test {
namespace {

class AdvertManagerTest : public ShopFixture {
  protected:
    // The manager as the start-up scene makes it, on a local service with these options.
    AdsManager* StartManager(const services::LocalAdvertsOptions& options) {
        services::Get().SetAdverts(std::make_unique<services::LocalAdverts>(options));
        Scene()->CreateGameObject(FrameLink::kAdvertManagerPrefab, nullptr);
        StepSeconds(2);  // initialised one second after start, and a video loaded
        return AdsManager::instance;
    }
    services::LocalAdverts& Service() {
        return dynamic_cast<services::LocalAdverts&>(services::Get().Adverts());
    }

    // Asks for a video as the callers do (game paused, loading bar up) and records the outcome.
    void Watch() {
        Scene()->SetGamePause(true, 1);
        Scene()->ShowLoadingBar(true, 0);
        AdsManager::ShowAdsVideo(
            [this] {
                outcome = "reward";
                callbackThread = std::this_thread::get_id();
            },
            [this](const std::string& message) {
                outcome = "failure: " + message;
                callbackThread = std::this_thread::get_id();
            });
    }

    std::string outcome;
    std::thread::id callbackThread;
};

TEST_F(AdvertManagerTest, TheRewardFollowsTheEventsAndTheTimeTheVideoRan) {
    using widgets::LocalText;
    struct Case {
        const char* name;
        double playSeconds;
        bool rewardedEvent;
        bool available;
        bool otherThread;
        bool neverOpens;
        std::string expected;
    };
    const Case cases[] = {
        {"rewarded event, closed at 5 s", 5, true, true, false, false, "reward"},
        {"no event, closed at 25 s", 25, false, true, false, false, "reward"},
        {"no event, closed at 10 s", 10, false, true, false, false,
         "failure: " + LocalText::GetText("eErrorCode_NotEndedVideo")},
        {"no video ready", 5, true, false, false, false,
         "failure: " + LocalText::GetText("eErrorCode_NotVideoReady")},
        {"closed from another thread", 5, true, true, true, false, "reward"},
        {"never opens", 5, true, true, false, true,
         "failure: " + LocalText::GetText("eErrorCode_NetworkDisable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.expected.ends_with(": ")) << "every failure text is in the language file";
        services::LocalAdvertsOptions options;
        options.playSeconds = c.playSeconds;
        options.rewardOnCompletion = c.rewardedEvent;
        options.rewardedFill = c.available;
        options.closedOnWorkerThread = c.otherThread;
        options.neverOpens = c.neverOpens;
        AdsManager* manager = StartManager(options);
        ASSERT_NE(manager, nullptr);
        outcome.clear();
        Watch();
        ASSERT_TRUE(StepUntil([&] { return !outcome.empty(); }, 40)) << "the video never ended";
        EXPECT_EQ(outcome, c.expected);
        EXPECT_EQ(callbackThread, std::this_thread::get_id()) << "callbacks run on the main thread";
        EXPECT_FALSE(GameDefine::Define::isVideoRunning);
        EXPECT_FALSE(GameDefine::Define::isPause) << "the game was resumed";
        EXPECT_FALSE(AutoFade::isNetworking) << "the loading bar was hidden";
        manager->GetNode()->Destroy();
        Step(2);
    }
}

TEST_F(AdvertManagerTest, TheWatchdogCountsRealTimeFromTheRequest) {
    services::LocalAdvertsOptions options;
    options.neverOpens = true;
    ASSERT_NE(StartManager(options), nullptr);
    Watch();
    World().SetTimeScale(0);
    StepSeconds(14.5f);
    EXPECT_TRUE(outcome.empty()) << "not before 15 s";
    StepSeconds(1);
    EXPECT_EQ(outcome, "failure: " + widgets::LocalText::GetText("eErrorCode_NetworkDisable"));
}

// An interstitial shows only once more than 1800 s of play have been counted since the last one.
TEST_F(AdvertManagerTest, AnInterstitialWaitsForMoreThan1800SecondsOfPlay) {
    engine::Config::Global().Set("interstitialAdUnit", "interstitial-unit");
    services::LocalAdvertsOptions options;
    options.playSeconds = 0.2;
    ASSERT_NE(StartManager(options), nullptr);
    auto interstitials = [&] {
        int n = 0;
        for (const auto& [kind, placement] : Service().Record().shows)
            n += kind == services::AdKind::Interstitial;
        return n;
    };
    struct Case {
        float counted;
        int shows;
        float after;
    };
    // After a show the next interstitial is only loaded when one is due: that turn shows nothing.
    const Case cases[] = {{1800, 0, 1800}, {1801, 1, 0}, {0, 1, 0}, {1800.5f, 1, 0}, {1900, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        GameDefine::Define::timerInterstitial = c.counted;
        AdsManager::ShowInterstitialAds();
        EXPECT_EQ(interstitials(), c.shows);
        EXPECT_EQ(GameDefine::Define::timerInterstitial, c.after);
        StepSeconds(2);  // the advert closes and the next one loads
    }
    engine::Config::Global().Set("interstitialAdUnit", "");
}

TEST_F(AdvertManagerTest, WithoutAManagerTheFailureSaysSo) {
    ASSERT_EQ(AdsManager::instance, nullptr);
    Watch();
    EXPECT_EQ(outcome, "failure: Video Not Initialize.");
    EXPECT_FALSE(AdsManager::canAdSkipEnable());
}

}  // namespace
}  // namespace tz::test
