#pragma once
// A behaviour attached to a scene object. The engine calls its steps; see World.h for the frame order.
//
// Steps, in the order an object meets them:
//   OnCreate         once, the first time the object is active in a live scene (fields set by a builder are
//   in place) OnEnable         each time the component becomes active and enabled OnStart          once,
//   before its first fixed or frame step OnFixedStep      each fixed physics step OnFrame          each frame
//   OnLateFrame      each frame, after every frame step, routine and animation
//   OnGui            each frame, in the immediate-drawing pass
//   OnDisable        when it stops being active and enabled (also before destruction)
//   OnDestroy        once, when the object or the component is destroyed (only if OnCreate ran)
// Application:
//   OnAppPause(bool) the application goes to or comes back from the background
//   OnAppQuit        the application quits
// Contacts (called by the physics layer after each fixed step, never inside it):
//   OnTriggerEnter / OnTriggerExit / OnCollisionStart
// Messages:
//   OnMessage        a named message (animation events, "did_fade_end", ...); return true when handled
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine {

class Node;
class World;
class Collider;
class CloneMap;

using MessageArg = std::variant<std::monostate, int, float, std::string>;

struct TimerOptions {
    bool realTime = false;          // count unscaled real time instead of scaled game time
    bool keepWhenDisabled = false;  // survive the owner's disable (calls run only while it is active)
};

using TimerId = uint64_t;

class Component {
  public:
    Component() = default;
    // A copy carries the data of the component, never its engine state (owner, timers, routines).
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node* GetNode() const { return node_; }
    World& GetWorld() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyPending_; }
    Handle<Component> GetHandle() const { return Handle<Component>(handle_); }
    template <class T>
    Handle<T> HandleAs() const {
        return Handle<T>(handle_);
    }

    // Delayed and repeating calls, cancelled when the component is disabled unless asked otherwise.
    TimerId Invoke(std::function<void()> fn, float delay, TimerOptions options = {});
    // First call after `firstDelay` (0: in this frame's timer pass), then every `period` (at most once a
    // frame).
    TimerId InvokeRepeating(std::function<void()> fn, float firstDelay, float period,
                            TimerOptions options = {});
    void CancelInvoke(TimerId id);
    void CancelAllInvokes();
    bool IsInvoking(TimerId id) const;

    // Runs the routine's first segment now, then resumes it as its waits end. Refused on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Deferred to the end of the frame.
    void Destroy();

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;

  protected:
    friend class World;
    friend class Node;
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionStart(Collider& other) {}
    virtual bool OnMessage(std::string_view name, const MessageArg& arg) { return false; }
    // After a subtree clone: point references into the original subtree at the copies.
    virtual void OnCloned(const CloneMap& map) {}

  public:
    // Entry points for the physics layer and message senders.
    void DeliverTriggerEnter(Collider& other) { OnTriggerEnter(other); }
    void DeliverTriggerExit(Collider& other) { OnTriggerExit(other); }
    void DeliverCollisionStart(Collider& other) { OnCollisionStart(other); }
    bool DeliverMessage(std::string_view name, const MessageArg& arg) { return OnMessage(name, arg); }

  private:
    // The steps of every frame. These empty ones mark the component as without the step, so the world
    // leaves it out of that pass from then on; being private, no override can call them and be left out.
    enum : uint8_t { kFixedStep = 1, kFrame = 2, kLateFrame = 4, kGui = 8 };
    virtual void OnFixedStep() { withoutSteps_ |= kFixedStep; }
    virtual void OnFrame() { withoutSteps_ |= kFrame; }
    virtual void OnLateFrame() { withoutSteps_ |= kLateFrame; }
    virtual void OnGui() { withoutSteps_ |= kGui; }

    Node* node_ = nullptr;
    HandleId handle_;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    uint8_t withoutSteps_ = 0;
};

}  // namespace engine

// Declares the clone and type name of a component class; every concrete component has it.
#define TZ_COMPONENT(ClassName)                                          \
  public:                                                                \
    std::unique_ptr<engine::Component> CloneComponent() const override { \
        return std::make_unique<ClassName>(*this);                       \
    }                                                                    \
    const char* TypeName() const override {                              \
        return #ClassName;                                               \
    }                                                                    \
                                                                         \
  private:
