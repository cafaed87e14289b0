// SPDX-License-Identifier: MIT
#include "engine/core/Time.h"

#include <cmath>

namespace engine {
namespace {
// `frames` times `ticks`, split into the nearest whole number and the rest (within [-0.5, 0.5]) with no
// rounding error: the product's own rounding error is recovered with a fused multiply-add.
struct Split {
    std::int64_t whole;
    double rest;
};
Split SplitProduct(std::int64_t frames, double ticks) {
    const double n = static_cast<double>(frames);
    const double product = n * ticks;
    // The exact product minus the rounded one: fma rounds only once, at the end.
    const double error = std::fma(n, ticks, -product);
    const double whole = std::nearbyint(product);
    double rest = (product - whole) + error;
    auto result = Split{static_cast<std::int64_t>(whole), 0.0};
    // Adding the error can push the rest just past a half, so one tick moves over to the whole
    // part.
    if (rest > 0.5) {
        ++result.whole;
        rest -= 1.0;
    } else if (rest < -0.5) {
        --result.whole;
        rest += 1.0;
    }
    result.rest = rest;
    return result;
}
double ToTicks(double seconds) {
    return std::ldexp(seconds, Time::kTickBits);
}
double ToSeconds(std::int64_t ticks) {
    return std::ldexp(static_cast<double>(ticks), -Time::kTickBits);
}
}  // namespace

namespace time_detail {

// Rounds once, after the leftover fractions are added together. From zero, 60 frames of 1/60 s
// come to 2^32 ticks and a negligible rest, which reads as exactly 1 s.
std::int64_t Clock::TicksWith(double runTicks, std::int64_t runFrames) const {
    const Split run = SplitProduct(runFrames, runTicks);
    return _ticks + run.whole + static_cast<std::int64_t>(std::nearbyint(_remainder + run.rest));
}

void Clock::Add(double seconds) {
    const double ticks = ToTicks(seconds);
    if (ticks != _runTicks) {
        // A new run: what the last one came to joins the count before it.
        const Split run = SplitProduct(_runFrames, _runTicks);
        _ticks += run.whole;
        _remainder += run.rest;
        // Brings the remainder back within half a tick: 0.4 + 0.3 = 0.7 carries 1 tick and leaves
        // -0.3.
        const double carry = std::nearbyint(_remainder);
        _ticks += static_cast<std::int64_t>(carry);
        _remainder -= carry;
        _runTicks = ticks;
        _runFrames = 0;
    }
    ++_runFrames;
    // Worked out afresh from the frame count, so rounding in one reading never enters the next.
    _seconds = ToSeconds(TicksWith(_runTicks, _runFrames));
}

double Clock::SecondsAfter(double seconds) const {
    const double ticks = ToTicks(seconds);
    // Same length as the current run: counts one more frame, just as Add would, without changing
    // the clock.
    if (ticks == _runTicks) return ToSeconds(TicksWith(_runTicks, _runFrames + 1));
    const Split run = SplitProduct(_runFrames, _runTicks);
    const Split next = SplitProduct(1, ticks);
    return ToSeconds(_ticks + run.whole + next.whole +
                     static_cast<std::int64_t>(std::nearbyint(_remainder + run.rest + next.rest)));
}

}  // namespace time_detail

void Time::Advance(double realSeconds) {
    // Written as a negation so that NaN becomes 0 too, along with negative durations.
    if (!(realSeconds > 0.0)) realSeconds = 0.0;
    const double scaled = realSeconds * static_cast<double>(_timeScale);
    _unscaledDeltaTime = static_cast<float>(realSeconds);
    _deltaTime = static_cast<float>(scaled);
    _real.Add(realSeconds);
    _game.Add(scaled);
    ++_frameCount;
}

double Time::NowAfter(double realSeconds) {
    // The same clamp and scaling as Advance; the forecast holds only while the time scale stays
    // unchanged.
    if (!(realSeconds > 0.0)) realSeconds = 0.0;
    return _game.SecondsAfter(realSeconds * static_cast<double>(_timeScale));
}

void Time::Reset() {
    _game.Reset();
    _real.Reset();
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _timeScale = 1.0f;
    _frameCount = 0;
}

}  // namespace engine
