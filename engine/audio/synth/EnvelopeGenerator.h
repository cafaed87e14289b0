// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// Runs an Envelope sample by sample for a gate of `gateSamples`: a straight attack, an exponential decay
// toward the sustain level, and after the gate an exponential release that ends in silence.
class EnvelopeGenerator {
public:
    EnvelopeGenerator(const Envelope& envelope, long gateSamples);

    float Next();
    // The next `count` levels into `out`; the held part of the gate runs in a loop of its own.
    void Render(float* out, long count);
    // The last sample this envelope can be above silence; the voice stops there.
    long Length() const { return _length; }

private:
    static float Coefficient(float seconds);  // per-sample factor that falls 60 dB in `seconds`

    long _gate;             // samples the gate is open
    long _attackSamples;    // samples of the attack ramp
    long _releaseSamples;   // samples of the release
    long _length;           // gate plus release
    long _t = 0;            // samples done
    float _sustain;         // sustain level
    float _decayFactor;     // per-sample factor of the distance above sustain
    float _releaseFactor;   // per-sample factor during release
    float _aboveSustain = 1.0f;  // the decaying part, 1 at the attack's top
    float _level = 0.0f;    // the current output
    float _releaseLevel = 0.0f;
};

inline EnvelopeGenerator::EnvelopeGenerator(const Envelope& envelope, long gateSamples)
    : _gate(gateSamples < 1 ? 1 : gateSamples),
      _attackSamples(static_cast<long>(envelope.attack * kSampleRate) + 1),
      _releaseSamples(static_cast<long>(envelope.release * kSampleRate) + 1),
      _length(_gate + _releaseSamples),
      _sustain(envelope.sustain),
      _decayFactor(Coefficient(envelope.decay)),
      _releaseFactor(Coefficient(envelope.release)) {
    // With no sustain the voice is silent once its decay has run out: it need not last the whole gate.
    if (_sustain <= 0.0f) {
        const long ringOut = _attackSamples + static_cast<long>(envelope.decay * kSampleRate * 1.2f) + 1;
        if (ringOut < _gate) {
            _gate = ringOut;
            _length = _gate + _releaseSamples;
        }
    }
}

inline float EnvelopeGenerator::Coefficient(float seconds) {
    if (seconds <= 0.0f) return 0.0f;
    return std::exp(std::log(0.001f) / (seconds * static_cast<float>(kSampleRate)));
}

inline float EnvelopeGenerator::Next() {
    const long t = _t++;
    if (t < _gate) {
        if (t < _attackSamples) {
            const float rise = static_cast<float>(t) / static_cast<float>(_attackSamples);
            // A voice whose gate closes during its attack starts its release from where it got to.
            _level = rise;
            return _level;
        }
        _aboveSustain *= _decayFactor;
        _level = _sustain + (1.0f - _sustain) * _aboveSustain;
        return _level;
    }
    if (t == _gate) _releaseLevel = _level;
    const long r = t - _gate;
    if (r >= _releaseSamples) return 0.0f;
    _releaseLevel *= _releaseFactor;
    // The last tenth fades in a straight line so the voice ends on zero, not on -60 dB.
    const float remaining = static_cast<float>(_releaseSamples - r) / static_cast<float>(_releaseSamples);
    return remaining < 0.1f ? _releaseLevel * remaining * 10.0f : _releaseLevel;
}

inline void EnvelopeGenerator::Render(float* out, long count) {
    long i = 0;
    while (i < count) {
        const long n = count - i;
        if (_t >= _attackSamples && _t + n <= _gate) {
            float above = _aboveSustain;
            const float factor = _decayFactor;
            const float sustain = _sustain;
            for (long k = 0; k < n; ++k) {
                above *= factor;
                out[i + k] = sustain + (1.0f - sustain) * above;
            }
            _aboveSustain = above;
            _level = out[i + n - 1];
            _t += n;
            return;
        }
        out[i++] = Next();
    }
}

}  // namespace engine::synth
