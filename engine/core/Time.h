// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace engine {

// The game clock. The engine advances it once a frame (step 2 of the frame); everyone else reads it.
// `Now()` counts game seconds from the application's start and, like every motion, follows the time scale.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;    // seconds per physics step
    static constexpr float kMaxFrameTime = 0.1f;  // a longer real frame is cut to this before scaling

    static float Now() { return _now; }                  // game time, seconds
    static float DeltaTime() { return _deltaTime; }      // this frame's scaled duration, seconds
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static float RealTime() { return _realTime; }        // unscaled seconds since start
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::int64_t FrameCount() { return _frameCount; }

    // Advances the clock by one frame of `realSeconds` (already capped or fixed by the caller).
    static void Advance(float realSeconds);
    // Back to zero: a fresh application (tests start each engine from here).
    static void Reset();

private:
    static inline float _now = 0.0f;
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _realTime = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline std::int64_t _frameCount = 0;
};

}  // namespace engine
