#pragma once
// Spins its object about an axis of its own at a constant speed (degrees per second of game time).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class ObjectRotation : public engine::Component {
    TZ_COMPONENT(ObjectRotation)
  public:
    float m_rotationSpeed = 90;
    engine::Vec3 m_rotationAxis{0, 0, 1};  // unit length, or zero for no turning
    bool m_autoStart = true;
    bool m_isRotating = false;

    void StartRotation() { m_isRotating = true; }
    void StopRotation() { m_isRotating = false; }
    void ToggleRotation() { m_isRotating = !m_isRotating; }
    bool IsRotating() const { return m_isRotating; }
    void SetRotationSpeed(float degreesPerSecond) { m_rotationSpeed = degreesPerSecond; }
    // Normalised; an axis of (nearly) zero length stops visible turning.
    void SetRotationAxis(engine::Vec3 axis);

  protected:
    void OnStart() override { m_isRotating = m_autoStart; }
    void OnFrame() override;
};

// The local Euler angles after turning by `degrees` about `axis` (unit length) of the object's own space.
engine::Vec3 RotateEulerAboutLocalAxis(engine::Vec3 euler, engine::Vec3 axis, float degrees);
