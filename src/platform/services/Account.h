#pragma once
// The platform game account (sign-in, player id and name, leaderboards, achievements) and the
// online services layer started at start-up. One account class serves both the platform's game
// account and the iOS account holder: they are separate instances.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Delivery.h"

namespace services {

// Success flag and a text: empty on success, the service's reason on failure.
using SignInCallback = std::function<void(bool success, const std::string& message)>;

class IGameAccount {
  public:
    virtual ~IGameAccount() = default;

    virtual void Activate() = 0;
    // The callback may run on another thread: hand the work to the main thread first.
    virtual void Authenticate(SignInCallback callback) = 0;
    // Any thread.
    virtual bool IsSignedIn() const = 0;
    virtual std::string PlayerId() const = 0;    // empty when signed out
    virtual std::string PlayerName() const = 0;  // empty when signed out
    virtual void SignOut() = 0;
    // False when signed out (nothing is reported).
    virtual bool ReportScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual bool ReportAchievement(const std::string& achievementId, double progress) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void Update(double realSeconds) = 0;
};

struct LocalAccountOptions {
    double signInSeconds = 0.0;
    std::optional<std::string> signInFailure;  // set: sign-in fails with this text
    std::string playerId = "L1000000001";
    std::string playerName = "LocalPlayer";
    bool signedInAtStart = false;  // a player the platform remembers
    bool callbackOnWorkerThread = false;
};

struct ScoreReport {
    std::string leaderboardId;
    std::int64_t score = 0;
};
struct AchievementReport {
    std::string achievementId;
    double progress = 0.0;
};

class LocalGameAccount final : public IGameAccount {
  public:
    explicit LocalGameAccount(LocalAccountOptions options = {});
    ~LocalGameAccount() override;

    void Activate() override { ++activations_; }
    void Authenticate(SignInCallback callback) override;
    bool IsSignedIn() const override;
    std::string PlayerId() const override;
    std::string PlayerName() const override;
    void SignOut() override;
    bool ReportScore(const std::string& leaderboardId, std::int64_t score) override;
    bool ReportAchievement(const std::string& achievementId, double progress) override;
    void ShowAchievementsUI() override { ++achievementsShown_; }
    void ShowLeaderboardUI() override { ++leaderboardsShown_; }
    void Update(double realSeconds) override { queue_.Advance(realSeconds); }

    LocalAccountOptions& Options() { return options_; }
    int Activations() const { return activations_; }
    const std::vector<ScoreReport>& Scores() const { return scores_; }
    const std::vector<AchievementReport>& Achievements() const { return achievements_; }
    int AchievementsShown() const { return achievementsShown_; }
    int LeaderboardsShown() const { return leaderboardsShown_; }

  private:
    void Deliver(bool success, const std::string& message);

    LocalAccountOptions options_;
    EventQueue queue_;
    mutable std::mutex mutex_;  // guards the signed-in state, read from any thread
    bool signedIn_ = false;
    std::string playerId_, playerName_;
    std::vector<SignInCallback> waiting_;  // callbacks of the sign-in under way
    int activations_ = 0;
    int achievementsShown_ = 0, leaderboardsShown_ = 0;
    std::vector<ScoreReport> scores_;
    std::vector<AchievementReport> achievements_;
    std::unique_ptr<WorkerThread> worker_;  // last: joined first
};

// The online services layer, initialised once at start-up for an environment ("production").
class IOnlineServices {
  public:
    virtual ~IOnlineServices() = default;
    enum class Status { NotStarted, Initialising, Initialised, Failed };

    // Ends in `done` on the main thread, from Update.
    virtual void Initialize(const std::string& environment,
                            std::function<void(bool ok, const std::string& error)> done) = 0;
    virtual Status State() const = 0;
    virtual void Update(double realSeconds) = 0;
};

struct LocalOnlineServicesOptions {
    double initSeconds = 0.0;
    std::optional<std::string> failure;
};

class LocalOnlineServices final : public IOnlineServices {
  public:
    explicit LocalOnlineServices(LocalOnlineServicesOptions options = {}) : options_(std::move(options)) {}

    void Initialize(const std::string& environment,
                    std::function<void(bool ok, const std::string& error)> done) override;
    Status State() const override { return status_; }
    void Update(double realSeconds) override { queue_.Advance(realSeconds); }

    LocalOnlineServicesOptions& Options() { return options_; }
    const std::string& Environment() const { return environment_; }

  private:
    LocalOnlineServicesOptions options_;
    EventQueue queue_;
    Status status_ = Status::NotStarted;
    std::string environment_;
};

}  // namespace services
