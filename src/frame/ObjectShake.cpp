/*
 * Swings one node up and down in fading sine waves and restores its position afterwards.
 * PlayObjectShake records the origin and starts ShakeRoutine, which writes the whole position once
 * a frame; between frames OnFixedStep pulls the node toward m_smoothTarget and runs down a guard
 * timer. A shake ends either at the close of the routine or through Empty, and both put the node
 * back at m_shakeOrigin and clear m_isShaking.
 */
#include "frame/ObjectShake.h"

#include <algorithm>
#include <cmath>

#include "core/define/GameDefine.h"
#include "platform/engine/World.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// The polynomial under decay approximates exp(k), which keeps large steps stable. From 0 toward 5
// at rest, with smoothTime 0.05 and dt 0.02: omega is 40, k 0.8, decay about 0.449, and the result
// about 0.96.
float SmoothDampAxis(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float k = omega * dt;
    const float decay = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity, float smoothTime,
                        float dt) {
    return {SmoothDampAxis(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDampAxis(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDampAxis(current.z, target.z, velocity.z, smoothTime, dt)};
}

// The running state (flag, timer, smoothing values, routine handle) is left out and keeps its
// defaults. A new setting has to be added to this list by hand to be copied.
ObjectShake::ObjectShake(const ObjectShake& o)
    : Component(o),
      CameraShaker(o),
      m_fDistance(o.m_fDistance),
      m_fDecreasePercentage(o.m_fDecreasePercentage),
      m_fSpeed(o.m_fSpeed),
      m_fMoveValue(o.m_fMoveValue),
      MaxMove(o.MaxMove),
      m_fSmoothTime(o.m_fSmoothTime),
      m_fShakeNumber(o.m_fShakeNumber),
      m_ShakeObject(o.m_ShakeObject),
      m_shakeOrigin(o.m_shakeOrigin) {}

void ObjectShake::OnCreate() {
    Instance = this;
}

void ObjectShake::OnDestroy() {
    // An older shaker destroyed after a newer one was made must not clear the newer one's entry.
    if (Instance == this) Instance = nullptr;
}

void ObjectShake::SetShakeObject(engine::Node* object) {
    // A shake of the old object would otherwise run on, and leave it off its origin.
    Empty();
    m_ShakeObject = object ? object->GetHandle() : engine::Handle<engine::Node>();
    m_isShaking = false;
    // An origin shorter than 0.1 counts as not set.
    if (object && m_shakeOrigin.Length() < 0.1f) m_shakeOrigin = object->LocalPosition();
}

void ObjectShake::SetOriginPosition(engine::Vec3 position) {
    m_shakeOrigin = position;
    if (engine::Node* object = m_ShakeObject.Get()) object->SetLocalPosition(position);
}

void ObjectShake::PlayObjectShake(float distance, float speed, int count) {
    if (m_isShaking) return;
    engine::Node* object = m_ShakeObject.Get();
    if (!object || !IsActiveAndEnabled()) return;
    // Read before the routine starts, since the routine copies it. The check for a running shake
    // above matters here: in mid-shake this would record a displaced position as the origin.
    m_shakeOrigin = object->LocalPosition();
    m_shakeTimer = kShakeGuardSeconds;
    m_fDistance = distance;
    m_fSpeed = speed;
    m_fShakeNumber = count;
    m_smoothTarget = object->LocalPosition() + engine::Vec3{m_fMoveValue, 0, 0};
    routine_ = StartRoutine(ShakeRoutine());
}

engine::Routine ObjectShake::ShakeRoutine() {
    float t = 0, hit = 0;
    m_isShaking = true;
    const engine::Vec3 origin = m_shakeOrigin;
    engine::Vec3 position = origin;
    float amplitude = m_fDistance;
    int waves = m_fShakeNumber;
    int steps = 0;
    while (waves > 0) {
        const float dt = GetWorld().GetTime().smoothDeltaTime;
        const float angle = (t - hit) * m_fSpeed;
        // Scaled by the frame time so a wave looks the same at 40 and at 60 frames a second.
        position.y = origin.y + dt * 60 * std::sin(angle) * amplitude;
        if (engine::Node* object = m_ShakeObject.Get()) object->SetLocalPosition(position);
        // A full sine period ends a wave. At speed 50 and 60 frames a second the angle grows by
        // about 0.83 a frame, so a wave ends 8 frames after it began.
        if (angle > kTwoPi) {
            --waves;
            hit = t;
            amplitude *= m_fDecreasePercentage;
        }
        if (++steps >= kMaxShakeFrames) waves = 0;
        t += dt;
        // With power saving on from the start, this leaves on the first pass, whose angle is 0, so
        // the object does not visibly move.
        if (GameDefine::Define::enablePowerSaving > 0) break;
        co_await engine::NextFrame{};
    }
    if (engine::Node* object = m_ShakeObject.Get()) object->SetLocalPosition(m_shakeOrigin);
    m_isShaking = false;
    routine_ = {};
}

void ObjectShake::OnFixedStep() {
    const float step = GetWorld().GetTime().fixedDeltaTime;
    if (m_isShaking) {
        if (engine::Node* object = m_ShakeObject.Get())
            object->SetLocalPosition(
                SmoothDamp(object->LocalPosition(), m_smoothTarget, m_smoothVelocity, m_fSmoothTime, step));
        m_smoothTarget.x = std::min(m_smoothTarget.x, MaxMove);
    }
    if (m_shakeTimer > 0) {
        m_shakeTimer -= step;
        if (m_shakeTimer <= 0) {
            m_shakeTimer = 0;
            // If the routine finished earlier, the timer still runs out, but Empty then finds no
            // shake and does nothing.
            Empty();
        }
    }
}

void ObjectShake::Empty() {
    if (!m_isShaking) return;
    m_fShakeNumber = 0;
    m_isShaking = false;
    if (engine::Node* object = m_ShakeObject.Get()) {
        object->SetLocalPosition(m_shakeOrigin);
        m_smoothTarget = m_shakeOrigin;
    }
    // A stopped routine does not reach its own closing lines, so the position and the flag are
    // reset above.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
}

void ObjectShake::OnDisable() {
    // The engine has ended the routine; what it would have restored is restored here.
    Empty();
}
