// SPDX-License-Identifier: MIT
#include "engine/audio/synth/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/Effects.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/Sequencer.h"
#include "engine/audio/synth/Voice.h"

namespace engine::synth {
namespace {
// Turns a recipe into one finished buffer of samples. The layers of an effect, or the notes a song
// is sequenced into, are added voice by voice into a shared buffer, which then gets room for its
// tail and passes through echo and reverb. A loop folds its overhang back onto its start, a
// one-shot is trimmed and faded, and the level is set last because the earlier steps change the
// peak. Seeds for layers, notes and copies are hashed from the recipe's own, so a render repeats
// exactly.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h ? h : 1u;
}

long ToSamples(float seconds) {
    return static_cast<long>(std::lround(seconds * kSampleRate));
}

// A layer and its scattered copies, starting `offset` seconds in.
void RenderLayer(const Layer& layer, float offset, float gate, float freqScale, float gain,
                 std::uint32_t seed, std::vector<float>& out) {
    const Scatter& scatter = layer.scatter;
    // Scatter draws come from a stream of their own, in a fixed order for each copy: time, pitch,
    // gain. Reordering them or adding one between changes how existing recipes sound.
    Noise pick(Mix(seed, 0xC0FFEEu));
    // A count of 0 or less still plays the layer once, and a count of 1 takes no scatter at all.
    for (int copy = 0; copy < std::max(1, scatter.count); ++copy) {
        VoiceParams params;
        params.seed = Mix(seed, static_cast<std::uint32_t>(copy));
        params.gateSeconds = gate;
        params.freqScale = freqScale;
        params.gain = gain;
        float when = layer.start;
        if (scatter.count > 1) {
            // A bias above 1 crowds the copies towards the start: a draw of 0.5 with bias 2 lands
            // at 0.25 of the spread.
            when += scatter.spread * std::pow(pick.Unit(), scatter.bias);
            // Pitch is spread by ratio, not by difference: from 0.5 to 2, a draw of 0.5 gives 0.5
            // * 4^0.5 = 1. freqMin must not be zero.
            params.freqScale *= scatter.freqMin * std::pow(scatter.freqMax / scatter.freqMin, pick.Unit());
            params.gain *= scatter.gainMin + (scatter.gainMax - scatter.gainMin) * pick.Unit();
        }
        params.startSample = ToSamples(offset + when);
        RenderVoice(layer, params, out);
    }
}

// A negative duration means none was given, and the gate then lasts through attack and decay; a
// duration of 0 counts as given.
float EffectGate(const Layer& layer) {
    return layer.duration >= 0.0f ? layer.duration : layer.envelope.attack + layer.envelope.decay;
}

void RenderMusic(const Recipe& recipe, std::vector<float>& out) {
    const Music& music = recipe.music;
    const std::vector<NoteEvent> notes = Sequence(music);
    std::uint32_t index = 0;
    for (const NoteEvent& note : notes) {
        const auto& layers = music.instruments.at(note.instrument);
        for (std::size_t l = 0; l < layers.size(); ++l) {
            const Layer& layer = layers[l];
            const float base = layer.freq.At(0.0f);
            // The layer's pitch at time 0 is moved onto the note, and a sweep keeps its shape
            // around it: base 220 and note 440 give 2. A zero on either side leaves the pitch
            // alone and avoids the division.
            const float scale = note.freq > 0.0f && base > 0.0f ? note.freq / base : 1.0f;
            const float gate = layer.duration >= 0.0f ? layer.duration : note.gate;
            // The number differs for each note and layer while an instrument has at most 16
            // layers: note 2, layer 3 gives 35.
            RenderLayer(layer, note.start, gate, scale, note.gain,
                        Mix(recipe.seed + layer.seed, index * 16u + static_cast<std::uint32_t>(l)), out);
        }
        ++index;
    }
}

// One-shots lose their DC with a gentle high-pass at 12 Hz, which starts from rest like the sound itself.
void BlockDc(std::vector<float>& samples) {
    const float r = 1.0f - 2.0f * 3.14159265f * 12.0f / kSampleRate;
    float x1 = 0.0f;
    float y1 = 0.0f;
    for (float& s : samples) {
        // For a constant input s - x1 is zero, so the output shrinks by r each sample and the
        // offset dies away.
        const float y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
}

void TrimSilence(std::vector<float>& samples, float peak) {
    // The floor follows the peak, about 70 dB below it. In an all-zero buffer it is 0, nothing is
    // below it, and the length stays.
    const float floor = peak * 0.0003f;
    std::size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) < floor) --end;
    samples.resize(end);
}

void FadeOut(std::vector<float>& samples, std::size_t count) {
    count = std::min(count, samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Counts back from the end, so the last sample becomes exactly 0: a count of 4 gives 0.75,
        // 0.5, 0.25, 0.
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
    }
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}
}  // namespace

std::vector<float> Render(const Recipe& recipe) {
    std::vector<float> out;
    const long loopLength = recipe.hasMusic ? ToSamples(SongSeconds(recipe.music)) : 0;
    const float tail = EchoTail(recipe.echo) + ReverbTail(recipe.reverb);
    // A song is rendered into room for the whole of it (and its last notes' ring) at once: grown voice by
    // voice, the buffer would be copied a dozen times and briefly held three times over.
    if (recipe.hasMusic) out.reserve(static_cast<std::size_t>(loopLength + ToSamples(tail + 2.0f)));
    if (recipe.hasMusic) {
        RenderMusic(recipe, out);
    } else {
        for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
            const Layer& layer = recipe.layers[i];
            RenderLayer(layer, 0.0f, EffectGate(layer), 1.0f, 1.0f,
                        Mix(recipe.seed + layer.seed, static_cast<std::uint32_t>(i)), out);
        }
    }
    out.resize(out.size() + static_cast<std::size_t>(ToSamples(tail)), 0.0f);
    ApplyEcho(recipe.echo, out);
    ApplyReverb(recipe.reverb, out);

    if (recipe.loop && loopLength > 0) {
        // Whatever rings past the end of the loop belongs to its start when it plays again.
        const auto n = static_cast<std::size_t>(loopLength);
        // The modulo lets a tail longer than the loop wrap more than once: with n = 1000, sample
        // 2300 is added to sample 300.
        for (std::size_t i = n; i < out.size(); ++i) out[i % n] += out[i];
        // This also pads a song that ends in rests, so the loop keeps its full musical length.
        out.resize(n, 0.0f);
        double sum = 0.0;
        for (float s : out) sum += s;
        const auto mean = static_cast<float>(sum / static_cast<double>(n));
        // Subtracting one value everywhere leaves the join intact; a filter starting from rest
        // would treat the two ends differently.
        for (float& s : out) s -= mean;
    } else {
        // The order matters: an offset would hold the tail above the trim floor, and the fade must
        // fall on the final end, after any fixed length has cut or padded the sound.
        BlockDc(out);
        TrimSilence(out, Peak(out));
        if (recipe.length > 0.0f) out.resize(static_cast<std::size_t>(ToSamples(recipe.length)), 0.0f);
        FadeOut(out, static_cast<std::size_t>(kSampleRate / 200));
    }

    const float peak = Peak(out);
    if (peak > 0.0f) {
        const float scale = std::pow(10.0f, recipe.peakDb / 20.0f) / peak;
        for (float& s : out) s *= scale;
    }
    return out;
}

}  // namespace engine::synth
