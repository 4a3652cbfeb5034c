#include "platform/engine/Effects.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
double ScaledNow() {
    World* w = World::Current();
    return w ? w->GetTime().time : 0.0;
}
}  // namespace

// ---- legacy animation ----

void LegacyAnimation::Play() {
    double now = ScaledNow();
    clock_.Reset(now);
    clock_.Start(now);
    ++plays_;
}

void LegacyAnimation::Stop() {
    clock_.running = false;
    clock_.banked = 0;
}

bool LegacyAnimation::IsPlaying() const {
    return clock_.running && (loop || clock_.Elapsed(ScaledNow()) < length);
}

float LegacyAnimation::Time() const {
    double t = clock_.Elapsed(ScaledNow());
    if (loop && length > 0) return static_cast<float>(std::fmod(t, static_cast<double>(length)));
    return static_cast<float>(std::min(t, static_cast<double>(length)));
}

// ---- sprite sheet ----

void SpriteSheetAnimation::Play() {
    clock_.Start(ScaledNow());
}
void SpriteSheetAnimation::Pause() {
    clock_.Pause(ScaledNow());
}
void SpriteSheetAnimation::Rewind() {
    clock_.Reset(ScaledNow());
}

bool SpriteSheetAnimation::IsPlaying() const {
    if (!clock_.running) return false;
    return loop || clock_.Elapsed(ScaledNow()) * framesPerSecond < frameCount;
}

int SpriteSheetAnimation::CurrentFrame() const {
    if (frameCount <= 0) return 0;
    auto f = static_cast<long long>(std::floor(clock_.Elapsed(ScaledNow()) * framesPerSecond));
    if (loop) return static_cast<int>(f % frameCount);
    return static_cast<int>(std::min<long long>(f, frameCount - 1));
}

// ---- particle system ----

double ParticleSystem::Now() const {
    World* w = World::Current();
    if (!w) return 0;
    return useUnscaledTime ? w->GetTime().unscaledTime : w->GetTime().time;
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    if (!withChildren || !GetNode()) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    GetNode()->GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* p : all) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& p) {
        double now = p.Now();
        p.clock_.rate = p.simulationSpeed;
        if (p.stopped_ || !p.IsPlaying()) p.clock_.Reset(now);
        p.stopped_ = false;
        p.clock_.Start(now);
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& p) {
        if (!p.stopped_) p.clock_.Pause(p.Now());
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& p) {
        p.stopped_ = true;
        p.clock_.running = false;
        p.clock_.banked = 0;
    });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForSystems(withChildren, [&](ParticleSystem& p) {
        double now = p.Now();
        double base = restart || p.stopped_ ? 0.0 : p.clock_.Elapsed(now);
        p.stopped_ = false;
        p.clock_.running = false;
        p.clock_.banked = base + seconds * p.simulationSpeed;
    });
}

bool ParticleSystem::IsPlaying() const {
    if (stopped_ || !clock_.running) return false;
    return loop || clock_.Elapsed(Now()) < duration;
}

float ParticleSystem::Time() const {
    if (stopped_) return 0;
    double t = clock_.Elapsed(Now());
    if (loop && duration > 0) return static_cast<float>(std::fmod(t, static_cast<double>(duration)));
    return static_cast<float>(std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::SetTime(float seconds) {
    clock_.Reset(Now(), seconds < 0 ? 0 : seconds);
    if (stopped_) {  // a stopped system given a time waits there, paused
        stopped_ = false;
        clock_.running = false;
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false);
}

}  // namespace engine
