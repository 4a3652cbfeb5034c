#pragma once
// Shakes one object (the scene's 2D camera) up and down in a few damped waves, then puts it back exactly
// where it was. A shake never runs more than 40 frames, and the physics steps stop it after one second of
// game time whatever the frames do. The scene controllers own one as their camera shaker.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "frame/GameBasic.h"

class ObjectShake : public engine::Component, public CameraShaker {
    TZ_COMPONENT(ObjectShake)
  public:
    static constexpr int kMaxShakeFrames = 40;
    static constexpr float kShakeGuardSeconds = 1;

    // The shaker made last; null once it is destroyed.
    static inline ObjectShake* Instance = nullptr;

    // ---- settings ----
    float m_fDistance = 2.5f;            // amplitude factor of the first wave
    float m_fDecreasePercentage = 0.5f;  // applied to the amplitude after each wave
    float m_fSpeed = 50;                 // phase speed, radians a second
    float m_fMoveValue = 5;              // x offset of the smoothing target
    float MaxMove = 60;                  // upper limit of the smoothing target's x
    float m_fSmoothTime = 0.05f;         // seconds
    int m_fShakeNumber = 5;              // waves

    // ---- state ----
    engine::Handle<engine::Node> m_ShakeObject;
    bool m_isShaking = false;
    engine::Vec3 m_shakeOrigin;
    engine::Vec3 m_smoothVelocity, m_smoothTarget;
    float m_shakeTimer = 0;

    ObjectShake() = default;
    // A copy shakes the same object but starts still.
    ObjectShake(const ObjectShake& o);

    // Starts a shake of `count` waves; ignored while one runs.
    void PlayObjectShake(float distance, float speed, int count) override;
    // Stops a running shake first; takes the object's position as the origin unless one is set.
    void SetShakeObject(engine::Node* object);
    engine::Node* GetShakeObject() const { return m_ShakeObject.Get(); }
    // The origin, and moves the object there.
    void SetOriginPosition(engine::Vec3 position);
    bool isShaking() const override { return m_isShaking; }
    // Stops at once, the object back at its origin.
    void Empty();

  protected:
    void OnCreate() override;
    void OnFixedStep() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine ShakeRoutine();
    engine::RoutineHandle routine_;
};

// Critically damped smoothing toward `target` (no speed limit), as a spring that never overshoots.
engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity, float smoothTime,
                        float dt);
