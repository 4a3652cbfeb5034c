/*
 * Plays the local advert service through loading, showing, rewarding and closing, and compares the
 * events it sends with the expected text lines. Trace turns callbacks into lines, and Ready brings
 * a service to the point where a rewarded video is loaded. Calls such as Show and Load only ask
 * for something; the events are read after an Update has moved the time on. Because whole line
 * lists are compared, a missing, extra or reordered event fails a test.
 */
#include "platform/services/Adverts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace services {
namespace {

// Names any kind other than Rewarded "interstitial", so a further AdKind would need its own branch
// here.
const char* Name(AdKind k) {
    return k == AdKind::Rewarded ? "rewarded" : "interstitial";
}

// The advert events as one readable line each, in arrival order.
struct Trace {
    // Has no lock, so it suits only events that arrive on the test's own thread; the worker thread
    // test swaps in its own close handler for that reason.
    std::vector<std::string> lines;

    // The callbacks point back at this Trace, which must not move while the service can still call
    // them.
    AdEvents Events() {
        AdEvents e;
        e.onInitSucceeded = [this] { lines.push_back("init"); };
        e.onInitFailed = [this](const std::string& r) { lines.push_back("init failed: " + r); };
        e.onAvailable = [this](AdKind k) { lines.push_back(std::string("available ") + Name(k)); };
        e.onUnavailable = [this](AdKind k) { lines.push_back(std::string("unavailable ") + Name(k)); };
        e.onLoadFailed = [this](AdKind k, const std::string& r) {
            lines.push_back(std::string("load failed ") + Name(k) + ": " + r);
        };
        e.onOpened = [this](AdKind k) { lines.push_back(std::string("opened ") + Name(k)); };
        e.onShowFailed = [this](AdKind k, const std::string& r) {
            lines.push_back(std::string("show failed ") + Name(k) + ": " + r);
        };
        e.onRewarded = [this](const AdReward& r) { lines.push_back("rewarded " + r.name); };
        e.onClosed = [this](AdKind k) { lines.push_back(std::string("closed ") + Name(k)); };
        return e;
    }
    // Hands over the lines and leaves the list empty, so each check sees only what happened since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

// Initialised with a rewarded video loaded, as the advert manager finds the service after start-up.
void Ready(LocalAdverts& ads, Trace& trace) {
    // Subscribing comes before Init so that the init event is heard. A failed ASSERT in this
    // helper ends only the helper, and the calling test runs on.
    ads.Subscribe(trace.Events());
    ads.Init("0a1b2c3d4", "Player1234567", {"rewarded"});
    ads.Update(0.0);
    // The zero step is for the init answer, this one for the full loading time; no Load call is
    // needed for a rewarded video.
    ads.Update(ads.Options().loadSeconds);
    ASSERT_EQ(trace.Take(), (Lines{"init", "available rewarded"}));
    ASSERT_TRUE(ads.IsAvailable(AdKind::Rewarded));
}

TEST(LocalAdverts, VideoClosesAfterItsPlayTimeWithOrWithoutReward) {
    struct Case {
        bool rewardOnCompletion;
        // The lines expected once the play time is over; a reward has to come before the close.
        Lines atEnd;
    };
    const Case cases[] = {
        {true, {"rewarded Reward", "closed rewarded"}},
        {false, {"closed rewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardOnCompletion);
        LocalAdvertsOptions options;
        options.playSeconds = 30.0;
        options.rewardOnCompletion = c.rewardOnCompletion;
        LocalAdverts ads(options);
        Trace trace;
        Ready(ads, trace);

        ads.Show(AdKind::Rewarded, "ShopRefresh");
        EXPECT_FALSE(ads.IsAvailable(AdKind::Rewarded)) << "a shown video is used up";
        ads.Update(0.0);
        EXPECT_EQ(trace.Take(), (Lines{"unavailable rewarded", "opened rewarded"}));
        // 29.9 of 30 seconds leaves the video open without any event; the 0.1 below ends it.
        ads.Update(29.9);
        EXPECT_TRUE(trace.Take().empty()) << "still playing";
        EXPECT_TRUE(ads.IsShowing());
        ads.Update(0.1);
        EXPECT_EQ(trace.Take(), c.atEnd);
        EXPECT_FALSE(ads.IsShowing());

        // The next video loads by itself.
        ads.Update(options.loadSeconds);
        EXPECT_EQ(trace.Take(), (Lines{"available rewarded"}));
        ASSERT_EQ(ads.Record().shows.size(), 1u);
        // The second half of a recorded show is the placement name passed to Show.
        EXPECT_EQ(ads.Record().shows[0].second, "ShopRefresh");
    }
}

TEST(LocalAdverts, ClosedArrivesFromAWorkerThread) {
    LocalAdvertsOptions options;
    options.playSeconds = 5.0;
    options.closedOnWorkerThread = true;
    LocalAdverts ads(options);
    Trace trace;
    // Runs with the plain trace callbacks, which is fine because no video closes during loading.
    Ready(ads, trace);

    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex m;
    std::condition_variable cv;
    std::optional<std::thread::id> closedOn;
    // Needs no mutex, as the reward is expected on the main thread; the last check confirms that.
    std::thread::id rewardedOn;
    AdEvents events = trace.Events();
    events.onRewarded = [&](const AdReward&) { rewardedOn = std::this_thread::get_id(); };
    events.onClosed = [&](AdKind) {
        std::lock_guard lock(m);
        closedOn = std::this_thread::get_id();
        cv.notify_all();
    };
    // Puts the changed callbacks in use after Ready has finished with the original ones.
    ads.Subscribe(events);

    ads.Show(AdKind::Rewarded);
    ads.Update(0.0);
    ads.Update(5.0);
    // Locked only after the Updates, because the callback needs the same mutex. Waiting releases
    // it until closedOn is set, and it is held again for the reads below.
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return closedOn.has_value(); }));
    EXPECT_NE(*closedOn, mainThread);
    EXPECT_EQ(rewardedOn, mainThread) << "only the close leaves the main thread";
}

TEST(LocalAdverts, ShowFailuresAndHungVideos) {
    {
        SCOPED_TRACE("nothing loaded yet");
        LocalAdverts ads;
        Trace trace;
        ads.Subscribe(trace.Events());
        // Show is called without any Init or load before it, and the refusal still arrives as an
        // event from Update.
        ads.Show(AdKind::Rewarded);
        ads.Update(0.0);
        EXPECT_EQ(trace.Take(), (Lines{"show failed rewarded: No advert is loaded"}));
    }
    {
        SCOPED_TRACE("the service fails to show");
        LocalAdverts ads;
        Trace trace;
        Ready(ads, trace);
        // Options can be changed on a running service. The loaded video then fails to show, with
        // neither an "unavailable" nor an "opened" line.
        ads.Options().showFailure = "Decoder error";
        ads.Show(AdKind::Rewarded);
        ads.Update(0.0);
        EXPECT_EQ(trace.Take(), (Lines{"show failed rewarded: Decoder error"}));
    }
    {
        SCOPED_TRACE("no fill");
        LocalAdvertsOptions options;
        options.rewardedFill = false;
        LocalAdverts ads(options);
        Trace trace;
        ads.Subscribe(trace.Events());
        ads.Init("0a1b2c3d4", "guest", {"rewarded"});
        ads.Update(0.0);
        ads.Update(options.loadSeconds);
        // A load without fill reports both the failure and "unavailable", although no video was
        // ever available.
        EXPECT_EQ(trace.Take(), (Lines{"init", "load failed rewarded: No fill", "unavailable rewarded"}));
        EXPECT_FALSE(ads.IsAvailable(AdKind::Rewarded));
    }
    {
        SCOPED_TRACE("a video that never opens, then closed by the player");
        LocalAdverts ads;
        Trace trace;
        Ready(ads, trace);
        ads.Options().neverOpens = true;
        ads.Show(AdKind::Rewarded);
        // However much time passes, a video that never opens sends nothing, not even
        // "unavailable", and does not close by itself.
        ads.Update(100.0);
        EXPECT_TRUE(trace.Take().empty());
        ads.CloseCurrent();
        ads.Update(0.0);
        // Closing such a video sends the close alone, with no reward.
        EXPECT_EQ(trace.Take(), (Lines{"closed rewarded"}));
    }
    {
        SCOPED_TRACE("interstitial needs its unit and a load");
        LocalAdverts ads;
        Trace trace;
        Ready(ads, trace);
        ads.Load(AdKind::Interstitial);
        ads.Update(0.0);
        // A load before CreateInterstitial fails on the next Update, without waiting for the
        // loading time.
        EXPECT_EQ(trace.Take(), (Lines{"load failed interstitial: No interstitial unit"}));
        ads.CreateInterstitial("unit-1");
        ads.Load(AdKind::Interstitial);
        ads.Update(ads.Options().loadSeconds);
        EXPECT_EQ(trace.Take(), (Lines{"available interstitial"}));
        ads.Show(AdKind::Interstitial);
        ads.Update(0.0);
        ads.Update(ads.Options().playSeconds);
        // An interstitial sends no reward line between opening and closing.
        EXPECT_EQ(trace.Take(),
                  (Lines{"unavailable interstitial", "opened interstitial", "closed interstitial"}));
        EXPECT_FALSE(ads.IsAvailable(AdKind::Interstitial)) << "interstitials wait for the next Load";
    }
}

}  // namespace
}  // namespace services
