#pragma once
// The engine: scenes, objects, time, input, timers, routines and resources, stepped from outside.
//
// Frame order of Step(dt), the one place it is written:
//   1. time     both streams sampled once (scaled dt = real dt x time scale, capped for fixed steps)
//   2. input    queued touches, keys and scroll become this frame's state; input hooks (UI hit testing)
//   3. fixed    pending starts; then each fixed step: OnFixedStep of every component, then the fixed-step
//               hooks (physics: hero integration, contacts found, then delivered)
//   4. frame    pending starts; OnFrame of every component in registration order
//   5. timers   due delayed and repeating calls, at most one call each
//   6. routines resumed in start order
//   7. animate  frame hooks registered for animation and tweens
//   8. late     OnLateFrame of every component
//   9. gui      OnGui of every component (immediate drawing)
//  10. end      routines waiting for the end of the frame; end-of-frame hooks (web polling); the stored
//               settings changed this frame are written
//  11. destroy  objects and components destroyed this frame leave (OnDisable, OnDestroy)
//  12. scene    a pending scene change happens
// An object created during a pass starts in the next frame; destruction is always deferred to step 11.
// Exceptions that escape a step are caught and logged there, so one faulty component cannot stop a frame.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&, World&)>;

// Per-world state of a platform mechanism (physics, UI input, animators): made on first use by
// World::Service<T>(), destroyed with the world after every scene object has left, so components may
// still reach it from their disable and destroy steps.
class WorldService {
  public:
    virtual ~WorldService() = default;
};

// Actions other threads hand to the main thread; the game drains it at its own pace.
class MainThreadQueue {
  public:
    void Post(std::function<void()> action);
    // Takes the oldest action, if any.
    std::optional<std::function<void()>> TakeOne();
    void Clear();
    size_t Size() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

class LayerTable {
  public:
    LayerTable();
    int IndexOf(std::string_view name) const;  // -1 when unknown
    const std::string& NameOf(int index) const;
    int Add(std::string name);
    static constexpr int kMaxLayers = 32;

  private:
    std::vector<std::string> names_;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to (the last one constructed and not yet destroyed).
    static World* Current();

    // Advances one frame by `realDt` seconds of real time.
    void Step(float realDt);
    // Steps `frames` frames of `dt` each.
    void StepFrames(int frames, float dt);

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    Input& GetInput() { return input_; }
    Resources& GetResources() { return resources_; }
    LayerTable& Layers() { return layers_; }
    MainThreadQueue& MainThread() { return mainThread_; }
    SlotTable& Slots() { return slots_; }

    // Screen size in pixels (portrait phone by default).
    float ScreenWidth() const { return screenW_; }
    float ScreenHeight() const { return screenH_; }
    void SetScreenSize(float w, float h) {
        screenW_ = w;
        screenH_ = h;
    }

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    // Whether a scene of that name can be loaded.
    bool HasScene(std::string_view name) const;
    // The change happens at the end of the frame; the last request of a frame wins.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads at once, outside a frame (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }
    bool SceneChangePending() const { return pendingScene_.has_value(); }
    // Moves a root object to the persistent scene.
    void KeepAcrossScenes(Node* node);
    // Creates a live root in the active scene (the persistent one if none is loaded).
    Node* CreateNode(std::string name);

    // Resources.
    // Instantiates a prefab as "<name>(Clone)" under `parent` (null: a root of the active scene).
    Node* Instantiate(std::string_view prefabPath, Node* parent = nullptr);
    // Clones a subtree: components' data, not the engine state or run-time listeners.
    Node* Clone(const Node& original, Node* parent = nullptr);
    static std::unique_ptr<Node> CloneDetached(const Node& original);

