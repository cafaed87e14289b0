// SPDX-License-Identifier: MIT
#include "engine/audio/synth/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/EnvelopeGenerator.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/StateVariableFilter.h"

namespace engine::synth {
namespace {
// Pitch, modulation and cutoffs change at this many samples: smooth to the ear, cheap in the loop.
constexpr long kControlBlock = 32;
constexpr float kInvRate = 1.0f / static_cast<float>(kSampleRate);
}  // namespace

void RenderVoice(const Layer& layer, const VoiceParams& params, std::vector<float>& out) {
    // At least one sample of gate, even for a gate time of zero or less.
    const long gate = std::max(1L, static_cast<long>(params.gateSeconds * kSampleRate));
    EnvelopeGenerator envelope(layer.envelope, gate);
    const long length = envelope.Length();
    // A negative start is moved to 0, so the voice plays whole from there instead of losing its
    // beginning.
    const long start = std::max(0L, params.startSample);
    if (out.size() < static_cast<std::size_t>(start + length)) out.resize(static_cast<std::size_t>(start + length), 0.0f);
    // Taken after the resize, which may move the buffer; out must not grow again while this
    // pointer is in use.
    float* dst = out.data() + start;

    Oscillator carrier(layer.wave, layer.duty, params.seed);
    Oscillator modulator(Wave::Sine, 0.5f, 0);
    std::vector<StateVariableFilter> filters;
    filters.reserve(layer.filters.size());
    for (const FilterSpec& settings : layer.filters) {
        filters.emplace_back(settings.type, settings.q);
        // For constant cutoffs this is the one time the coefficients are computed; the block loop
        // sets them again only when some filter sweeps.
        filters.back().SetCutoff(settings.cutoff.At(0.0f) * params.freqScale);
    }
    std::vector<StateVariableFilter> formants;
    formants.reserve(layer.formants.size());
    for (const Formant& formant : layer.formants) {
        formants.emplace_back(FilterType::BandPass, formant.q);
        formants.back().SetCutoff(formant.freq * params.freqScale);
    }
    const bool fm = layer.fmRatio > 0.0f;
    const bool sweepingFilters =
        std::any_of(layer.filters.begin(), layer.filters.end(), [](const FilterSpec& f) { return !f.cutoff.IsConstant(); });
    const float gain = layer.gain * params.gain;
    // Turns the modulation index from radians into cycles, the unit of the oscillator's phase: an
    // index of 6.283 shifts the carrier by up to one whole cycle.
    constexpr float kInvTwoPi = 1.0f / 6.28318531f;

    for (long blockStart = 0; blockStart < length; blockStart += kControlBlock) {
        const float t = static_cast<float>(blockStart) * kInvRate;
        float freq = layer.freq.At(t) * params.freqScale;
        if (layer.vibratoDepth > 0.0f) {
            // Depth is in semitones: a depth of 1 raises the pitch at the crest by 2^(1/12), about
            // 6 percent.
            freq *= std::exp2(layer.vibratoDepth / 12.0f * SineCycles(layer.vibratoRate * t));
        }
        // Stays below half a cycle per sample, the highest pitch the rate can carry. The modulator
        // is derived from the capped value, so the ratio holds there too.
        const float increment = std::min(freq * kInvRate, 0.49f);
        const float modIncrement = increment * layer.fmRatio;
        const float index = fm ? layer.fmIndex.At(t) * kInvTwoPi : 0.0f;
        float blockGain = gain;
        if (layer.tremoloDepth > 0.0f) {
            // The gain dips from full and never rises above it: a depth of 0.4 moves it between
            // 0.6 and 1.
            blockGain *= 1.0f - layer.tremoloDepth * (0.5f + 0.5f * SineCycles(layer.tremoloRate * t));
        }
        if (sweepingFilters) {
            for (std::size_t i = 0; i < filters.size(); ++i) {
                filters[i].SetCutoff(layer.filters[i].cutoff.At(t) * params.freqScale);
            }
        }
        // Each stage runs over the whole block in a tight loop of its own.
        const long count = std::min(length, blockStart + kControlBlock) - blockStart;
        float block[kControlBlock];
        if (fm) {
            float offsets[kControlBlock];
            modulator.Render(offsets, count, modIncrement, nullptr);
            for (long i = 0; i < count; ++i) offsets[i] *= index;
            carrier.Render(block, count, increment, offsets);
        } else {
            carrier.Render(block, count, increment, nullptr);
        }
        // The filters run in series, each on the output of the one before, and carry their state
        // from block to block.
        for (StateVariableFilter& filter : filters) filter.ProcessBlock(block, count);
        if (!formants.empty()) {
            float bank[kControlBlock] = {};
            for (std::size_t f = 0; f < formants.size(); ++f) {
                float band[kControlBlock];
                // Formants run side by side: each filters its own copy of the block, and the sum
                // of the weighted bands replaces the signal.
                std::copy(block, block + count, band);
                formants[f].ProcessBlock(band, count);
                const float level = layer.formants[f].gain;
                for (long i = 0; i < count; ++i) bank[i] += band[i] * level;
            }
            std::copy(bank, bank + count, block);
        }
        float levels[kControlBlock];
        // The envelope is asked for the same count as the oscillators, block after block, which
        // keeps it in step with them.
        envelope.Render(levels, count);
        float* to = dst + blockStart;
        // Adds to what is there, since other voices may already sound in this stretch.
        for (long i = 0; i < count; ++i) to[i] += block[i] * levels[i] * blockGain;
    }
}

}  // namespace engine::synth
