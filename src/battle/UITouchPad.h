#pragma once
// The floating joystick of the battle screen: a touch outside the UI during a fight places the pad under
// the finger, dragging reports a direction and a strength (0..1) to the listeners, lifting reports a stop
// ((0, 0), 0). Touches on the UI layer never move the pad. The in-battle screen owns it and hands it out
// through ScreenPad(); the hero listens.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Handlers.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine
namespace widgets {
class Sprite;
}

class UITouchPad : public engine::Component {
    TZ_COMPONENT(UITouchPad)
  public:
    engine::Node* m_touchPadObject = nullptr;
    widgets::Sprite* m_backgroundSprite = nullptr;
    widgets::Sprite* m_centerSprite = nullptr;
    float m_maxRadius = 50;  // screen pixels
    float m_minRadius = 10;  // offsets below this keep the knob centred

    widgets::HandlerList<engine::Vec2, float> OnTouchPadInput;

    // The in-battle screen's pad, or null while no in-battle screen exists. The screen sets the finder.
    static inline std::function<UITouchPad*()> screenPadFinder;
    static UITouchPad* ScreenPad() { return screenPadFinder ? screenPadFinder() : nullptr; }

    // False while a touch is tracked ends it; true does nothing.
    void SetActive(bool active);
    void SetMinRadius(float r) { m_minRadius = r; }
    void SetMaxRadius(float r) { m_maxRadius = r; }

    bool isPadTouching() const { return m_isPadTouching; }
    engine::Vec2 startPoint() const { return m_startPoint; }
    engine::Vec2 currentPoint() const { return m_currentPoint; }

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void ProcessTouch();
    void BeginTouch(engine::Vec2 p);
    void DragTouch(engine::Vec2 p);
    void EndTouch();
    void PlaceKnob(engine::Vec2 o, float l);
    engine::Vec3 ToPadWorld(engine::Vec2 screen) const;

    bool m_isPadTouching = false;
    engine::Vec2 m_startPoint;
    engine::Vec2 m_currentPoint;
    engine::Camera* m_padCamera = nullptr;
};
