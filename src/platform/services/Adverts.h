#pragma once
// The video advert service: rewarded videos and interstitials. Events arrive on the main thread from
// Update(), except "closed", which a real service may raise on a thread of its own.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Delivery.h"

namespace services {

enum class AdKind { Rewarded, Interstitial };

struct AdReward {
    std::string name;
    int amount = 0;
};

// Handlers the game installs; an empty one ignores its event.
struct AdEvents {
    std::function<void()> onInitSucceeded;
    std::function<void(const std::string& reason)> onInitFailed;
    std::function<void(AdKind)> onAvailable;    // an advert of this kind is loaded and can be shown
    std::function<void(AdKind)> onUnavailable;  // none is (shown, or nothing to load)
    std::function<void(AdKind, const std::string& reason)> onLoadFailed;
    std::function<void(AdKind)> onOpened;
    std::function<void(AdKind, const std::string& reason)> onShowFailed;
    std::function<void(const AdReward&)> onRewarded;  // rewarded videos only, before onClosed
    std::function<void(AdKind)> onClicked;
    // May run on another thread: hand the work to the main thread before touching game state.
    std::function<void(AdKind)> onClosed;
};

class IAdverts {
  public:
    virtual ~IAdverts() = default;

    // Replaces every handler.
    virtual void Subscribe(AdEvents events) = 0;
    // Ends in onInitSucceeded or onInitFailed; afterwards rewarded videos load by themselves.
    virtual void Init(const std::string& appKey, const std::string& userId,
                      const std::vector<std::string>& formats) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool enabled) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void LaunchTestSuite() = 0;
    // The interstitial unit to load; nothing loads for interstitials before this is set.
    virtual void CreateInterstitial(const std::string& adUnitId) = 0;
    virtual void Load(AdKind kind) = 0;
    // Any thread.
    virtual bool IsAvailable(AdKind kind) const = 0;
    // Empty placement: the service's default one.
    virtual void Show(AdKind kind, const std::string& placement = "") = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void Update(double realSeconds) = 0;
};

struct LocalAdvertsOptions {
    double initSeconds = 0.0;
    std::optional<std::string> initFailure;  // set: Init fails with this reason
    double loadSeconds = 0.5;                // until an advert is ready after init, Load or a close
    bool rewardedFill = true;                // false: loads find nothing
    bool interstitialFill = true;
    double playSeconds = 30.0;  // how long a video runs before it closes by itself
    bool rewardOnCompletion = true;
    std::optional<std::string> showFailure;  // set: Show fails with this reason
    bool neverOpens = false;                 // Show is swallowed: no event at all (a hung service)
    bool closedOnWorkerThread = false;       // "closed" comes from a worker thread
    AdReward reward{"Reward", 1};
};

// What the game asked of the local service, for tests to read.
struct AdvertsRecord {
    std::string appKey, userId;
    std::vector<std::string> formats;
    int initCalls = 0;
    int integrationChecks = 0;
    int testSuiteLaunches = 0;
    std::optional<bool> consent;
    bool adaptersDebug = true;
    std::map<std::string, std::string> metaData;
    std::string interstitialUnit;
    std::vector<std::pair<AdKind, std::string>> shows;  // kind, placement
    std::vector<bool> pauses;
};

// Adverts on this machine: a video "plays" for playSeconds of Update time, then closes.
class LocalAdverts final : public IAdverts {
  public:
    explicit LocalAdverts(LocalAdvertsOptions options = {});
    ~LocalAdverts() override;

    void Subscribe(AdEvents events) override;
    void Init(const std::string& appKey, const std::string& userId,
              const std::vector<std::string>& formats) override;
    bool IsInitialized() const override;
    void ValidateIntegration() override { ++record_.integrationChecks; }
    void SetAdaptersDebug(bool enabled) override { record_.adaptersDebug = enabled; }
    void SetConsent(bool consent) override { record_.consent = consent; }
    void SetMetaData(const std::string& key, const std::string& value) override {
        record_.metaData[key] = value;
    }
    void LaunchTestSuite() override { ++record_.testSuiteLaunches; }
    void CreateInterstitial(const std::string& adUnitId) override { record_.interstitialUnit = adUnitId; }
    void Load(AdKind kind) override;
    bool IsAvailable(AdKind kind) const override;
    void Show(AdKind kind, const std::string& placement = "") override;
    void OnApplicationPause(bool paused) override { record_.pauses.push_back(paused); }
    void Update(double realSeconds) override { queue_.Advance(realSeconds); }

    // Test controls.
    LocalAdvertsOptions& Options() { return options_; }
    const AdvertsRecord& Record() const { return record_; }
    bool IsShowing() const;
    // The player closes the running video now, before it has finished: no reward.
    void CloseCurrent();

  private:
    struct Slot {
        bool loading = false;
        bool available = false;
    };
    Slot& SlotOf(AdKind kind) { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
    void StartLoad(AdKind kind);
    void Finish(AdKind kind, bool rewarded, std::uint64_t show);

    LocalAdvertsOptions options_;
    AdvertsRecord record_;
    AdEvents events_;
    EventQueue queue_;
    mutable std::mutex mutex_;  // guards the state below, which other threads may query
    bool initialized_ = false;
    Slot rewarded_, interstitial_;
    std::optional<AdKind> showing_;
    std::uint64_t showNumber_ = 0;
    // Last, so it is joined before anything it might touch is gone.
    std::unique_ptr<WorkerThread> worker_;
};

}  // namespace services
