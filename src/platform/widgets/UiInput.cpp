/*
 * Turns fingers, the mouse and key bindings into press, drag, click and scroll events on UI
 * objects. ProcessFrame drives Begin, Move and End for each touch. Begin raycasts for the object
 * under the point and keeps a handle to it, and later drags and the release go to that object
 * wherever the finger is. Handlers run in the middle of this and may destroy objects or change the
 * lists, so touches and handles are looked up again after sending.
 */
#include "platform/widgets/UiInput.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/KeyBinding.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

UiInput::UiInput(engine::World& world) : world_(&world) {
    touches_.reserve(10);
    boxes_.reserve(256);
    bindings_.reserve(8);
    boxCameras_.reserve(256);
}

UiInput& UiInput::Of(engine::World& world) {
    return UiSystem::Of(world).input;
}

UiInput* UiInput::Current() {
    UiSystem* s = UiSystem::Current();
    return s ? &s->input : nullptr;
}

bool UiInput::IsPressed(const engine::Node* node) const {
    if (!node) return false;
    for (auto& t : touches_)
        if (t.pressed.Get() == node) return true;
    return false;
}

// ---- sending events ----

namespace {
// The component count is read anew each round because a handler may add or remove components. The
// handle tells whether the node outlived the call; once it is gone, the node must not be touched.
template <class F>
void ForReceivers(engine::Node& node, F&& f) {
    engine::Handle<engine::Node> keep = node.GetHandle();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        engine::Component* c = node.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<UiEventReceiver*>(c)) f(*r);
        if (!keep.Get()) return;
    }
}
}  // namespace

void UiInput::SendPress(engine::Node& node, bool pressed) {
    ForReceivers(node, [&](UiEventReceiver& r) { r.OnUiPress(pressed); });
}
void UiInput::SendClick(engine::Node& node) {
    ForReceivers(node, [&](UiEventReceiver& r) { r.OnUiClick(); });
}
void UiInput::SendDrag(engine::Node& node, engine::Vec2 delta) {
    ForReceivers(node, [&](UiEventReceiver& r) { r.OnUiDrag(delta); });
}
void UiInput::SendScroll(engine::Node& node, float delta) {
    ForReceivers(node, [&](UiEventReceiver& r) { r.OnUiScroll(delta); });
}

// ---- hit testing ----

namespace {

// The UI camera of the nearest camera object above `n`, or null when none is above it.
const engine::Camera* AncestorUiCamera(const engine::Node* n) {
    // The search starts at n itself and passes over cameras that are not UI cameras.
    for (; n; n = n->Parent())
        if (auto* c = n->GetComponent<engine::Camera>(); c && c->isUICamera) return c;
    return nullptr;
}

bool ClipsShow(const engine::Node* n, engine::Vec3 world) {
    for (; n; n = n->Parent())
        if (const Panel* p = n->GetComponent<Panel>(); p && !p->IsVisible(world)) return false;
    return true;
}

// True when `a` comes after `b` in depth-first tree order.
bool ComesAfter(const engine::Node* a, const engine::Node* b) {
    thread_local std::vector<const engine::Node*> ca, cb;
    ca.clear();
    cb.clear();
    for (const engine::Node* n = a; n; n = n->Parent()) ca.push_back(n);
    for (const engine::Node* n = b; n; n = n->Parent()) cb.push_back(n);
    // Read from the root down, the chains are skipped to where they part. For root/A/x and root/B
    // that is A and B, so their sibling indices decide and x's is not used.
    auto ia = ca.rbegin(), ib = cb.rbegin();
    while (ia != ca.rend() && ib != cb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == ca.rend() || ib == cb.rend()) return ib == cb.rend() && ia != ca.rend();  // a is below b
    return (*ia)->SiblingIndex() > (*ib)->SiblingIndex();
}

}  // namespace

