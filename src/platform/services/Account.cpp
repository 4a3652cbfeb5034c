/*
 * Implements the local game account and the local online services layer, both driven by a timed
 * queue that runs only when Update is called. A sign-in puts its callback in a waiting list and
 * posts one event; when that event comes due it sets the signed-in state and hands the same result
 * to the whole list. The signed-in state sits behind a mutex, while the waiting list and the
 * recorded reports do not, so those belong to the thread that calls Update.
 */
#include "platform/services/Account.h"

#include "platform/engine/Log.h"

namespace services {

LocalGameAccount::LocalGameAccount(LocalAccountOptions options) : options_(std::move(options)) {
    if (options_.signedInAtStart) {
        signedIn_ = true;
        playerId_ = options_.playerId;
        playerName_ = options_.playerName;
    }
}

LocalGameAccount::~LocalGameAccount() {
    worker_.reset();
}

void LocalGameAccount::Authenticate(SignInCallback callback) {
    if (IsSignedIn()) {
        // Even a ready answer goes through the queue, so the callback never runs inside
        // Authenticate. The list is filled only when the event runs, which keeps it empty for a
        // new sign-in to detect.
        queue_.Post(0.0, [this, callback = std::move(callback)] {
            waiting_.push_back(callback);
            Deliver(true, "");
        });
        return;
    }
    const bool first = waiting_.empty();
    // An empty callback is stored too: it still starts a sign-in, and Deliver skips it. With
    // signInSeconds at 2, a call at 0 s and another at 1.5 s are both answered at 2 s.
    waiting_.push_back(std::move(callback));
    if (!first) return;  // one answer serves every caller of the sign-in under way
    queue_.Post(options_.signInSeconds, [this] {
        if (options_.signInFailure) {
            Deliver(false, *options_.signInFailure);
        } else {
            {
                // The lock must end before Deliver, because a callback may call IsSignedIn or
                // PlayerId, which take the same non-recursive mutex.
                std::lock_guard lock(mutex_);
                signedIn_ = true;
                playerId_ = options_.playerId;
                playerName_ = options_.playerName;
            }
            Deliver(true, "");
        }
    });
}

void LocalGameAccount::Deliver(bool success, const std::string& message) {
    std::vector<SignInCallback> callbacks;
    // Emptying the member first lets a callback call Authenticate again: it finds no sign-in under
    // way, and the loop's own list doesn't change beneath it.
    callbacks.swap(waiting_);
    if (!success) engine::LogInfo("account: sign-in failed: {}", message);
    for (SignInCallback& cb : callbacks) {
        if (!cb) continue;
        if (options_.callbackOnWorkerThread) {
            if (!worker_) worker_ = std::make_unique<WorkerThread>();
            worker_->Post([cb = std::move(cb), success, message] { cb(success, message); });
        } else {
            cb(success, message);
        }
    }
}

bool LocalGameAccount::IsSignedIn() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}

std::string LocalGameAccount::PlayerId() const {
    std::lock_guard lock(mutex_);
    return playerId_;
}

std::string LocalGameAccount::PlayerName() const {
    std::lock_guard lock(mutex_);
    return playerName_;
}

void LocalGameAccount::SignOut() {
    std::lock_guard lock(mutex_);
    signedIn_ = false;
    playerId_.clear();
    playerName_.clear();
}

bool LocalGameAccount::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    if (!IsSignedIn()) {
        engine::LogInfo("account: score for {} not reported, signed out", leaderboardId);
        return false;
    }
    scores_.push_back({leaderboardId, score});
    return true;
}

bool LocalGameAccount::ReportAchievement(const std::string& achievementId, double progress) {
    if (!IsSignedIn()) {
        engine::LogInfo("account: achievement {} not reported, signed out", achievementId);
        return false;
    }
    achievements_.push_back({achievementId, progress});
    return true;
}

void LocalOnlineServices::Initialize(const std::string& environment,
                                     std::function<void(bool ok, const std::string& error)> done) {
    environment_ = environment;
    // A repeated call after success keeps the Initialised status, and its event then reports
    // success even if a failure has been set in the options since.
    if (status_ != Status::Initialised) status_ = Status::Initialising;
    queue_.Post(options_.initSeconds, [this, done = std::move(done)] {
        if (status_ != Status::Initialised && options_.failure) {
            status_ = Status::Failed;
            engine::LogWarning("online services: initialisation failed: {}", *options_.failure);
            Fire(done, false, *options_.failure);
            return;
        }
        status_ = Status::Initialised;
        Fire(done, true, "");
    });
}

}  // namespace services
