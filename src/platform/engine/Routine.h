#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the world's routine pass.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds{0.5f};      // scaled game time
//       co_await engine::WaitRealSeconds{0.2f};  // real time, runs while the time scale is 0
//       co_await engine::NextFrame{};
//       co_await engine::EndOfFrame{};
//       co_await engine::WaitUntil{[&] { return done; }};
//       co_await Other();                        // runs another routine to its end
//   }
//
// Every wait but EndOfFrame resumes in a later frame than the one it began in. A routine ends when its
// owner is disabled or destroyed; its frame is then destroyed, so locals must not outlive it.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits for a routine that was started elsewhere.
struct WaitRoutine {
    RoutineHandle handle;
};

enum class WaitKind { None, Scaled, Real, Frame, EndOfFrame, Predicate, Child, ChildHandle };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        uint64_t yieldFrame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;  // a nested routine to start when this one suspends
        RoutineHandle waitFor;
        std::exception_ptr error;

        // Frames come from per-thread free lists by size, so a warm frame that starts routines does
        // not allocate (sanitizer builds use the heap, to keep catching use after free).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitRoutine w);
        std::suspend_always await_transform(Routine&& nested);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the runner.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

  private:
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