// Needs boxCameras_ filled in step with boxes_, as both Raycast overloads do first: entry i is the
// camera of box i.
std::optional<UiHit> UiInput::RaycastCamera(const engine::Camera& cam, engine::Vec2 screen,
                                            const engine::Node* hook) const {
    if (!cam.isUICamera || !cam.IsActiveAndEnabled() || !cam.ContainsScreenPoint(screen)) return std::nullopt;
    engine::Vec3 world = cam.ScreenToWorldPoint({screen.x, screen.y, 0});
    UiHit best;
    int bestPanel = 0, bestWidget = 0;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        HitBox* box = boxes_[i];
        engine::Node* n = box->GetNode();
        if (n->IsDestroyed() || (hook && !n->IsChildOf(hook))) continue;
        const engine::Camera* owner = boxCameras_[i];
        // A box under a UI camera is hit through that camera alone, whatever its layer. Without
        // one, the culling mask decides by layer, and & 31 keeps the shift within 32 bits.
        if (owner ? owner != &cam : !(cam.cullingMask & (1u << (n->Layer() & 31)))) continue;
        if (!box->ContainsWorld(world) || !ClipsShow(n, world)) continue;
        const Panel* panel = Panel::Find(n);
        int pd = panel ? panel->depth : 0, wd = box->WidgetDepth();
        // Panel depth counts first, then widget depth, then tree order: panel 2 with widget 0
        // beats panel 1 with widget 50.
        bool better = !best.box || pd > bestPanel || (pd == bestPanel && wd > bestWidget) ||
                      (pd == bestPanel && wd == bestWidget && ComesAfter(n, best.node));
        if (!better) continue;
        best = {box, n, const_cast<engine::Camera*>(&cam), world};
        bestPanel = pd;
        bestWidget = wd;
    }
    if (!best.box) return std::nullopt;
    return best;
}

std::optional<UiHit> UiInput::Raycast(const engine::Camera& camera, engine::Vec2 screen,
                                      bool respectHook) const {
    boxCameras_.clear();
    for (HitBox* b : boxes_) boxCameras_.push_back(AncestorUiCamera(b->GetNode()));
    return RaycastCamera(camera, screen, respectHook ? hook_.Get() : nullptr);
}

std::optional<UiHit> UiInput::Raycast(engine::Vec2 screen, bool respectHook) const {
    boxCameras_.clear();
    for (HitBox* b : boxes_) boxCameras_.push_back(AncestorUiCamera(b->GetNode()));
    const engine::Node* hook = respectHook ? hook_.Get() : nullptr;
    const auto& cams = world_->Cameras();  // ascending depth: the deepest camera is on top
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if (auto hit = RaycastCamera(**it, screen, hook)) return hit;
    return std::nullopt;
}

// ---- touches ----

UiTouch* UiInput::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void UiInput::Begin(int id, engine::Vec2 pos, bool press) {
    // A touch still open under this id is closed as cancelled: its object gets the release but no
    // click. FindTouch relies on ids being unique.
    if (FindTouch(id)) End(id, pos, false);
    touches_.push_back({});
    UiTouch& t = touches_.back();
    t.id = id;
    t.position = t.startPosition = pos;
    if (!press || ClicksBlocked()) return;  // tracked, but it presses nothing
    auto hit = Raycast(pos, true);
    if (!hit) return;
    // A handle, because the object may be destroyed before the finger lifts; Move and End then
    // send it nothing.
    t.pressed = hit->node->GetHandle();
    t.camera = hit->camera;
    current_ = &t;
    SendPress(*hit->node, true);
    current_ = nullptr;
}

void UiInput::Move(UiTouch& t, engine::Vec2 pos) {
    t.delta = pos - t.position;
    t.position = pos;
    t.totalDelta += t.delta;
    engine::Node* n = t.pressed.Get();
    if (!n || (t.delta.x == 0 && t.delta.y == 0)) return;
    // totalDelta is the net offset from the start, not the path length, and dragStarted stays set
    // once reached. With a threshold of 10, two moves of 6 the same way send nothing and then a
    // drag of 6; the first 6 is not made up for.
    if (!t.dragStarted && t.totalDelta.Length() > dragThreshold) t.dragStarted = true;
    if (!t.dragStarted) return;
    current_ = &t;
    SendDrag(*n, t.delta);
    current_ = nullptr;
}

bool UiInput::ClickAllowed(const UiTouch& t) const {
    switch (t.clickRule) {
        case ClickRule::Never:
            return false;
        case ClickRule::Always:
            return true;
        case ClickRule::IfStill:
            return t.totalDelta.Length() <= clickThreshold;
    }
    return false;
}

