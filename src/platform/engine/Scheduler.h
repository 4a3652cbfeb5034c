#pragma once
// Delayed / repeating calls and routines of components, both run by the world once a frame.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace engine {

class Scheduler {
  public:
    TimerId Add(Component* owner, std::function<void()> fn, float delay, float period, bool repeating,
                TimerOptions options, const Time& time);
    void Cancel(TimerId id);
    // Cancels the owner's calls; with onlyDisableBound, those created with keepWhenDisabled stay.
    void CancelOwner(const Component* owner, bool onlyDisableBound);
    bool IsActive(TimerId id) const;
    // Runs every due call once. Calls added during the pass wait for the next one.
    void Run(const Time& time);
    size_t Count() const { return timers_.size(); }

  private:
    struct Timer {
        TimerId id;
        Component* owner;
        HandleId ownerHandle;
        std::function<void()> fn;
        double due;
        float period;
        bool repeating;
        TimerOptions options;
        bool cancelled;
    };
    std::vector<Timer> timers_;
    TimerId nextId_ = 1;
    bool running_ = false;
};

class RoutineRunner {
  public:
    using Coro = std::coroutine_handle<Routine::promise_type>;
    RoutineHandle Start(Component* owner, Coro h, const Time& time);
    void Stop(RoutineHandle h);
    void StopOwner(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    // Resumes every routine whose wait has ended (endOfFrame: only those waiting for the end of the frame).
    void Run(const Time& time, bool endOfFrame);
    size_t Count() const { return routines_.size(); }
    ~RoutineRunner();

  private:
    struct Entry {
        uint64_t id;
        Component* owner;
        HandleId ownerHandle;
        Coro coro;
        bool stopped = false;
        bool running = false;
    };
    using EntryPtr = std::unique_ptr<Entry>;
    // Resumes until the routine waits on something other than a nested start; returns false when it ended.
    bool Resume(Entry& e, const Time& time);
    bool Ready(const Entry& e, const Time& time, bool endOfFrame) const;
    void Finish(Entry& e);
    // Resumes the routines waiting on routine `id`, which just ended, in the same pass.
    void ResumeWaitersOf(uint64_t id, const Time& time);
    std::vector<EntryPtr> routines_;
    std::vector<EntryPtr> spare_;  // ended entries, reused by Start
    bool inEndPass_ = false;

  public:
    bool InEndPass() const { return inEndPass_; }
    uint64_t nextId_ = 1;
};

}  // namespace engine
