// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// A small seeded noise source (xorshift32): the same seed gives the same noise on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x6D2B79F5u) {}
    std::uint32_t NextBits() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in [-1, 1).
    float Next() { return static_cast<float>(static_cast<std::int32_t>(NextBits())) * (1.0f / 2147483648.0f); }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }

private:
    std::uint32_t _state;  // never zero
};

// sin(2 pi phase) for a phase in [0, 1) cycles: folded to a quarter wave and a ninth-order polynomial
// (error below -100 dB), several times cheaper than the library's sine in the voice loop.
inline float SineUnit(float phase) {
    // sin(2 pi phase) = -sin(2 pi y) for y = phase - 0.5, and sin(2 pi |y|) = sin(2 pi (0.5 - |y|)): the
    // quarter wave, reached with min and abs only, so a loop of these vectorizes.
    const float y = phase - 0.5f;
    const float a = std::fabs(y);
    const float z = std::min(a, 0.5f - a) * 6.28318531f;
    const float z2 = z * z;
    const float s =
        z * (1.0f + z2 * (-1.0f / 6.0f + z2 * (1.0f / 120.0f + z2 * (-1.0f / 5040.0f + z2 * (1.0f / 362880.0f)))));
    return std::copysign(s, -y);
}
// The same for any phase.
inline float SineCycles(float phase) {
    float p = phase - static_cast<float>(static_cast<long>(phase));
    if (p < 0.0f) p += 1.0f;
    return SineUnit(p);
}

// A band-limited oscillator: saw and square take a polynomial correction at their jumps, so high notes do
// not alias into a buzz. The phase is in cycles, 0..1.
class Oscillator {
public:
    Oscillator(Wave wave, float duty, std::uint32_t seed) : _wave(wave), _duty(duty), _noise(seed) {}

    // `count` samples at `increment` cycles per sample into `out`, each phase-modulated by `offsets` (cycles;
    // null: none). The phases come first, then the wave over all of them in a loop the compiler vectorizes.
    void Render(float* out, long count, float increment, const float* offsets) {
        if (_wave == Wave::Noise) {
            for (long i = 0; i < count; ++i) out[i] = _noise.Next();
            return;
        }
        float phase = _phase;
        for (long i = 0; i < count; ++i) {
            float p = offsets ? phase + offsets[i] : phase;
            p -= static_cast<float>(static_cast<int>(p));
            out[i] = p < 0.0f ? p + 1.0f : p;
            phase += increment;
            if (phase >= 1.0f) phase -= 1.0f;
        }
        _phase = phase;
        switch (_wave) {
            case Wave::Sine:
                for (long i = 0; i < count; ++i) out[i] = SineUnit(out[i]);
                break;
            case Wave::Triangle:
                for (long i = 0; i < count; ++i) out[i] = 4.0f * (out[i] < 0.5f ? out[i] : 1.0f - out[i]) - 1.0f;
                break;
            case Wave::Saw:
                for (long i = 0; i < count; ++i) out[i] = 2.0f * out[i] - 1.0f - PolyBlep(out[i], increment);
                break;
            case Wave::Square:
                for (long i = 0; i < count; ++i) {
                    const float p = out[i];
                    float q = p + 1.0f - _duty;
                    if (q >= 1.0f) q -= 1.0f;
                    out[i] = (p < _duty ? 1.0f : -1.0f) + PolyBlep(p, increment) - PolyBlep(q, increment);
                }
                break;
            case Wave::Noise: break;
        }
    }

    // One sample at frequency `increment` (cycles per sample), phase-modulated by `phaseOffset` cycles.
    float Next(float increment, float phaseOffset) {
        float p = _phase + phaseOffset;
        p -= static_cast<float>(static_cast<int>(p));
        if (p < 0.0f) p += 1.0f;
        _phase += increment;
        if (_phase >= 1.0f) _phase -= 1.0f;
        switch (_wave) {
            case Wave::Sine: return SineUnit(p);
            case Wave::Saw: return 2.0f * p - 1.0f - PolyBlep(p, increment);
            case Wave::Square: {
                float q = p + 1.0f - _duty;
                if (q >= 1.0f) q -= 1.0f;
                return (p < _duty ? 1.0f : -1.0f) + PolyBlep(p, increment) - PolyBlep(q, increment);
            }
            case Wave::Triangle: return 4.0f * (p < 0.5f ? p : 1.0f - p) - 1.0f;
            case Wave::Noise: return _noise.Next();
        }
        return 0.0f;
    }

private:
    static float PolyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

    Wave _wave;      // the shape
    float _duty;     // square's high fraction
    float _phase = 0.0f;  // cycles, 0..1
    Noise _noise;    // the noise wave's source
};

}  // namespace engine::synth
