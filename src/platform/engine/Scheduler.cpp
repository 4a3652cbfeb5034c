/*
 * Runs delayed callbacks and coroutines on behalf of components. Each co_await records a wait kind
 * and its data in the coroutine's promise, and the runner's passes read them to decide when to
 * resume. Both passes resolve the owner's handle before running its code. Cancelling or stopping
 * sets a flag, and flagged entries leave the lists at the end of a pass, so callbacks can add,
 * cancel or stop work while a pass is walking the list.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

// ---- routine frames ----

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr size_t kFrameStep = 64;
constexpr size_t kFrameClasses = 32;  // frames up to 2 KiB are pooled

// The link is stored inside the freed block itself, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* next;
};
// Never torn down: a routine frame may be freed late in a thread's exit (a world destroyed after the
// thread's locals), and a list without a destructor stays usable then. Its blocks go with the process.
thread_local FreeFrame* t_freeFrames[kFrameClasses] = {};

// Rounds up to whole steps: 64 bytes is class 1, 65 is class 2, 200 is class 4.
size_t FrameClass(size_t size) {
    return (size + kFrameStep - 1) / kFrameStep;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const size_t c = FrameClass(size);
    // Classes below 32 use the lists, which means blocks of up to 31 * 64 = 1984 bytes; larger
    // frames go straight to the heap.
    if (!kPoolFrames || c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = t_freeFrames[c]) {
        t_freeFrames[c] = f->next;
        return f;
    }
    // Allocates the full class size, 256 bytes for a 200-byte frame, so the block fits any later
    // frame of its class.
    return ::operator new(c* kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const size_t c = FrameClass(size);
    // Must match the condition in operator new, or a heap block of the wrong size could enter a
    // list.
    if (!kPoolFrames || c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_freeFrames[c];
    t_freeFrames[c] = f;
}

// ---- routine waits ----

namespace {
// Without a current world the waits read a default Time instead of dereferencing null.
const Time& NowTime() {
    static const Time kNone;
    World* w = World::Current();
    return w ? w->GetTime() : kNone;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Scaled;
    until = NowTime().time + w.seconds;
    // Ready asks for a later frame than this one, so even a wait of 0 seconds skips to the next
    // frame.
    yieldFrame = NowTime().frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::Real;
    until = NowTime().realtimeSinceStartup + w.seconds;
    yieldFrame = NowTime().frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    yieldFrame = NowTime().frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    yieldFrame = NowTime().frameCount;
    World* w = World::Current();
    // `until` is a flag here, not a time: 0 lets any end pass resume the routine, 1 makes Ready
    // ask for a later frame.
    until = (w && w->Routines().InEndPass()) ? 1 : 0;  // yielded in the end pass: the next frame's
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Predicate;
    predicate = std::move(w.predicate);
    yieldFrame = NowTime().frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRoutine w) {
    // Records no frame: the wait is over as soon as the target no longer runs.
    wait = WaitKind::ChildHandle;
    waitFor = w.handle;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = WaitKind::Child;
    // Takes the coroutine out of the temporary, whose destructor would otherwise destroy it.
    // Resume starts it once this routine has suspended.
    child = nested.Release();
    return {};
}

// ---- timers ----

TimerId Scheduler::Add(Component* owner, std::function<void()> fn, float delay, float period, bool repeating,
                       TimerOptions options, const Time& time) {
    // A handle of generation 0 could not be resolved later, so the timer is refused and 0
    // returned.
    if (!owner || owner->GetHandle().Id().generation == 0) {
        LogWarning("timer refused: its owner is not in a world");
        return 0;
    }
    double now = options.realTime ? time.realtimeSinceStartup : time.time;
    // Negative delays and periods count as 0; a delay of 0 is due at once but still fires from
    // Run, not from here.
    Timer t{nextId_++,
            owner,
            owner->GetHandle().Id(),
            std::move(fn),
            now + std::max(0.0f, delay),
            std::max(0.0f, period),
            repeating,
            options,
            false};
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

void Scheduler::Cancel(TimerId id) {
    // Only flags the timer, since a callback may call this while Run is indexing the list.
    for (auto& t : timers_)
        if (t.id == id) t.cancelled = true;
}

void Scheduler::CancelOwner(const Component* owner, bool onlyDisableBound) {
    // With onlyDisableBound set, timers marked keepWhenDisabled are spared; otherwise all of the
    // owner's timers go.
    for (auto& t : timers_)
        if (t.owner == owner && !(onlyDisableBound && t.options.keepWhenDisabled)) t.cancelled = true;
}

bool Scheduler::IsActive(TimerId id) const {
    for (auto& t : timers_)
        if (t.id == id) return !t.cancelled;
    return false;
}

void Scheduler::Run(const Time& time) {
    // Timers added by callbacks lie past this count and wait for the next pass.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.cancelled) continue;
        // The stored pointer may dangle after the owner's destruction, so it is reached through
        // the handle.
        Component* owner = static_cast<Component*>(ResolveHandle(t.ownerHandle));
        if (!owner) {
            t.cancelled = true;
            continue;
        }
        if (!owner->IsActiveAndEnabled()) continue;  // kept while disabled: waits, never fires
        double now = t.options.realTime ? time.realtimeSinceStartup : time.time;
        if (now < t.due) continue;
        // Advances from the old due time, not from now, so late frames cause no drift. It fires
        // once per pass: period 1, due at 5 and run at 7.5 moves to 6, and later passes catch up.
        // A period of 0 fires in each pass. A one-shot is flagged before its callback, so IsActive
        // is already false inside it.
        if (t.repeating)
            t.due += t.period > 0 ? t.period : 0;
        else
            t.cancelled = true;
        // The callback may add timers (reallocating the vector): copy what it needs first.
        std::function<void()> fn = t.fn;
        try {
            fn();
        } catch (const std::exception& e) {
            LogError("timer of {} threw: {}", owner->TypeName(), e.what());
        } catch (...) {
            LogError("timer of {} threw", owner->TypeName());
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

// ---- routines ----

RoutineHandle RoutineRunner::Start(Component* owner, Coro h, const Time& time) {
    if (!h) return {};
    // Entries stay where they are while routines start others, and ended ones are kept for reuse.
    EntryPtr entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    *entry = Entry{nextId_++, owner, owner->GetHandle().Id(), h};
    routines_.push_back(std::move(entry));
    Entry& e = *routines_.back();
    RoutineHandle handle{e.id};
    // Runs the body up to its first wait before returning; the handle may therefore belong to a
    // routine that has already ended.
    Resume(e, time);
    return handle;
}

// Returns true while the routine is still waiting, false when it has ended or could not run.
bool RoutineRunner::Resume(Entry& e, const Time& time) {
    if (e.stopped || !e.coro) return false;
    // While this is set, Stop and StopOwner only flag the entry; destroying a frame that is
    // executing would be undefined. The flag is acted on after the resume returns.
    e.running = true;
    e.coro.promise().wait = WaitKind::None;
    e.coro.resume();
    e.running = false;
    auto& p = e.coro.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            LogError("routine of {} failed: {}", e.owner ? e.owner->TypeName() : "?", ex.what());
        } catch (...) {
            LogError("routine failed");
        }
        Finish(e);
        return false;
    }
    if (e.stopped || e.coro.done()) {
        Finish(e);
        return false;
    }
    // The nested routine becomes an entry of its own and the parent waits for its handle. If the
    // owner is gone nobody else holds the child, so it is destroyed here.
    if (p.wait == WaitKind::Child) {
        Coro child = p.child;
        p.child = {};
        Component* owner = static_cast<Component*>(ResolveHandle(e.ownerHandle));
        p.wait = WaitKind::ChildHandle;
        p.waitFor = owner ? Start(owner, child, time) : RoutineHandle{};
        if (!owner && child) child.destroy();
    }
    return true;
}

void RoutineRunner::ResumeWaitersOf(uint64_t id, const Time& time) {
    // A waiting parent was started first, so the pass has already looked at it: without this it would
    // resume a frame after its child ended. Resuming may start routines; index, as the list may grow.
    for (size_t i = 0; i < routines_.size(); ++i) {
        Entry& w = *routines_[i];
        if (w.stopped || !w.coro || w.running) continue;
        const auto& p = w.coro.promise();
        if (p.wait != WaitKind::ChildHandle || p.waitFor.id != id) continue;
        if (!ResolveHandle(w.ownerHandle)) {
            Finish(w);
            continue;
        }
        // Follows a chain upwards: if A waits for B and B for C, then C ending resumes B, and if B
        // ends too, A resumes in the same pass.
        if (!Resume(w, time)) ResumeWaitersOf(w.id, time);
    }
}

void RoutineRunner::Finish(Entry& e) {
    e.stopped = true;
    if (e.coro) {
        auto c = e.coro;
        // Cleared before destroying, as destructors of the routine's locals may call back into the
        // runner and must not find this handle again.
        e.coro = {};
        c.destroy();
    }
}

bool RoutineRunner::Ready(const Entry& e, const Time& time, bool endOfFrame) const {
    const auto& p = e.coro.promise();
    // End-of-frame waits are ready only in the end pass, and the other kinds only in the normal
    // pass.
    if (p.wait == WaitKind::EndOfFrame) {
        if (!endOfFrame) return false;
        return p.until == 0 || time.frameCount > p.yieldFrame;
    }
    if (endOfFrame) return false;
    switch (p.wait) {
        case WaitKind::Scaled:
            return time.frameCount > p.yieldFrame && time.time >= p.until;
        case WaitKind::Real:
            return time.frameCount > p.yieldFrame && time.realtimeSinceStartup >= p.until;
        case WaitKind::Frame:
            return time.frameCount > p.yieldFrame;
        case WaitKind::Predicate:
            // The frame test comes first, so the predicate is not called in the frame that began
            // the wait. An empty predicate counts as true.
            return time.frameCount > p.yieldFrame && (!p.predicate || p.predicate());
        case WaitKind::ChildHandle:
            // Also true for an empty handle or one no longer listed, so such a wait cannot hang.
            return !IsRunning(p.waitFor);
        default:
            return true;
    }
}

void RoutineRunner::Run(const Time& time, bool endOfFrame) {
    inEndPass_ = endOfFrame;
    // Routines started during the pass have already run to their first wait and are not visited
    // again by this loop.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *routines_[i];
        if (e.stopped || !e.coro || e.running) continue;
        if (!ResolveHandle(e.ownerHandle)) {
            Finish(e);
            continue;
        }
        bool ready;
        try {
            ready = Ready(e, time, endOfFrame);
        } catch (...) {
            LogError("routine wait condition threw; routine ended");
            Finish(e);
            continue;
        }
        // After an end pass the waiters are left to the next normal pass.
        if (ready && !Resume(e, time) && !endOfFrame) ResumeWaitersOf(e.id, time);
    }
    inEndPass_ = false;
    // Compacts the list in order and keeps ended entries for Start to reuse. Until the first gap
    // an entry is moved onto itself, which unique_ptr leaves intact.
    size_t kept = 0;
    for (EntryPtr& e : routines_) {
        if (e->stopped && !e->running)
            spare_.push_back(std::move(e));
        else
            routines_[kept++] = std::move(e);
    }
    routines_.resize(kept);
}

void RoutineRunner::Stop(RoutineHandle h) {
    for (auto& e : routines_)
        if (e->id == h.id && !e->stopped) {
            // A routine may stop itself; then only the flag is set and Resume destroys the frame
            // once it has suspended.
            e->stopped = true;
            if (!e->running) Finish(*e);
        }
}

void RoutineRunner::StopOwner(const Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) Finish(*e);
        }
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
    if (!h) return false;
    for (auto& e : routines_)
        if (e->id == h.id) return !e->stopped;
    return false;
}

RoutineRunner::~RoutineRunner() {
    // Destroys the frames still suspended; spare entries hold none, as Finish cleared them.
    for (auto& e : routines_)
        if (e->coro && !e->running) Finish(*e);
}

}  // namespace engine
