#pragma once
// A lightning effect that jumps along a list of enemies: a jagged line from one to the next, damage to the
// next, a pause, and on until the list is used up. Driven from outside by Trigger; the first enemy of the
// list is the origin and is not hurt. The line jitter draws from the cosmetic stream.
#include <array>
#include <vector>

#include "core/player/ProtectedValues.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class GEnemy;
namespace engine {
class Node;
}

using ChainTargets = std::vector<engine::Handle<GEnemy>>;

class GChainLightning : public engine::Component {
    TZ_COMPONENT(GChainLightning)
  public:
    // ---- scene data ----
    engine::Node* lightningEffectTemplate = nullptr;  // carries a line renderer
    float chainDelay = 0.1f;
    float shakePower = 0.1f;
    float chainSpeed = 0.01f;

    std::array<engine::Vec3, 10> linePoints{};

    GChainLightning() = default;
    GChainLightning(const GChainLightning& o)
        : Component(o),
          lightningEffectTemplate(o.lightningEffectTemplate),
          chainDelay(o.chainDelay),
          shakePower(o.shakePower),
          chainSpeed(o.chainSpeed) {}

    // Stores the damage; with more than one target starts a chain over the caller's list (read as it
    // goes, not copied), so the list must outlive the chain.
    void Trigger(const ChainTargets& targets, int damage);
    int32_t damage() const { return m_damage.GetValue(); }
    // Points of a line between two places this far apart.
    static int SegmentCount(float distance);

  protected:
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Routine Chain(const ChainTargets& targets);
    engine::Routine DrawLine(engine::Vec3 from, engine::Vec3 to);

    ProtectedInt m_damage{0};
};
