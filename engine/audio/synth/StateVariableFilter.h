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

    // Filters `count` samples in place, with the state held in registers for the run.
    void ProcessBlock(float* samples, long count) {
        float ic1 = _ic1;
        float ic2 = _ic2;
        const float a1 = _a1, a2 = _a2, a3 = _a3, k = _k;
        for (long i = 0; i < count; ++i) {
            const float v0 = samples[i];
            const float v3 = v0 - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            samples[i] = _type == FilterType::LowPass ? v2 : _type == FilterType::HighPass ? v0 - k * v1 - v2 : k * v1;
        }
        _ic1 = ic1;
        _ic2 = ic2;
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
