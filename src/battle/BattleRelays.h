#pragma once
// Small battle components: the collider relay that passes a child collider's contacts to its root object,
// the hero's shield trigger, and the health gauge that follows an actor. (Animation events are relayed by
// AnimationEvent of the screen frame.)
#include <cstdint>
#include <string_view>

#include "core/define/GObject.h"
#include "platform/engine/Component.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets
class GClient;
class GameBasic;

class ColliderEvent : public engine::Component {
    TZ_COMPONENT(ColliderEvent)
  public:
    GObject* m_sender = nullptr;

  protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionStart(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;
};

// Any trigger entering the shield counts as one contact the hero's shield absorbed.
class GObjectShield : public GObject {
    TZ_COMPONENT(GObjectShield)
  protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

class UIGaugeHP : public engine::Component {
    TZ_COMPONENT(UIGaugeHP)
  public:
    widgets::Sprite* progress = nullptr;
    widgets::Label* label = nullptr;
    GClient* target = nullptr;
    int64_t shownHealth = 0;

    // A gauge of the pooled template `name` in the scene's normal UI panel for `actor`, off screen until it
    // first follows; null without the panel or the template.
    static UIGaugeHP* Create(GameBasic& scene, std::string_view name, GClient* actor);
    void Initialize(GClient* actor);
    void Draw();
    // Just above the target's head, in the scene's UI.
    void Follow(const GameBasic& scene);

  protected:
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;
};
