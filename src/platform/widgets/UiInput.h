#pragma once
// Touches and the mouse against the UI: each frame's input stage hit-tests the frame's touches through the
// UI cameras against the hit boxes of widgets and sends their objects press, release, click, drag and
// scroll events.
//
//   press    a touch begins over the topmost hit box: the deepest camera first, then the highest panel
//            depth, then the highest widget depth, then the later object in tree order
//   drag     the pressed object gets each move once the touch has moved `dragThreshold` pixels
//   release  the touch ends or is cancelled: the pressed object gets press(false)
//   click    it ended over the same object and, unless the touch says Always, moved at most
//            `clickThreshold` pixels in all
//   scroll   the wheel goes to the object under the mouse
// The mouse acts as one more touch when no finger is down. Hidden objects and switched-off boxes are not
// hit; nor is a point outside the clipping region of a panel above the box.
//
// Global switches, read by the game too: `SetBlockAll` blocks every press and click; the click delay blocks
// them while it is above 0 (its owner counts it down); a hook object, while set, alone receives input: only
// boxes at or below it are hit and only key bindings at or below it fire. A release always reaches the
// object that was pressed, so nothing stays pressed when blocking starts mid-touch.
#include <optional>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Ref.h"

namespace engine {
class World;
}

namespace widgets {

class HitBox;
class KeyBinding;

// Components that react to the UI events of their own object. Events reach every receiver on the object
// that is active and enabled, in component order.
class UiEventReceiver {
  public:
    virtual ~UiEventReceiver() = default;

  protected:
    friend class UiInput;
    virtual void OnUiPress(bool pressed) {}
    virtual void OnUiClick() {}
    virtual void OnUiDrag(engine::Vec2 delta) {}
    virtual void OnUiScroll(float delta) {}
};

// When the end of a touch counts as a click: never, always (when it ends on the pressed object), or only
// if it stayed within `clickThreshold`.
enum class ClickRule { Never, Always, IfStill };

struct UiTouch {
    int id = 0;  // finger id; -1 for the mouse
    engine::Vec2 position;
    engine::Vec2 startPosition;
    engine::Vec2 delta;       // this frame's move, in pixels
    engine::Vec2 totalDelta;  // since the press
    engine::Handle<engine::Node> pressed;
    Ref<engine::Camera> camera;  // the camera the press went through
    bool dragStarted = false;
    ClickRule clickRule = ClickRule::IfStill;
};

struct UiHit {
    HitBox* box = nullptr;
    engine::Node* node = nullptr;
    engine::Camera* camera = nullptr;
    engine::Vec3 world;  // the point in world space
};

class UiInput {
  public:
    explicit UiInput(engine::World& world);
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    // The world's UI input, made on first use; Current() is that of World::Current() (null without one).
    static UiInput& Of(engine::World& world);
    static UiInput* Current();

    void SetBlockAll(bool block) { blockAll_ = block; }
    bool IsBlockAll() const { return blockAll_; }
    void SetClickDelay(float seconds) { clickDelay_ = seconds < 0 ? 0 : seconds; }
    float ClickDelay() const { return clickDelay_; }
    bool ClicksBlocked() const { return blockAll_ || clickDelay_ > 0; }
    void SetHook(engine::Node* node) { hook_ = node ? node->GetHandle() : engine::Handle<engine::Node>(); }
    engine::Node* Hook() const { return hook_.Get(); }

    float dragThreshold = 10;   // pixels before a touch starts dragging
    float clickThreshold = 40;  // pixels a touch may move and still click

    // The touch whose event is being sent; null outside event delivery.
    UiTouch* CurrentTouch() { return current_; }
    // Some touch holds `node` pressed.
    bool IsPressed(const engine::Node* node) const;

    // The topmost hit box under a screen point, through every UI camera (or one camera).
    // With `respectHook`, only boxes at or below the hook object count.
    std::optional<UiHit> Raycast(engine::Vec2 screen, bool respectHook = false) const;
    std::optional<UiHit> Raycast(const engine::Camera& camera, engine::Vec2 screen,
                                 bool respectHook = false) const;

    // Sends an event to the receivers of `node` as a touch would (no switches are checked).
    static void SendPress(engine::Node& node, bool pressed);
    static void SendClick(engine::Node& node);
    static void SendDrag(engine::Node& node, engine::Vec2 delta);
    static void SendScroll(engine::Node& node, float delta);

    // The input stage: touches, then the mouse, the wheel and the key bindings.
    void ProcessFrame();

    // Used by hit boxes and key bindings while they are active and enabled.
    void Register(HitBox* box);
    void Unregister(HitBox* box);
    void Register(KeyBinding* binding);
    void Unregister(KeyBinding* binding);

  private:
    UiTouch* FindTouch(int id);
    void Begin(int id, engine::Vec2 pos, bool press = true);
    void Move(UiTouch& t, engine::Vec2 pos);
    void End(int id, engine::Vec2 pos, bool ended);
    bool ClickAllowed(const UiTouch& t) const;
    std::optional<UiHit> RaycastCamera(const engine::Camera& cam, engine::Vec2 screen,
                                       const engine::Node* hook) const;

    engine::World* world_;
    bool blockAll_ = false;
    float clickDelay_ = 0;
    engine::Handle<engine::Node> hook_;
    std::vector<UiTouch> touches_;
    UiTouch* current_ = nullptr;
    std::vector<HitBox*> boxes_;
    std::vector<KeyBinding*> bindings_;
    bool dispatchingKeys_ = false;
    mutable std::vector<const engine::Camera*> boxCameras_;  // scratch of Raycast
};

}  // namespace widgets