    // Look-ups across the persistent and the active scene.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Scene* s : {persistent_.get(), active_.get()}) {
            if (!s) continue;
            for (auto& r : s->roots_)
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Scene* s : {persistent_.get(), active_.get()}) {
            if (!s) continue;
            for (auto& r : s->roots_) r->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    Node* FindWithTag(std::string_view tag) const;
    Node* FindByName(std::string_view name) const;

    // Cameras in depth order, registered while enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    Camera* MainCamera() const;

    // Hooks the platform layer adds to the frame: UI input at step 2, physics at the fixed step,
    // animation and tweens at step 7, web polling and the settings flush at step 10. Hooks of a stage run
    // in the order they were added.
    enum class HookStage { Input, FixedStep, Animate, EndOfFrame };
    using HookId = uint64_t;
    HookId AddHook(HookStage stage, std::function<void()> hook);
    void RemoveHook(HookId id);

    // The world's instance of a service type T (constructed as T(World&)), made on first use.
    template <class T>
    T& Service() {
        static_assert(std::is_base_of_v<WorldService, T>);
        if (T* t = FindService<T>()) return *t;
        auto made = std::make_unique<T>(*this);
        T* raw = made.get();
        services_.push_back({&ServiceKey<T>, std::move(made)});
        return *raw;
    }
    // Null when the world has none yet, or is being torn down past its services.
    template <class T>
    T* FindService() const {
        for (auto& s : services_)
            if (s.key == &ServiceKey<T>) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    // Application events.
    void SendAppPause(bool paused);
    void SendAppQuit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Used by Node and Component.
    Scheduler& GetScheduler() { return scheduler_; }
    RoutineRunner& Routines() { return routines_; }
    void OnNodeAttached(Node* node, Scene* scene);
    void RefreshActive(Node* node);
    void RefreshComponent(Component* c);
    void QueueDestroy(Node* node);
    void QueueDestroy(Component* c);
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    size_t LiveComponentCount() const { return live_.size(); }
    // Room in the per-frame lists for every component that exists, shown or not.
    void KeepRoomForComponents();

  private:
    static void SetSceneOfSubtree(Node* n, Scene* s);
    void RunStarts();
    template <class F>
    void ForEachLive(F&& f);
    // One frame step over the components that have it, in registration order.
    void RunStep(size_t list, uint8_t bit, const char* step, void (Component::*fn)());
    void RunHooks(HookStage stage);
    void FlushDestroyed();
    void DestroyNodeNow(Node* node);
    void TearDownComponents(Node* node);
    void ReleaseNode(Node* node);
    void ApplySceneChange();
    void DestroySceneContents(Scene& s);
    void CallSafely(Component* c, const char* step, void (Component::*fn)());

    Time time_;
    Input input_;
    Resources resources_;
    LayerTable layers_;
    MainThreadQueue mainThread_;
    SlotTable slots_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    float screenW_ = 1080, screenH_ = 1920;
    bool quitRequested_ = false;

    std::vector<std::pair<std::string, SceneBuilder>> sceneBuilders_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pendingScene_;

    std::vector<Component*> live_;  // registration order; destroyed entries removed at the flush
    // The same for each frame step (fixed, frame, late, gui), less the components found without it.
    std::vector<Component*> stepLists_[4];
    std::vector<HandleId> startQueue_;
    std::vector<HandleId> startsRunning_;
    std::vector<HandleId> destroyNodes_;
    std::vector<HandleId> destroyComponents_;
    std::vector<std::unique_ptr<Node>> graveNodes_;
    std::vector<std::unique_ptr<Component>> graveComponents_;
    std::vector<Camera*> cameras_;
    struct Hook {
        HookId id;
        HookStage stage;
        std::function<void()> fn;
        bool removed = false;
    };
    // Boxed, so a hook that adds another while it runs is not moved under its own feet.
    std::vector<std::unique_ptr<Hook>> hooks_;
    template <class T>
    static inline const char ServiceKey = 0;
    struct ServiceEntry {
        const char* key;
        std::unique_ptr<WorldService> service;
    };
    std::vector<ServiceEntry> services_;
    HookId nextHook_ = 1;
    World* previous_ = nullptr;
};

}  // namespace engine
