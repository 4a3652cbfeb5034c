#pragma once
// A collectable on the battle field (soul, SP, artifact pieces and artifacts). It waits on the ground until
// its target comes within range, or flies to a fixed point (a counter of the in-battle screen); at the end
// of its flight it hands its value to the battle controller and hides, back into its pool.
#include "core/define/GObject.h"
#include "core/define/MemoryPoolPrefabs.h"
#include "core/player/ProtectedValues.h"
#include "platform/engine/Math.h"

namespace engine {
class Node;
}

class GItemDrop : public GObject {
    TZ_COMPONENT(GItemDrop)
  public:
    static constexpr int kSP = 1004;
    static constexpr int kSoul = 1006;
    static constexpr int kArtifactPiece = 1007;
    static constexpr int kArtifactFirst = 1091;
    static constexpr int kArtifactLast = 1093;

    float m_disappearTime = 0;
    bool isExiting = false;
    engine::Vec3 startPosition;
    engine::Vec3 destination;
    float flightProgress = 0;
    float exitDelay = 0;
    float age = 0;
    GObject* target = nullptr;
    float gainRange = 0;
    float groundTime = 0;

    GItemDrop() = default;
    GItemDrop(const GItemDrop& o) : GObject(o), m_disappearTime(o.m_disappearTime) {}

    int value() const { return m_value.GetValue(); }
    void Initialize(int value);
    void SetDestinationObject(GObject* target, float range);
    void SetDestination(engine::Vec3 position, float delay);
    void StartExit(float delay);

  protected:
    void OnFrame() override;

  private:
    void PickUp();
    ProtectedInt m_value{0};
};

class GItemDropMemPool : public MemoryPoolPrefabs<GItemDrop> {
    TZ_COMPONENT(GItemDropMemPool)
  public:
    engine::Node* m_destinationObject = nullptr;  // a UI anchor

    GItemDrop* CreateObject(engine::Vec3 position, int value);

  protected:
    void OnCloned(const engine::CloneMap& map) override {
        MemoryPoolPrefabs<GItemDrop>::OnCloned(map);
        map.RemapInPlace(m_destinationObject);
    }
};
