// SPDX-License-Identifier: MIT
#include "engine/audio/synth/Sequencer.h"

#include <cmath>

namespace engine::synth {

// Turns a song's patterns into a flat list of timed notes and gives note names their pitch.
// Patterns follow one another in song order, and the step length turns positions into seconds. The
// sequence and the song's length both advance by the pattern's own length, not by its tracks' step
// counts, so they agree on where the song ends. The song's indices must be valid, as they are used
// unchecked.
float NoteFrequency(const std::string& name) {
    if (name.size() < 2) return 0.0f;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitones[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at >= name.size()) return 0.0f;
    bool negative = false;
    if (name[at] == '-') {
        negative = true;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return 0.0f;
    const int octave = (negative ? -1 : 1) * (name[at] - '0');
    // Octaves start at C, and A4 is (4 + 1) * 12 + 9 = 69, which gives 440 Hz. An accidental may
    // cross the octave: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

float SongSeconds(const Music& music) {
    int steps = 0;
    for (int index : music.song) steps += music.patterns[static_cast<std::size_t>(index)].length;
    return static_cast<float>(steps) * music.StepSeconds();
}

std::vector<NoteEvent> Sequence(const Music& music) {
    std::vector<NoteEvent> events;
    const float step = music.StepSeconds();
    int patternStart = 0;
    for (int index : music.song) {
        const Pattern& pattern = music.patterns[static_cast<std::size_t>(index)];
        for (const Track& track : pattern.tracks) {
            const auto count = static_cast<int>(track.steps.size());
            for (int s = 0; s < count; ++s) {
                const Step& current = track.steps[static_cast<std::size_t>(s)];
                if (current.kind != Step::Kind::Notes) continue;
                // The run of holds stops at the track's end, so a note isn't lengthened by holds
                // that open the next pattern.
                int held = 1;
                while (s + held < count && track.steps[static_cast<std::size_t>(s + held)].kind == Step::Kind::Hold) ++held;
                // Swing delays odd steps and takes the same time off the gate, so the note still
                // ends on the grid: with a 0.125 s step and swing 0.2 it starts 0.025 s late and
                // is 0.025 s shorter.
                const float swing = (s % 2 == 1) ? music.swing * step : 0.0f;
                for (float freq : current.freqs) {
                    NoteEvent note;
                    note.instrument = track.instrument;
                    note.start = static_cast<float>(patternStart + s) * step + swing;
                    note.gate = static_cast<float>(held) * step - swing;
                    note.freq = freq;
                    note.gain = current.gain;
                    events.push_back(std::move(note));
                }
            }
        }
        patternStart += pattern.length;
    }
    return events;
}

}  // namespace engine::synth
