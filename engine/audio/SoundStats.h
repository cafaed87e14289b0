// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

namespace engine {

// Levels of a sound, in the terms a mix is judged by.
struct SoundStats {
    float seconds = 0.0f;      // length
    float peak = 0.0f;         // largest magnitude, linear (1 is full scale)
    float peakDb = -200.0f;    // the same in dBFS
    float rmsDb = -200.0f;     // loudness over the whole sound, dBFS
    float dcOffset = 0.0f;     // mean sample value
    float loopJump = 0.0f;     // |last - first| sample: what a loop jumps by at its seam
    float largestStep = 0.0f;  // the largest jump between neighbouring samples inside the sound
};

SoundStats Measure(const std::vector<float>& samples, int sampleRate);

// The RMS of the loudest `windowSeconds` of a sound, in dBFS: how loud a short sound (a crash, a step)
// strikes the ear, where the RMS of the whole counts its fading tail and silence too. A sound shorter than
// the window is measured whole.
float LoudestWindowRmsDb(const std::vector<float>& samples, int sampleRate, float windowSeconds);

}  // namespace engine
