// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace engine {
namespace time_detail {
// Adds up frame durations in ticks: the frames of the current run of equal durations are counted, and the
// count times the duration is rounded to a tick exactly (no rounding error of its own) when read.
class Clock {
public:
    void Add(double seconds);
    double Seconds() const { return _seconds; }
    double SecondsAfter(double seconds) const;
    void Reset() { *this = Clock{}; }

private:
    std::int64_t TicksWith(double runTicks, std::int64_t runFrames) const;

    std::int64_t _ticks = 0;  // whole ticks before the current run
    double _remainder = 0.0;  // and the fraction of a tick left over, within [-0.5, 0.5]
    double _runTicks = 0.0;   // duration of each frame of the current run, in ticks
    std::int64_t _runFrames = 0;
    double _seconds = 0.0;  // the reading after the last frame
};
}  // namespace time_detail

// The game clock. The engine advances it once a frame, in the frame's Time step; everyone else reads it.
// `Now()` counts game seconds from the application's start and, like every motion, follows the time scale.
//
// The clock is kept exactly, so that limits hold after hours of play. Frames of equal length in a row (a
// fixed step under an unchanged time scale) are counted and multiplied out, never summed, and every reading
// is a whole number of ticks of 2^-32 s (exactly representable up to 2^21 s, some 24 days): a difference of
// two readings is then exact, and 60 frames of 1/60 s are exactly 1 s apart whenever they are taken. Frames
// of varying length (windowed runs) add up in the same exact count.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;    // seconds per physics step
    static constexpr double kMaxFrameTime = 0.1;  // a longer real frame is cut to this before scaling
    static constexpr int kTickBits = 32;          // readings are whole multiples of 2^-kTickBits seconds

    static double Now() { return _game.Seconds(); }  // game time, seconds
    static float DeltaTime() { return _deltaTime; }  // this frame's scaled duration, seconds
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static double RealTime() { return _real.Seconds(); }  // unscaled seconds since start
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::int64_t FrameCount() { return _frameCount; }

    // Advances the clock by one frame of `realSeconds` (already capped or fixed by the caller).
    static void Advance(double realSeconds);
    // What Now() will read after Advance(realSeconds), under the present time scale.
    static double NowAfter(double realSeconds);
    // Back to zero: a fresh application (tests start each engine from here).
    static void Reset();

private:
    static inline time_detail::Clock _game;
    static inline time_detail::Clock _real;
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline std::int64_t _frameCount = 0;
};

}  // namespace engine
