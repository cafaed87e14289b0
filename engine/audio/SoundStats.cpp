// SPDX-License-Identifier: MIT
#include "engine/audio/SoundStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Measures samples in single passes: Measure gathers peak, mean, RMS and the largest step between
// neighbours, while LoudestWindowRmsDb finds the highest RMS over a sliding window. Levels are in
// dB relative to 1.0, and -200 stands in for silence, whose logarithm is not finite. Empty input
// or a rate of zero or less returns default stats or -200.
SoundStats Measure(const std::vector<float>& samples, int sampleRate) {
    SoundStats stats;
    if (samples.empty() || sampleRate <= 0) return stats;
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i];
        stats.peak = std::max(stats.peak, std::fabs(s));
        sum += s;
        squares += static_cast<double>(s) * s;
        if (i > 0) stats.largestStep = std::max(stats.largestStep, std::fabs(s - samples[i - 1]));
    }
    const auto n = static_cast<double>(samples.size());
    stats.seconds = static_cast<float>(n / sampleRate);
    stats.dcOffset = static_cast<float>(sum / n);
    auto db = [](double v) { return v > 0.0 ? static_cast<float>(20.0 * std::log10(v)) : -200.0f; };
    stats.peakDb = db(stats.peak);
    stats.rmsDb = db(std::sqrt(squares / n));
    // The step a loop makes when it wraps from its last sample to its first.
    stats.loopJump = std::fabs(samples.back() - samples.front());
    return stats;
}

float LoudestWindowRmsDb(const std::vector<float>& samples, int sampleRate, float windowSeconds) {
    if (samples.empty() || sampleRate <= 0) return -200.0f;
    // At least one sample, so the division below is never by zero, and at most the whole sound.
    // Half a second at 1000 Hz is 500 samples.
    const std::size_t window = std::clamp<std::size_t>(
        static_cast<std::size_t>(windowSeconds * static_cast<float>(sampleRate)), 1, samples.size());
    // A running sum of squares over the window, slid a sample at a time.
    double squares = 0.0;
    for (std::size_t i = 0; i < window; ++i) squares += static_cast<double>(samples[i]) * samples[i];
    double loudest = squares;
    for (std::size_t i = window; i < samples.size(); ++i) {
        // Adds the entering square and drops the leaving one: for 1, 2, 3 and a window of two, 5
        // becomes 5 + 9 - 1 = 13.
        squares += static_cast<double>(samples[i]) * samples[i] -
                   static_cast<double>(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, squares);
    }
    const double rms = std::sqrt(std::max(0.0, loudest) / static_cast<double>(window));
    return rms > 0.0 ? static_cast<float>(20.0 * std::log10(rms)) : -200.0f;
}

}  // namespace engine
