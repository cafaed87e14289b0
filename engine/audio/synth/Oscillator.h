// SPDX-License-Identifier: MIT
#pragma once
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

// sin(2 pi phase) for a phase in cycles, from a table with linear interpolation (about -100 dB of error),
// several times cheaper than the library's sine in the voice loop.
float SineCycles(float phase);

// A band-limited oscillator: saw and square take a polynomial correction at their jumps, so high notes do
// not alias into a buzz. The phase is in cycles, 0..1.
class Oscillator {
public:
    Oscillator(Wave wave, float duty, std::uint32_t seed) : _wave(wave), _duty(duty), _noise(seed) {}

    // One sample at frequency `increment` (cycles per sample), phase-modulated by `phaseOffset` cycles.
    float Next(float increment, float phaseOffset) {
        float p = _phase + phaseOffset;
        p -= static_cast<float>(static_cast<int>(p));
        if (p < 0.0f) p += 1.0f;
        _phase += increment;
        if (_phase >= 1.0f) _phase -= 1.0f;
        switch (_wave) {
            case Wave::Sine: return SineCycles(p);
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
