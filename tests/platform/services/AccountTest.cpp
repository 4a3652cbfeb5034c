/*
 * Checks the local game account and the local online services, both driven by hand-fed time.
 * Requests return at once and their outcome comes out of a later Update, so the tests step the
 * clock just short of the due moment, then onto it. An account may answer on a worker thread, and
 * Answer therefore collects results under a mutex and lets the test wait for them.
 */
#include "platform/services/Account.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace services {
namespace {

// One sign-in answer, possibly from another thread.
struct Answer {
    // Guards the fields below, which the callback may write from a worker thread while the test
    // thread waits.
    std::mutex m;
    std::condition_variable cv;
    int calls = 0;
    bool success = false;
    std::string message;
    std::thread::id thread;

    // The returned callback keeps a raw pointer to this Answer, so the object must stay in place
    // until the answer has arrived.
    SignInCallback Callback() {
        return [this](bool ok, const std::string& text) {
            std::lock_guard lock(m);
            ++calls;
            success = ok;
            message = text;
            thread = std::this_thread::get_id();
            // Notifying with the mutex still held means a waiter can't see the new count, and move
            // on, before this call has returned.
            cv.notify_all();
        };
    }
    // Returns at once if n answers are already in, and false after five seconds, so a lost answer
    // fails the test instead of hanging it.
    bool WaitFor(int n) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(5), [&] { return calls >= n; });
    }
};

TEST(LocalGameAccount, SignInAnswersLaterOnTheConfiguredThread) {
    struct Case {
        const char* name;
        std::optional<std::string> failure;
        bool worker;
    };
    const Case cases[] = {
        {"success", std::nullopt, false},
        {"failure", std::string("Sign-in cancelled"), false},
        {"success from another thread", std::nullopt, true},
        {"failure from another thread", std::string("No connection"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAccountOptions options;
        options.signInSeconds = 1.0;
        options.signInFailure = c.failure;
        options.callbackOnWorkerThread = c.worker;
        options.playerId = "P42";
        options.playerName = "Ada";
        LocalGameAccount account(options);
        Answer first, second;

        account.Activate();
        account.Authenticate(first.Callback());
        account.Authenticate(second.Callback());  // a second tap during the sign-in
        // Half of the one-second sign-in; the second half below makes 1.0 and releases both
        // answers.
        account.Update(0.5);
        EXPECT_FALSE(account.IsSignedIn());
        account.Update(0.5);
        ASSERT_TRUE(first.WaitFor(1));
        ASSERT_TRUE(second.WaitFor(1));

        // The message and thread id are read under the same mutex the callback wrote them under.
        std::lock_guard lock(first.m);
        EXPECT_EQ(first.calls, 1);
        EXPECT_EQ(first.success, !c.failure);
        EXPECT_EQ(first.message, c.failure.value_or(""));
        EXPECT_EQ(first.thread != std::this_thread::get_id(), c.worker);
        EXPECT_EQ(account.IsSignedIn(), !c.failure);
        EXPECT_EQ(account.PlayerId(), c.failure ? "" : "P42");
        EXPECT_EQ(account.PlayerName(), c.failure ? "" : "Ada");
        // Neither of the two Authenticate calls counts as an activation.
        EXPECT_EQ(account.Activations(), 1);
    }
}

TEST(LocalGameAccount, ScoresAndAchievementsCountOnlyWhileSignedIn) {
    LocalAccountOptions options;
    options.signedInAtStart = true;
    LocalGameAccount account(options);
    EXPECT_TRUE(account.ReportScore("stage", 120));
    EXPECT_TRUE(account.ReportAchievement("first_win", 100.0));

    // Already signed in: the answer still comes from Update, never inside the call.
    Answer answer;
    account.Authenticate(answer.Callback());
    // Read without waiting or locking: with the default options the answer arrives on the thread
    // that calls Update.
    EXPECT_EQ(answer.calls, 0);
    account.Update(0.0);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.success);

    account.SignOut();
    EXPECT_FALSE(account.IsSignedIn());
    EXPECT_EQ(account.PlayerId(), "");
    EXPECT_FALSE(account.ReportScore("stage", 500));
    EXPECT_FALSE(account.ReportAchievement("second_win", 100.0));
    // Signing out keeps what was reported before it, and the refused 500 leaves no entry beside
    // the 120.
    ASSERT_EQ(account.Scores().size(), 1u);
    EXPECT_EQ(account.Scores()[0].score, 120);
    ASSERT_EQ(account.Achievements().size(), 1u);
    EXPECT_EQ(account.Achievements()[0].achievementId, "first_win");
}

TEST(LocalOnlineServices, InitialisationEndsLaterWithItsOutcome) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        LocalOnlineServicesOptions options;
        options.initSeconds = 0.25;
        if (fails) options.failure = "Unreachable";
        LocalOnlineServices online(options);
        // Stays empty until the callback runs, which separates "not answered yet" from an answer
        // of false.
        std::optional<std::pair<bool, std::string>> done;
        online.Initialize("production", [&](bool ok, const std::string& error) { done.emplace(ok, error); });
        EXPECT_EQ(online.State(), IOnlineServices::Status::Initialising);
        // 0.2 of 0.25 seconds have passed, so nothing is due; the next 0.05 completes it.
        online.Update(0.2);
        EXPECT_FALSE(done);
        online.Update(0.05);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->first, !fails);
        EXPECT_EQ(done->second, fails ? "Unreachable" : "");
        EXPECT_EQ(online.State(),
                  fails ? IOnlineServices::Status::Failed : IOnlineServices::Status::Initialised);
        // The environment name is kept after a failed start as well.
        EXPECT_EQ(online.Environment(), "production");
    }
}

}  // namespace
}  // namespace services
