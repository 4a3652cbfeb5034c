/*
 * Runs the life of scene objects: they are created, switched on, started, stepped each frame,
 * destroyed and replaced along with their scene. A frame flows from time and input through fixed
 * steps, frame steps, timers and routines to the flush that destroys what was queued, and last to
 * a pending scene change. Scenes own the nodes; the per-frame lists hold raw component pointers,
 * so a component must leave those lists before its memory is freed. Queues for starting and
 * destroying hold handles instead, which are looked up again when used. Flags on each component
 * record which hooks have run, and they change before the hook is called so that re-entry cannot
 * repeat it.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace engine {

namespace {
// Set by the constructor and again by Step, the destructor and the application events, so hooks
// that ask for the current world get the one that is calling them.
World* g_current = nullptr;
}

// ---- main-thread queue ----

void MainThreadQueue::Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}
// The action is handed back rather than run here, so the caller runs it with the mutex released
// and the action may itself Post without deadlock.
std::optional<std::function<void()>> MainThreadQueue::TakeOne() {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return std::nullopt;
    auto a = std::move(actions_.front());
    actions_.erase(actions_.begin());
    return a;
}
void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    actions_.clear();
}
// The count can be out of date as soon as it is returned, because another thread may post in
// between.
size_t MainThreadQueue::Size() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

// ---- layers ----

LayerTable::LayerTable()
    : names_{"Default",      "UI",   "UIBack", "UIFore", "Player",    "Enemy", "EnemyBullet",
             "PlayerBullet", "Item", "Block",  "Shield", "Landscape", "Effect"} {}

int LayerTable::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}
// Returns a reference to a shared empty string for an index out of range, so the result can be
// bound in either case. A reference to a real name is invalidated if Add makes the vector grow.
const std::string& LayerTable::NameOf(int index) const {
    static const std::string kEmpty;
    return index >= 0 && static_cast<size_t>(index) < names_.size() ? names_[static_cast<size_t>(index)]
                                                                    : kEmpty;
}
// Adding a known name returns its existing index, even when the table is full; a new name gets -1
// once kMaxLayers is reached. The constructor fills indices 0 to 12, so the first new name becomes
// 13.
int LayerTable::Add(std::string name) {
    if (int i = IndexOf(name); i >= 0) return i;
    if (names_.size() >= kMaxLayers) return -1;
    names_.push_back(std::move(name));
    return static_cast<int>(names_.size()) - 1;
}

// ---- world ----

World::World() {
    // Remembered so that the destructor can make the older world current again.
    previous_ = g_current;
    g_current = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    live_.reserve(1024);
    for (auto& list : stepLists_) list.reserve(1024);
}

World::~World() {
    // Teardown runs component hooks, and they must find this world through Current() even if
    // another one was current.
    g_current = this;
    if (active_) DestroySceneContents(*active_);
    DestroySceneContents(*persistent_);
    active_.reset();
    persistent_.reset();
    graveNodes_.clear();
    graveComponents_.clear();
    // Services go after the objects that use them, newest first.
    while (!services_.empty()) services_.pop_back();
    // Cleared after the services, so a service can still call RemoveHook from its destructor.
    hooks_.clear();
    g_current = previous_;
}

World* World::Current() {
    return g_current;
}

// Keeps an exception inside the one hook that threw it, so the caller's loop goes on to the next
// component. The flags the caller set beforehand stay set: a hook that threw counts as having run
// and is not retried.
void World::CallSafely(Component* c, const char* step, void (Component::*fn)()) {
    try {
        (c->*fn)();
    } catch (const std::exception& e) {
        LogError("{} of {} on \"{}\" threw: {}", step, c->TypeName(), c->node_ ? c->node_->Name() : "",
                 e.what());
    } catch (...) {
        LogError("{} of {} threw", step, c->TypeName());
    }
}

void World::SetSceneOfSubtree(Node* n, Scene* s) {
    n->scene_ = s;
    for (auto& c : n->children_) SetSceneOfSubtree(c.get(), s);
}

void World::OnNodeAttached(Node* node, Scene* scene) {
    // Scene membership first for the whole subtree, then activation top-down.
    SetSceneOfSubtree(node, scene);
    // Attaching may change nothing: if the node was active and still is under its new parent,
    // RefreshActive returns at once and no hooks run.
    RefreshActive(node);
}

// Works out whether a node is active from its scene, its parent and its own switch, then passes a
// change down to its components first and its children after. A node switched on under an inactive
// parent still computes false, so nothing runs until the parent is activated. Detached trees have
// no scene and therefore stay inactive.
void World::RefreshActive(Node* n) {
    bool parentActive = n->parent_ ? n->parent_->activeInHierarchy_ : true;
    bool target = n->scene_ != nullptr && parentActive && n->activeSelf_;
    if (target == n->activeInHierarchy_) return;
    n->activeInHierarchy_ = target;
    // By index with the size read each time, because a hook may add components to this node while
    // the loop runs.
    for (size_t i = 0; i < n->components_.size(); ++i) {
        if (n->activeInHierarchy_ != target) return;  // a hook changed it again; that call finished the walk
        RefreshComponent(n->components_[i].get());
    }
    for (size_t i = 0; i < n->children_.size(); ++i) {
        if (n->activeInHierarchy_ != target) return;
        RefreshActive(n->children_[i].get());
    }
}

// Brings one component's hooks in line with its state: OnCreate once, on first becoming active,
// then OnEnable or OnDisable whenever the combined state flips. A component that is switched off
// on an active node still gets OnCreate, but not OnEnable.
void World::RefreshComponent(Component* c) {
    Node* n = c->node_;
    // A component awaiting destruction passes only if it is still enabled, so that it can receive
    // its OnDisable.
    if (c->destroyPending_ && !c->enableCalled_) return;
    if (n->activeInHierarchy_ && !c->created_ && !c->destroyPending_) {
        c->created_ = true;
        // The only place that adds to the lists. It happens before OnCreate, so components made
        // inside that hook are listed after this one.
        live_.push_back(c);
        for (auto& list : stepLists_) list.push_back(c);
        CallSafely(c, "OnCreate", &Component::OnCreate);
    }
    // Evaluated after OnCreate, which may have disabled the component, destroyed it or deactivated
    // its node.
    bool should = n->activeInHierarchy_ && c->enabled_ && c->created_ && !c->destroyPending_;
    if (should && !c->enableCalled_) {
        c->enableCalled_ = true;
        // Queued once however often the component is toggled before its start; startQueued_ is
        // cleared when the queue is run.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c->handle_);
        }
        CallSafely(c, "OnEnable", &Component::OnEnable);
    } else if (!should && c->enableCalled_) {
        c->enableCalled_ = false;
        // Timers and routines stop before OnDisable is called, so whatever that hook schedules is
        // not swept away here.
        scheduler_.CancelOwner(c, true);
        routines_.StopOwner(c);
        CallSafely(c, "OnDisable", &Component::OnDisable);
    }
}

void World::KeepRoomForComponents() {
    // Sized when a component is made, so a hidden copy shown later (a pool's) joins the lists in place.
    const size_t need = slots_.Size();
    if (live_.capacity() >= need) return;
    // Grows at least twofold so that single additions do not reallocate each time: with room for
    // 1024 and a need of 1025, it reserves 2048.
    const size_t room = std::max(need, live_.capacity() * 2);
    live_.reserve(room);
    startQueue_.reserve(room);
    startsRunning_.reserve(room);
    for (auto& list : stepLists_) list.reserve(room);
}

// Gives queued components their OnStart. Step calls this before the fixed steps and again before
// the frame step, so a component enabled during a fixed step is started before OnFrame of the same
// frame. One enabled by an OnStart waits for the next call.
void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Kept apart from the queue, which a start may add to; both keep their room.
    std::vector<HandleId>& queue = startsRunning_;
    queue.swap(startQueue_);
    for (size_t i = 0; i < queue.size(); ++i) {  // by index: a start that makes components may move it
        auto* c = static_cast<Component*>(slots_.Get(queue[i]));
        // The component was destroyed after it was queued, so its handle no longer resolves.
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enableCalled_ || c->destroyPending_) continue;  // started on its next enable
        c->started_ = true;
        CallSafely(c, "OnStart", &Component::OnStart);
    }
    queue.clear();
}

template <class F>
void World::ForEachLive(F&& f) {
    // The count is taken up front, so components added by a callback are not visited in this pass.
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c->started_ && c->enableCalled_) f(c);  // pending destruction still runs until the flush
    }
}

// Calls one step on the components listed for it and drops those that turn out not to have it. The
// bit is tested after the call, and a dropped component is not listed again, since entries are
// added only at creation. It remains in live_ and still receives application events.
void World::RunStep(size_t list, uint8_t bit, const char* step, void (Component::*fn)()) {
    std::vector<Component*>& components = stepLists_[list];
    const size_t count = components.size();
    bool without = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c->started_ || !c->enableCalled_) continue;  // pending destruction still runs until the flush
        CallSafely(c, step, fn);
        without |= (c->withoutSteps_ & bit) != 0;
    }
    // Erased after the loop, because removing entries during it would shift the indices still to
    // be visited.
    if (without) std::erase_if(components, [bit](Component* c) { return (c->withoutSteps_ & bit) != 0; });
}

void World::RunHooks(HookStage stage) {
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        Hook& h = *hooks_[i];
        // A hook removed by an earlier hook is skipped at once, although its entry stays until the
        // end of the frame.
        if (h.stage != stage || h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            LogError("frame hook threw: {}", e.what());
        } catch (...) {
            LogError("frame hook threw");
        }
    }
}

// Ids count up from 1 and are not reused. A hook added while its own stage runs first fires the
// next time that stage runs, which for fixed steps can be in the same frame.
World::HookId World::AddHook(HookStage stage, std::function<void()> hook) {
    hooks_.push_back(std::make_unique<Hook>(Hook{nextHook_, stage, std::move(hook)}));
    return nextHook_++;
}

void World::RemoveHook(HookId id) {
    // Marked now, removed after the frame: a hook may remove itself while it runs.
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
}

void World::Step(float realDt) {
    if (realDt < 0) realDt = 0;
    g_current = this;
    // 1. time
    Time& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = realDt;
    t.unscaledTime += realDt;
    t.realtimeSinceStartup += realDt;
    // With a time scale of 0 the frame still runs and its steps are called, but with a delta of
    // zero; the unscaled times keep advancing.
    t.deltaTime = realDt * t.timeScale;
    // Moves a fifth of the way to the new delta each frame: from 0.016 with a delta of 0.036 it
    // becomes 0.020. The first frame has no history and takes the delta as it is.
    t.smoothDeltaTime =
        t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    if (std::abs(t.smoothDeltaTime - t.deltaTime) < 1e-7f) t.smoothDeltaTime = t.deltaTime;
    // t.time is advanced only after the fixed steps, so input hooks and fixed steps still read the
    // previous frame's time.
    double frameStart = t.time;
    // 2. input
    input_.BeginFrame();
    RunHooks(HookStage::Input);
    // 3. fixed steps, on the scaled time this frame adds
    RunStarts();
    float fixedBudget = std::min(t.deltaTime, t.maximumDeltaTime);
    double target = frameStart + fixedBudget;
    t.inFixedStep = true;
    float savedDelta = t.deltaTime;
    // Whole steps only; the remainder carries over because fixedTime stays behind. From zero, with
    // a fixed step of 0.02 and a budget of 0.05, steps run at 0.02 and 0.04, and the last 0.01
    // counts towards the next frame. The small tolerance admits a step that misses the target by
    // rounding alone. A fixed delta of zero skips the loop, which would otherwise not end.
    while (t.fixedDeltaTime > 0 && t.fixedTime + t.fixedDeltaTime <= target + 1e-6) {
        t.fixedTime += t.fixedDeltaTime;
        // Fixed-step code reads the fixed delta from deltaTime; the frame's own value is put back
        // after the loop.
        t.deltaTime = t.fixedDeltaTime;
        RunStep(0, Component::kFixedStep, "OnFixedStep", &Component::OnFixedStep);
        RunHooks(HookStage::FixedStep);
    }
    t.deltaTime = savedDelta;
    t.inFixedStep = false;
    t.time = frameStart + t.deltaTime;
    // 4. frame steps
    RunStarts();
    RunStep(1, Component::kFrame, "OnFrame", &Component::OnFrame);
    // 5. timers, 6. routines, 7. animation
    scheduler_.Run(t);
    routines_.Run(t, false);
    RunHooks(HookStage::Animate);
    // 8. late frame, 9. gui
    RunStep(2, Component::kLateFrame, "OnLateFrame", &Component::OnLateFrame);
    RunStep(3, Component::kGui, "OnGui", &Component::OnGui);
    // 10. end of frame
    routines_.Run(t, true);
    RunHooks(HookStage::EndOfFrame);
    // Settings changed during the frame reach the disk before the next one.
    StoredSettings::Global().FlushIfDirty();
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    // 11. destruction, 12. scene change
    FlushDestroyed();
    ApplySceneChange();
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

// ---- destruction ----

void World::QueueDestroy(Node* node) {
    // The flag makes repeated requests harmless. A handle is stored rather than a pointer, as the
    // node may be gone by the flush if its parent is destroyed first.
    if (node->destroyPending_) return;
    node->destroyPending_ = true;
    destroyNodes_.push_back(node->handle_);
}

void World::QueueDestroy(Component* c) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComponents_.push_back(c->handle_);
}

// Runs OnDisable and OnDestroy through a subtree, parents before children, without freeing
// anything. Clearing enableCalled_ and created_ before each call means a component that was also
// queued on its own does not get the hooks twice.
void World::TearDownComponents(Node* n) {
    n->destroyPending_ = true;
    for (size_t i = 0; i < n->components_.size(); ++i) {
        Component* c = n->components_[i].get();
        c->destroyPending_ = true;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            scheduler_.CancelOwner(c, false);
            routines_.StopOwner(c);
            CallSafely(c, "OnDisable", &Component::OnDisable);
        }
        // Repeated after OnDisable to remove timers and routines that hook may have begun, and to
        // cover components that were not enabled.
        scheduler_.CancelOwner(c, false);
        routines_.StopOwner(c);
        if (c->created_) {
            c->created_ = false;
            CallSafely(c, "OnDestroy", &Component::OnDestroy);
        }
    }
    for (size_t i = 0; i < n->children_.size(); ++i) TearDownComponents(n->children_[i].get());
    n->activeInHierarchy_ = false;
}

// Tears the subtree down, then moves the node out of its parent's children or its scene's roots.
// Ownership moves but the address does not, so pointers held by other hooks of this flush stay
// valid.
void World::DestroyNodeNow(Node* n) {
    TearDownComponents(n);
    // Move out of its owner into the grave; freed after every hook of the flush has run.
    auto take = [&](std::vector<std::unique_ptr<Node>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == n; });
        if (it != v.end()) {
            graveNodes_.push_back(std::move(*it));
            v.erase(it);
        }
    };
    if (n->parent_)
        take(n->parent_->children_);
    else if (n->scene_)
        take(n->scene_->roots_);
}

void World::FlushDestroyed() {
    // Hooks may queue further destruction, so rounds repeat until both queues are empty. Swapping
    // the queues out first keeps the list being walked unchanged.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        std::vector<HandleId> nodes, comps;
        nodes.swap(destroyNodes_);
        comps.swap(destroyComponents_);
        for (HandleId id : comps) {
            auto* c = static_cast<Component*>(slots_.Get(id));
            if (!c) continue;
            Node* n = c->node_;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                CallSafely(c, "OnDisable", &Component::OnDisable);
            }
            scheduler_.CancelOwner(c, false);
            routines_.StopOwner(c);
            if (c->created_) {
                c->created_ = false;
                CallSafely(c, "OnDestroy", &Component::OnDestroy);
            }
            auto it = std::find_if(n->components_.begin(), n->components_.end(),
                                   [&](auto& p) { return p.get() == c; });
            if (it != n->components_.end()) {
                // From here the handle no longer resolves, though the object lives on in
                // graveComponents_ until the flush ends.
                slots_.Remove(c->handle_);
                graveComponents_.push_back(std::move(*it));
                n->components_.erase(it);
            }
        }
        for (HandleId id : nodes)
            if (auto* n = static_cast<Node*>(slots_.Get(id))) DestroyNodeNow(n);
    }
    if (graveNodes_.empty() && graveComponents_.empty()) return;
    // Must come before the graves are cleared: the lists hold raw pointers, and the test itself
    // reads each component.
    std::erase_if(live_, [](Component* c) { return c->destroyPending_; });
    for (auto& list : stepLists_) std::erase_if(list, [](Component* c) { return c->destroyPending_; });
    graveComponents_.clear();
    graveNodes_.clear();
}

void World::DestroySceneContents(Scene& s) {
    // All roots are torn down before any is freed, so a hook can still reach objects elsewhere in
    // the scene. The flush that follows handles whatever those hooks queued.
    for (size_t i = 0; i < s.roots_.size(); ++i) TearDownComponents(s.roots_[i].get());
    FlushDestroyed();
    for (auto& r : s.roots_) graveNodes_.push_back(std::move(r));
    s.roots_.clear();
    // Needed again here, because the flush returns early when nothing was queued and leaves the
    // torn-down components in the lists.
    std::erase_if(live_, [](Component* c) { return c->destroyPending_; });
    for (auto& list : stepLists_) std::erase_if(list, [](Component* c) { return c->destroyPending_; });
    graveComponents_.clear();
    graveNodes_.clear();
}

// ---- scenes ----

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder instead of adding a second entry.
    for (auto& [n, b] : sceneBuilders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    sceneBuilders_.emplace_back(std::move(name), std::move(builder));
}

void World::SetBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
}

bool World::HasScene(std::string_view name) const {
    return std::any_of(sceneBuilders_.begin(), sceneBuilders_.end(),
                       [&](auto& p) { return p.first == name; });
}

bool World::LoadScene(std::string_view name) {
    // A refused name leaves an earlier pending request in place.
    if (!HasScene(name)) {
        LogError("scene \"{}\" is not registered", name);
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

// The index only selects a name from the build list; that name must still be registered.
bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
        LogError("scene index {} is outside the build list", buildIndex);
        return false;
    }
    return LoadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

bool World::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    ApplySceneChange();
    return true;
}

void World::ApplySceneChange() {
    if (!pendingScene_) return;
    // Taken out and reset first, so that a LoadScene call from a teardown hook or from the builder
    // becomes a new request, not one that is wiped here.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    if (active_) DestroySceneContents(*active_);
    int index = -1;
    // No early exit, so a name listed twice gets its last position; a name not in the list keeps
    // -1.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) index = static_cast<int>(i);
    // The new scene is active before its builder runs, so CreateNode called from the builder puts
    // nodes into it.
    active_ = std::make_unique<Scene>(name, index);
    for (auto& [n, b] : sceneBuilders_)
        if (n == name) {
            try {
                b(*active_, *this);
            } catch (const std::exception& e) {
                LogError("building scene \"{}\" threw: {}", name, e.what());
            }
            break;
        }
    LogInfo("scene \"{}\" loaded", name);
}

void World::KeepAcrossScenes(Node* node) {
    if (!node) return;
    // Passing a child keeps the whole tree it belongs to, because only roots are owned by a scene.
    Node* root = node->Root();
    if (root->scene_ == persistent_.get()) return;
    Scene* from = root->scene_;
    if (!from) {
        LogWarning("\"{}\" is not in a scene and cannot be kept", root->Name());
        return;
    }
    auto it =
        std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    persistent_->roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    // Only the membership changes. The activity state is untouched, so the move causes no enable
    // or disable hooks.
    SetSceneOfSubtree(root, persistent_.get());
}

Node* World::CreateNode(std::string name) {
    Scene* s = active_ ? active_.get() : persistent_.get();
    return s->CreateNode(std::move(name));
}

// ---- instancing ----

namespace {
// Copies a node with its components and children, skipping those marked for destruction. Each
// original is recorded with its copy in the map, and the new components are gathered in `made` for
// the second pass.
std::unique_ptr<Node> CloneRecursive(const Node& src, CloneMap& map, std::vector<Component*>& made) {
    auto n = std::make_unique<Node>(src.Name());
    n->SetTag(src.Tag());
    n->SetLayer(src.Layer());
    n->SetActive(src.ActiveSelf());
    n->SetLocalPosition(src.LocalPosition());
    n->SetLocalEuler(src.LocalEuler());
    n->SetLocalScale(src.LocalScale());
    map.Add(&src, n.get());
    for (size_t i = 0; i < src.ComponentCount(); ++i) {
        const Component* c = src.ComponentAt(i);
        if (c->IsDestroyed()) continue;
        auto copy = c->CloneComponent();
        map.Add(c, copy.get());
        made.push_back(copy.get());
        // Attached while detached: the whole tree comes to life once it is placed.
        n->AddExistingComponent(std::move(copy));
    }
    for (size_t i = 0; i < src.ChildCount(); ++i) {
        const Node* ch = src.Child(i);
        if (ch->IsDestroyed()) continue;
        n->AddChild(CloneRecursive(*ch, map, made));
    }
    return n;
}
}  // namespace

std::unique_ptr<Node> World::CloneDetached(const Node& original) {
    CloneMap map;
    std::vector<Component*> made;
    auto root = CloneRecursive(original, map, made);
    // Runs only once the whole tree is copied, so the map is complete: a component can find the
    // copy of a node that was cloned after it.
    for (Component* c : made) c->OnCloned(map);
    return root;
}

Node* World::Clone(const Node& original, Node* parent) {
    auto copy = CloneDetached(original);
    // Named before it is attached, since attaching can run OnCreate and OnEnable, which then see
    // the final name. "Coin" becomes "Coin(Clone)".
    copy->SetName(original.Name() + "(Clone)");
    if (parent) return parent->AddChild(std::move(copy));
    Scene* s = active_ ? active_.get() : persistent_.get();
    return s->AddRoot(std::move(copy));
}

// Returns null when the prefab cannot be built. Otherwise it names and attaches the result in the
// same order as Clone.
Node* World::Instantiate(std::string_view prefabPath, Node* parent) {
    auto built = resources_.BuildPrefab(prefabPath, *this);
    if (!built) return nullptr;
    built->SetName(built->Name() + "(Clone)");
    if (parent) return parent->AddChild(std::move(built));
    Scene* s = active_ ? active_.get() : persistent_.get();
    return s->AddRoot(std::move(built));
}

// Searches depth first, a parent before its children, with the persistent scene ahead of the
// active one. An inactive or doomed node hides its whole subtree.
Node* World::FindWithTag(std::string_view tag) const {
    for (Scene* s : {persistent_.get(), active_.get()}) {
        if (!s) continue;
        struct Walk {
            static Node* Find(Node* n, std::string_view t) {
                if (!n->ActiveInHierarchy() || n->IsDestroyed()) return nullptr;
                if (n->Tag() == t) return n;
                for (size_t i = 0; i < n->ChildCount(); ++i)
                    if (Node* f = Find(n->Child(i), t)) return f;
                return nullptr;
            }
        };
        for (auto& r : s->roots_)
            if (Node* f = Walk::Find(r.get(), tag)) return f;
    }
    return nullptr;
}

Node* World::FindByName(std::string_view name) const {
    for (Scene* s : {persistent_.get(), active_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_)
            if (r->ActiveInHierarchy())
                if (Node* f = r->FindDeep(name)) return f;
    }
    return nullptr;
}

// ---- cameras ----

void World::RegisterCamera(Camera* c) {
    // Registering twice has no effect. The stable sort keeps cameras of equal depth in the order
    // they were registered.
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    cameras_.push_back(c);
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
}
void World::UnregisterCamera(Camera* c) {
    std::erase(cameras_, c);
}

// Prefers a tagged camera; failing that, takes the first non-UI camera, which is the one sorted
// lowest by depth. Null if only UI cameras are registered, or none.
Camera* World::MainCamera() const {
    for (Camera* c : cameras_)
        if (!c->isUICamera && c->GetNode()->CompareTag("MainCamera")) return c;
    for (Camera* c : cameras_)
        if (!c->isUICamera) return c;
    return nullptr;
}

// ---- application ----

void World::SendAppPause(bool paused) {
    g_current = this;
    ForEachLive([&](Component* c) {
        // Caught here for each component because CallSafely takes hooks without arguments and
        // cannot pass `paused`.
        try {
            c->OnAppPause(paused);
        } catch (...) {
            LogError("OnAppPause of {} threw", c->TypeName());
        }
    });
}

// Reaches only components that are started and enabled. It tells them about the quit but does not
// set the flag that QuitRequested reads.
void World::SendAppQuit() {
    g_current = this;
    ForEachLive([&](Component* c) {
        try {
            c->OnAppQuit();
        } catch (...) {
            LogError("OnAppQuit of {} threw", c->TypeName());
        }
    });
}

}  // namespace engine