void UiInput::End(int id, engine::Vec2 pos, bool ended) {
    UiTouch* t = FindTouch(id);
    if (!t) return;
    if (pos.x != t->position.x || pos.y != t->position.y) Move(*t, pos);
    t = FindTouch(id);  // a drag handler cannot add touches, but stay safe
    if (engine::Node* n = t ? t->pressed.Get() : nullptr) {
        current_ = t;
        SendPress(*n, false);
        t = FindTouch(id);
        // The release handler may have destroyed the object or blocked clicks, so both are checked
        // afresh. A cancelled touch gets no further than the release.
        if (t && ended && !ClicksBlocked() && t->pressed.Get() == n && ClickAllowed(*t)) {
            // The finger must also lift over the pressed object: pressing A and lifting over B
            // clicks neither.
            auto hit = Raycast(pos, true);
            if (hit && hit->node == n) SendClick(*n);
        }
        current_ = nullptr;
    }
    if ((t = FindTouch(id))) touches_.erase(touches_.begin() + (t - touches_.data()));
}

void UiInput::ProcessFrame() {
    const engine::Input& in = world_->GetInput();
    const auto& fingers = in.Touches();
    // A finger the input no longer reports was lost without an end: cancel it.
    for (size_t i = 0; i < touches_.size();) {
        int id = touches_[i].id;
        // A negative id is the mouse, which counts as present until a finger goes down.
        bool present =
            id < 0 ? fingers.empty()
                   : std::any_of(fingers.begin(), fingers.end(), [&](auto& f) { return f.fingerId == id; });
        if (present) {
            ++i;
            continue;
        }
        End(id, touches_[i].position, false);
        // End normally erases the entry, so the next one moves into slot i. Stepping on when it is
        // still there prevents an endless loop.
        if (i < touches_.size() && touches_[i].id == id) ++i;
    }
    for (const engine::Touch& f : fingers) {
        UiTouch* t = FindTouch(f.fingerId);
        switch (f.phase) {
            case engine::TouchPhase::Began:
                Begin(f.fingerId, f.position);
                break;
            case engine::TouchPhase::Moved:
                // The input can merge a begin and a move of one frame: start the touch where it is.
                if (!t)
                    Begin(f.fingerId, f.position);
                else
                    Move(*t, f.position);
                break;
            case engine::TouchPhase::Stationary:
                // A finger already down before the UI saw it: it must not press what now lies under it.
                if (!t) Begin(f.fingerId, f.position, false);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (t) End(f.fingerId, f.position, f.phase == engine::TouchPhase::Ended);
                break;
        }
    }
    // The mouse is one more touch while no finger is down.
    if (fingers.empty()) {
        engine::Vec2 m = in.MousePosition();
        UiTouch* t = FindTouch(-1);
        if (in.GetMouseButtonDown()) {
            Begin(-1, m);
        } else if (t && in.GetMouseButton()) {
            if (m.x != t->position.x || m.y != t->position.y) Move(*t, m);
        }
        // Tested apart from the button-down case, so a press and release within one frame still
        // make a click.
        if (in.GetMouseButtonUp() && FindTouch(-1)) End(-1, m, true);
        if (in.ScrollDelta() != 0 && !ClicksBlocked())
            if (auto hit = Raycast(m, true)) SendScroll(*hit->node, in.ScrollDelta());
    }
    // Key bindings act as taps on their objects.
    dispatchingKeys_ = true;
    // Fixed before the loop, so a binding registered by a handler waits for the next frame.
    const size_t count = bindings_.size();
    for (size_t i = 0; i < count; ++i)
        if (KeyBinding* b = bindings_[i]) b->Process(in, *this);
    dispatchingKeys_ = false;
    std::erase(bindings_, nullptr);
}

// ---- registration ----

void UiInput::Register(HitBox* box) {
    if (std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end()) boxes_.push_back(box);
}

// The last box fills the gap, which changes the list's order. Hits on different nodes are ranked
// by depth and tree order, so they do not depend on it.
void UiInput::Unregister(HitBox* box) {
    auto it = std::find(boxes_.begin(), boxes_.end(), box);
    if (it == boxes_.end()) return;
    *it = boxes_.back();
    boxes_.pop_back();
}

void UiInput::Register(KeyBinding* binding) {
    if (std::find(bindings_.begin(), bindings_.end(), binding) == bindings_.end())
        bindings_.push_back(binding);
}

void UiInput::Unregister(KeyBinding* binding) {
    auto it = std::find(bindings_.begin(), bindings_.end(), binding);
    if (it == bindings_.end()) return;
    // ProcessFrame is walking the list by index, so the slot is only emptied here; the nulls are
    // swept out after its loop.
    if (dispatchingKeys_)
        *it = nullptr;
    else
        bindings_.erase(it);
}

}  // namespace widgets
