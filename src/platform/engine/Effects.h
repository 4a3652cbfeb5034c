#pragma once
// Headless effects that keep the state a player would see: a legacy animation clip, a sprite-sheet
// animation and particle systems. They need no per-frame step: each keeps a play clock and answers from the
// world's time when asked (scaled game time, so a pause holds them; particles may run on real time).
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// Running time that can pause and change rate; `now` is the caller's time stream.
struct PlayClock {
    bool running = false;
    double since = 0;   // when it last started running
    double banked = 0;  // time counted before that
    float rate = 1;

    void Start(double now) {
        if (!running) since = now;
        running = true;
    }
    void Pause(double now) {
        banked = Elapsed(now);
        running = false;
    }
    void Reset(double now, double at = 0) {
        banked = at;
        since = now;
    }
    void SetRate(double now, float r) {
        banked = Elapsed(now);
        since = now;
        rate = r;
    }
    double Elapsed(double now) const { return banked + (running ? (now - since) * rate : 0.0); }
};

// One clip played by itself: Play restarts it from the beginning; it plays for `length` scaled seconds,
// or until stopped when it loops.
class LegacyAnimation : public Component {
    TZ_COMPONENT(LegacyAnimation)
  public:
    std::string clip;
    float length = 1;
    bool loop = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    float Time() const;
    int PlayCount() const { return plays_; }

  private:
    PlayClock clock_;
    int plays_ = 0;
};

// Frames of a sprite sheet shown one after another at `framesPerSecond` (scaled time). Rewind goes back
// to the first frame without changing whether it plays.
class SpriteSheetAnimation : public Component {
    TZ_COMPONENT(SpriteSheetAnimation)
  public:
    int frameCount = 1;
    float framesPerSecond = 30;
    bool loop = true;

    void Play();
    void Pause();
    void Rewind();
    bool IsPlaying() const;
    int CurrentFrame() const;

  private:
    PlayClock clock_;
};

// A particle emitter headless: it plays for `duration` (or loops), on scaled time or, with useUnscaledTime,
// real time, at `simulationSpeed`. Simulate advances it by hand and leaves it paused, which is how an effect
// is kept moving on real time while the game is paused. "With children" also acts on the particle systems
// below the object, in depth-first order.
class ParticleSystem : public Component {
    TZ_COMPONENT(ParticleSystem)
  public:
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;  // plays whenever its object is shown
    bool useUnscaledTime = false;
    float simulationSpeed = 1;
    float startSizeMultiplier = 1;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Stops emitting; Time reads 0 afterwards.
    void Stop(bool withChildren = true);
    // Advances by `seconds` (from time 0 with `restart`) and pauses.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    bool IsPlaying() const;
    bool IsPaused() const { return !clock_.running && !stopped_; }
    bool IsStopped() const { return stopped_ || (clock_.running && !IsPlaying()); }
    // Seconds into the current cycle.
    float Time() const;
    void SetTime(float seconds);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    double Now() const;
    template <class F>
    void ForSystems(bool withChildren, F&& f);
    PlayClock clock_;
    bool stopped_ = true;
};

// How a particle system's particles are drawn; effects scale these with their object.
class ParticleRenderer : public Component {
    TZ_COMPONENT(ParticleRenderer)
  public:
    float lengthScale = 2;
    float velocityScale = 0;
};

}  // namespace engine
