// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// A resonant two-pole state-variable filter in the trapezoidal form: it stays stable and quiet while its
// cutoff moves every few samples, which a sweep needs.
class StateVariableFilter {
public:
    StateVariableFilter(FilterType type, float q) : _type(type), _k(1.0f / (q > 0.05f ? q : 0.05f)) {}

    void SetCutoff(float hz) {
        const float nyquistSafe = 0.45f * static_cast<float>(kSampleRate);
        if (hz > nyquistSafe) hz = nyquistSafe;
        if (hz < 10.0f) hz = 10.0f;
        const float g = std::tan(3.14159265f * hz / static_cast<float>(kSampleRate));
        _a1 = 1.0f / (1.0f + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }

    float Process(float v0) {
        const float v3 = v0 - _ic2;
        const float v1 = _a1 * _ic1 + _a2 * v3;
        const float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0f * v1 - _ic1;
        _ic2 = 2.0f * v2 - _ic2;
        switch (_type) {
            case FilterType::LowPass: return v2;
            case FilterType::HighPass: return v0 - _k * v1 - v2;
            case FilterType::BandPass: return _k * v1;
        }
        return v2;
    }

private:
    FilterType _type;    // which output
    float _k;            // 1 / q
    float _a1 = 1.0f;    // coefficients from the cutoff
    float _a2 = 0.0f;
    float _a3 = 0.0f;
    float _ic1 = 0.0f;   // the two integrators' states
    float _ic2 = 0.0f;
};

}  // namespace engine::synth
