/*
 * Simulates an advert service whose loads, shows and closes are events on a timed queue pumped by
 * Update. Init leads to a first rewarded load if that format was asked for, a finished load makes
 * its slot available, Show uses the slot up, and Finish reports the close and refills rewarded
 * videos. The slots, the running advert and its number are shared under one mutex, which is
 * released before handlers are called so that they can call back into the service.
 */
#include "platform/services/Adverts.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace services {

namespace {
const char* KindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}
}  // namespace

LocalAdverts::LocalAdverts(LocalAdvertsOptions options) : options_(std::move(options)) {}

// Joins the worker first: a closed handler still queued there runs before the rest goes.
LocalAdverts::~LocalAdverts() {
    worker_.reset();
}

void LocalAdverts::Subscribe(AdEvents events) {
    events_ = std::move(events);
}

void LocalAdverts::Init(const std::string& appKey, const std::string& userId,
                        const std::vector<std::string>& formats) {
    ++record_.initCalls;
    record_.appKey = appKey;
    record_.userId = userId;
    record_.formats = formats;
    // Worked out now because the event outlives the caller's list. The match is exact, so
    // "Rewarded" would not start a load.
    const bool loadsRewarded = std::find(formats.begin(), formats.end(), "rewarded") != formats.end();
    queue_.Post(options_.initSeconds, [this, loadsRewarded] {
        if (options_.initFailure) {
            engine::LogWarning("adverts: initialisation failed: {}", *options_.initFailure);
            Fire(events_.onInitFailed, *options_.initFailure);
            return;
        }
        {
            // The flag is set before the success event, so a handler that calls Load straight away
            // is not refused.
            std::lock_guard lock(mutex_);
            initialized_ = true;
        }
        Fire(events_.onInitSucceeded);
        if (loadsRewarded) StartLoad(AdKind::Rewarded);
    });
}

bool LocalAdverts::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool LocalAdverts::IsAvailable(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return kind == AdKind::Rewarded ? rewarded_.available : interstitial_.available;
}

bool LocalAdverts::IsShowing() const {
    std::lock_guard lock(mutex_);
    return showing_.has_value();
}

void LocalAdverts::Load(AdKind kind) {
    StartLoad(kind);
}

void LocalAdverts::StartLoad(AdKind kind) {
    std::string refusal;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotOf(kind);
        // A load already under way or an unused advert makes this a silent no-op: no second timer
        // and no event.
        if (slot.loading || slot.available) return;
        if (!initialized_) {
            refusal = "The advert service is not initialised";
        } else if (kind == AdKind::Interstitial && record_.interstitialUnit.empty()) {
            refusal = "No interstitial unit";
        } else {
            slot.loading = true;
        }
    }
    if (!refusal.empty()) {
        // Refusals are posted rather than fired here, so a handler never runs inside the Load call
        // that caused it.
        queue_.Post(0.0, [this, kind, refusal] { Fire(events_.onLoadFailed, kind, refusal); });
        return;
    }
    queue_.Post(options_.loadSeconds, [this, kind] {
        // Read when the load ends, so an option changed while it was running still decides the
        // result.
        const bool fill = kind == AdKind::Rewarded ? options_.rewardedFill : options_.interstitialFill;
        {
            std::lock_guard lock(mutex_);
            Slot& slot = SlotOf(kind);
            // Cleared before the events go out, so a handler that calls Load again on failure
            // starts a new load instead of being ignored.
            slot.loading = false;
            slot.available = fill;
        }
        if (fill) {
            Fire(events_.onAvailable, kind);
            return;
        }
        Fire(events_.onLoadFailed, kind, "No fill");
        Fire(events_.onUnavailable, kind);
    });
}

void LocalAdverts::Show(AdKind kind, const std::string& placement) {
    // Recorded before the checks, so refused shows are listed as well.
    record_.shows.emplace_back(kind, placement);
    std::string refusal;
    std::uint64_t show = 0;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotOf(kind);
        if (showing_) {
            refusal = "An advert is already showing";
        } else if (!slot.available) {
            refusal = "No advert is loaded";
        } else if (options_.showFailure) {
            refusal = *options_.showFailure;
        } else {
            slot.available = false;
            showing_ = kind;
            // Each accepted show gets its own number, which its timer and CloseCurrent pass to
            // Finish to say which show they mean.
            show = ++showNumber_;
        }
    }
    if (!refusal.empty()) {
        engine::LogInfo("adverts: {} advert not shown: {}", KindName(kind), refusal);
        queue_.Post(0.0, [this, kind, refusal] { Fire(events_.onShowFailed, kind, refusal); });
        return;
    }
    if (options_.neverOpens) return;  // a hung service: only CloseCurrent ends it
    queue_.Post(0.0, [this, kind] {
        Fire(events_.onUnavailable, kind);
        Fire(events_.onOpened, kind);
    });
    // Posted after the opening event, so even with playSeconds at 0 the advert opens before it
    // closes, since equal due times run in posting order.
    queue_.Post(options_.playSeconds,
                [this, kind, show] { Finish(kind, options_.rewardOnCompletion, show); });
}

void LocalAdverts::CloseCurrent() {
    std::optional<AdKind> kind;
    std::uint64_t show = 0;
    {
        std::lock_guard lock(mutex_);
        kind = showing_;
        show = showNumber_;
    }
    if (!kind) return;
    queue_.Post(0.0, [this, k = *kind, show] { Finish(k, false, show); });
}

// Ends a show exactly once, whether by timer or by CloseCurrent. Say show 1 starts at 0 s with 30
// s to play, is closed at 10 s, and show 2 starts at 15 s. The old timer arrives at 30 s with
// number 1 while the current number is 2, so it is dropped and show 2 runs on to 45 s.
void LocalAdverts::Finish(AdKind kind, bool rewarded, std::uint64_t show) {
    {
        std::lock_guard lock(mutex_);
        if (!showing_ || show != showNumber_) return;  // already closed
        // Cleared before the events, so a reward or closed handler can already show another loaded
        // advert.
        showing_.reset();
    }
    if (rewarded && kind == AdKind::Rewarded) Fire(events_.onRewarded, options_.reward);
    if (options_.closedOnWorkerThread && events_.onClosed) {
        if (!worker_) worker_ = std::make_unique<WorkerThread>();
        // The worker gets its own copy of the handler, so a later Subscribe on the main thread
        // can't replace it during the call.
        worker_->Post([closed = events_.onClosed, kind] { closed(kind); });
    } else {
        Fire(events_.onClosed, kind);
    }
    // Rewarded videos refill on their own; interstitials wait for the game's next Load.
    if (kind == AdKind::Rewarded) StartLoad(AdKind::Rewarded);
}

}  // namespace services
