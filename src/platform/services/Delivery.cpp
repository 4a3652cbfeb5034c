/*
 * Runs posted callbacks in two ways: a queue ordered by due time on the caller's thread, and a
 * background thread that takes tasks first in, first out. The queue has no lock and relies on a
 * single thread, while the worker guards its task list and stop flag with a mutex.
 */
#include "platform/services/Delivery.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace services {

void EventQueue::Post(double delaySeconds, std::function<void()> event) {
    if (!event) return;
    // A negative delay counts as 0. The rising order number settles ties between equal due times.
    events_.push_back({now_ + std::max(0.0, delaySeconds), nextOrder_++, std::move(event)});
}

void EventQueue::Advance(double realSeconds) {
    // Zero or negative time leaves the clock alone, but events already due still run.
    if (realSeconds > 0.0) now_ += realSeconds;
    // Only what was queued before this call runs now: a handler that posts a follow-up sees it next pump.
    const std::uint64_t postedBefore = nextOrder_;
    std::vector<Entry> due;
    auto keep = std::stable_partition(events_.begin(), events_.end(), [&](const Entry& e) {
        return !(e.due <= now_ && e.order < postedBefore);
    });
    // Due events leave the member list before any runs, because a handler may call Post and
    // reallocate it. An event posted at clock 1.0 with delay 0.5 stays through Advance(0.25) and
    // runs on the next Advance(0.25).
    std::move(keep, events_.end(), std::back_inserter(due));
    events_.erase(keep, events_.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& e : due) e.event();
}

WorkerThread::~WorkerThread() {
    {
        // Set under the lock so that the worker can't miss the wake-up between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            engine::LogWarning("services: worker stopping, task dropped");
            return;
        }
        tasks_.push_back(std::move(task));
        // Started under the lock, so two simultaneous first posts can't both create a thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void WorkerThread::Run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping and drained
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // A callback must not take the process down from a thread nobody catches on.
        try {
            // Runs with the lock released, so a task may post another one without deadlock.
            task();
        } catch (const std::exception& e) {
            engine::LogError("services: worker task failed: {}", e.what());
        } catch (...) {
            engine::LogError("services: worker task failed");
        }
    }
}

}  // namespace services
