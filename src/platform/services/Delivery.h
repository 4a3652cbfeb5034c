#pragma once
// How the local services deliver their events: a timed queue pumped from the frame loop (main thread),
// and a single worker thread for the events a real service raises off the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace services {

// Calls a handler through a copy, so a handler that replaces the handlers it came from stays alive.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<A>(args)...);
}

// Events due after a number of real seconds, run by Advance() on the thread that pumps it.
// Not thread-safe: post and advance from the same thread.
class EventQueue {
  public:
    // Runs `event` once the queue's clock has advanced by `delaySeconds` (0: at the next Advance).
    void Post(double delaySeconds, std::function<void()> event);

    // Moves the clock on and runs every due event in due-time order (posting order among equals).
    // An event posted while this runs waits for the next Advance, even when it is already due.
    void Advance(double realSeconds);

    void Clear() { events_.clear(); }
    bool Empty() const { return events_.empty(); }
    double Now() const { return now_; }

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::function<void()> event;
    };
    std::vector<Entry> events_;
    double now_ = 0.0;
    std::uint64_t nextOrder_ = 0;
};

// One thread that runs posted tasks in order. Started on the first Post; the destructor runs what
// is still queued and joins, so a posted callback is never lost.
class WorkerThread {
  public:
    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(std::function<void()> task);

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace services
