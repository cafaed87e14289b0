// SPDX-License-Identifier: MIT
#include "engine/audio/synth/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {
// Delay lengths in samples at 44.1 kHz, mutually prime so their echoes do not line up into a pitch.
constexpr std::array<int, 4> kCombs = {1116, 1277, 1422, 1557};
constexpr std::array<int, 2> kAllPasses = {556, 341};

// Maps size 0 to 1 onto 0.70 to 0.96. Staying below 1 is what makes the combs die away.
float CombFeedback(const Reverb& reverb) { return 0.70f + 0.26f * std::clamp(reverb.size, 0.0f, 1.0f); }
// Solves feedback^n = 0.001, which is -60 dB, for the number of passes, and adds one for the first
// repeat. A 0.25 s delay at feedback 0.5 needs about 9.97 passes, so the tail is about 2.74 s.
// Feedback must be below 1, or the logarithm in the divisor reaches zero.
float FeedbackTail(float delaySeconds, float feedback) {
    if (feedback <= 0.0f) return delaySeconds;
    return delaySeconds * (1.0f + std::log(0.001f) / std::log(feedback));
}
}  // namespace

float EchoTail(const Echo& echo) {
    if (echo.delay <= 0.0f || echo.mix <= 0.0f) return 0.0f;
    return FeedbackTail(echo.delay, std::min(echo.feedback, 0.95f));
}

float ReverbTail(const Reverb& reverb) {
    if (reverb.mix <= 0.0f) return 0.0f;
    // The longest comb takes the most time per pass, so it sets the tail.
    return FeedbackTail(static_cast<float>(kCombs.back()) / kSampleRate, CombFeedback(reverb));
}

void ApplyEcho(const Echo& echo, std::vector<float>& samples) {
    if (echo.delay <= 0.0f || echo.mix <= 0.0f) return;
    // At least one sample, since the loop reads the line before it wraps.
    const std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(echo.delay * kSampleRate));
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    std::vector<float> line(delay, 0.0f);
    std::size_t at = 0;
    for (float& s : samples) {
        const float delayed = line[at];
        // The line is fed before the mix is applied, so mix sets how loud the repeats are but not
        // how fast they fade.
        line[at] = s + delayed * feedback;
        s += delayed * echo.mix;
        if (++at == delay) at = 0;
    }
}

void ApplyReverb(const Reverb& reverb, std::vector<float>& samples) {
    if (reverb.mix <= 0.0f) return;
    const float feedback = CombFeedback(reverb);
    const float damp = 0.05f + 0.6f * std::clamp(reverb.damping, 0.0f, 1.0f);
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
    };
    std::array<Comb, kCombs.size()> combs;
    for (std::size_t i = 0; i < kCombs.size(); ++i) combs[i].line.assign(kCombs[i], 0.0f);
    std::array<std::vector<float>, kAllPasses.size()> passes;
    std::array<std::size_t, kAllPasses.size()> passAt{};
    for (std::size_t i = 0; i < kAllPasses.size(); ++i) passes[i].assign(kAllPasses[i], 0.0f);

    // The combs see a quarter of the input each so the wet level stays near the dry one.
    const float wet = reverb.mix * 0.25f;
    for (float& s : samples) {
        const float in = s;
        float out = 0.0f;
        for (Comb& comb : combs) {
            const float y = comb.line[comb.at];
            // A one-pole low-pass inside the feedback loop: high frequencies lose more on each
            // pass, and a larger damp darkens the tail faster.
            comb.store = y + (comb.store - y) * damp;
            comb.line[comb.at] = in + comb.store * feedback;
            if (++comb.at == comb.line.size()) comb.at = 0;
            out += y;
        }
        for (std::size_t i = 0; i < passes.size(); ++i) {
            const float buffered = passes[i][passAt[i]];
            passes[i][passAt[i]] = out + buffered * 0.5f;
            out = buffered - out;
            if (++passAt[i] == passes[i].size()) passAt[i] = 0;
        }
        s = in + out * wet;
    }
}

}  // namespace engine::synth
