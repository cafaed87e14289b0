// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { LowPass, HighPass, BandPass };

// A value over a voice's life: one point is a constant, more points are [time, value] breakpoints joined
// by straight lines (in log space for frequencies, so that a sweep sounds even). Before the first point the
// value is the first point's, after the last the last's.
struct Curve {
    std::vector<std::pair<float, float>> points;  // (seconds from the voice's start, value)
    bool exponential = false;                     // interpolate log(value): frequencies

    static Curve Constant(float value, bool exponential = false) {
        return Curve{{{0.0f, value}}, exponential};
    }
    bool IsConstant() const { return points.size() <= 1; }
    float At(float seconds) const;
    // Every value multiplied by `factor` (an instrument's pitch curve moved to a note).
    Curve Scaled(float factor) const;
};

// Attack, decay and release in seconds; sustain is a level 0..1. Attack rises in a straight line; decay and
// release fall exponentially, to -60 dB in their time.
struct Envelope {
    float attack = 0.002f;  // seconds to full level
    float decay = 0.2f;     // seconds from full level down toward sustain
    float sustain = 1.0f;   // level held while the gate is open
    float release = 0.05f;  // seconds from the gate's end to silence
};

// A resonant state-variable filter; bandpass has unity gain at its centre.
struct FilterSpec {
    FilterType type = FilterType::LowPass;
    Curve cutoff = Curve::Constant(1000.0f, true);  // Hz
    float q = 0.707f;                               // resonance: 0.707 flat, higher rings
};

// One band of a parallel formant bank (a voice's vowel).
struct Formant {
    float freq = 500.0f;  // centre, Hz
    float q = 8.0f;       // sharpness
    float gain = 1.0f;    // linear level of this band
};

// Copies of a layer strewn in time, pitch and level: shards, grains, crumbs.
struct Scatter {
    int count = 1;         // copies; 1 is the layer itself
    float spread = 0.0f;   // seconds over which copies start
    float bias = 1.0f;     // start time = spread * u^bias: above 1 crowds copies toward the beginning
    float freqMin = 1.0f;  // pitch ratio range, log-uniform
    float freqMax = 1.0f;
    float gainMin = 1.0f;  // level range, uniform
    float gainMax = 1.0f;
};

// One synthesized voice: an oscillator with its envelope, pitch curve, modulation and filters.
struct Layer {
    Wave wave = Wave::Sine;
    Curve freq = Curve::Constant(440.0f, true);  // Hz over the voice's life
    float duty = 0.5f;                           // square wave's high fraction
    float start = 0.0f;                          // seconds from the sound's (or note's) start
    float duration = -1.0f;                      // gate in seconds; < 0: an instrument layer follows its note
    Envelope envelope;
    float gain = 1.0f;                      // linear level
    float fmRatio = 0.0f;                   // modulator frequency / carrier frequency; 0: no FM
    Curve fmIndex = Curve::Constant(0.0f);  // phase modulation depth, radians
    float vibratoRate = 0.0f;               // Hz
    float vibratoDepth = 0.0f;              // semitones
    float tremoloRate = 0.0f;               // Hz: level wobble
    float tremoloDepth = 0.0f;              // 0..1
    std::vector<FilterSpec> filters;        // in series
    std::vector<Formant> formants;          // a parallel bank after the filters; empty: none
    Scatter scatter;
    std::uint32_t seed = 0;  // added to the recipe's seed for this layer's noise
};

struct Echo {
    float delay = 0.0f;     // seconds; 0: off
    float feedback = 0.0f;  // 0..0.95
    float mix = 0.0f;       // wet level
};

struct Reverb {
    float size = 0.5f;     // 0..1: longer tail
    float damping = 0.5f;  // 0..1: darker tail
    float mix = 0.0f;      // wet level; 0: off
};

// One step of a track: a rest, a hold of the previous note, or notes (a chord) to start.
struct Step {
    enum class Kind { Rest, Hold, Notes };
    Kind kind = Kind::Rest;
    std::vector<float> freqs;  // Hz; 0 plays the instrument at its own pitch (drums)
    float gain = 1.0f;         // this hit's level
};

struct Track {
    std::string instrument;
    std::vector<Step> steps;
};

struct Pattern {
    std::string name;
    std::vector<Track> tracks;
    int length = 0;  // steps
};

// A looped tune: instruments play patterns of steps, the song lists the patterns in order.
struct Music {
    float tempo = 120.0f;  // beats per minute
    int stepsPerBeat = 4;
    float swing = 0.0f;  // 0..0.5 of a step: every second step comes late
    std::map<std::string, std::vector<Layer>> instruments;
    std::vector<Pattern> patterns;
    std::vector<int> song;  // indexes into patterns

    float StepSeconds() const { return 60.0f / (tempo * static_cast<float>(stepsPerBeat)); }
};

// A sound as content: layers of voices (an effect) or music, the effects on the mix, and the level.
struct Recipe {
    std::string name;
    std::uint32_t seed = 1;
    std::vector<Layer> layers;
    bool hasMusic = false;
    Music music;
    bool loop = false;    // music loops; the end joins the start without a seam
    float length = 0.0f;  // seconds; 0: as long as the layers and effect tails ring
    Echo echo;
    Reverb reverb;
    float peakDb = -1.0f;      // the finished sound is scaled to this peak, dBFS
    float duckMusicDb = 0.0f;  // dB the music gives way while this sound plays near; 0: none
    float minDistance = 1.0f;  // a one-shot of it is at full level up to here, units
};

}  // namespace engine::synth
