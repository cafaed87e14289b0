// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// One note the sequencer asks an instrument to play.
struct NoteEvent {
    std::string instrument;  // a key of Music::instruments
    float start = 0.0f;      // seconds from the song's start
    float gate = 0.0f;       // seconds the note is held
    float freq = 0.0f;       // Hz; 0: the instrument's own pitch
    float gain = 1.0f;       // the step's level
};

// The notes of the whole song in time order of patterns: each pattern's steps follow one another at the
// music's tempo; a hold step lengthens the note before it.
std::vector<NoteEvent> Sequence(const Music& music);
// The song's length in seconds: every pattern of the song, one after another.
float SongSeconds(const Music& music);
// "A4" is 440 Hz; "C#3", "Eb5". Zero when `name` is no note.
float NoteFrequency(const std::string& name);

}  // namespace engine::synth
