#pragma once
// The two time streams of a frame, sampled once at its start. Scaled time stops at a time scale of 0;
// real time always runs.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled
    float unscaledDeltaTime = 0;  // real
    float smoothDeltaTime = 0;    // scaled, smoothed over recent frames
    float timeScale = 1;
    double time = 0;          // scaled game time since start-up
    double unscaledTime = 0;  // real time since start-up, advanced by the frame's real step
    double realtimeSinceStartup = 0;
    uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest scaled step fed to the fixed steps
    int targetFrameRate = 0;               // 0: as fast as the device runs
    bool inFixedStep = false;

    int64_t RealtimeMilliseconds() const { return static_cast<int64_t>(realtimeSinceStartup * 1000.0); }
};

}  // namespace engine
