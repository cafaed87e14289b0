// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <sstream>

#include "engine/audio/synth/JsonReader.h"
#include "engine/audio/synth/Sequencer.h"
#include "engine/core/Json.h"

namespace engine::synth {
namespace {
// A track's text: steps separated by spaces, "|" between bars for the reader's eye. A step is a note
// ("C4", "F#3"), a chord ("C4+E4+G4"), "x" (the instrument's own pitch), "-" (hold the note before) or "."
// (rest); ":0.5" after a note or "x" sets that hit's level.
bool ParseStep(const std::string& token, Step& step, std::string& problem) {
    // Rest and hold must be the whole token, so they take no level: ".:0.5" goes on to the note
    // path below.
    if (token == ".") {
        step.kind = Step::Kind::Rest;
        return true;
    }
    if (token == "-") {
        step.kind = Step::Kind::Hold;
        return true;
    }
    step.kind = Step::Kind::Notes;
    std::string notes = token;
    if (const auto colon = token.find(':'); colon != std::string::npos) {
        notes = token.substr(0, colon);
        const std::string level = token.substr(colon + 1);
        char* end = nullptr;
        step.gain = std::strtof(level.c_str(), &end);
        // strtof stops at the first character it cannot use, so "0.5x" is refused because end
        // falls short of the text's end. Empty text needs its own test, since end then equals both
        // the start and the end.
        if (level.empty() || end != level.c_str() + level.size() || step.gain < 0.0f || step.gain > 4.0f) {
            problem = "a level from 0 to 4 after \":\" in " + QuoteJson(token);
            return false;
        }
    }
    std::size_t start = 0;
    // Splits at each "+": "C4+E4" gives "C4" from 0 to 2, then "E4" from 3, where no further "+"
    // ends the loop. The test is <= so that the empty name after a trailing "+" still reaches
    // NoteFrequency instead of being passed over.
    while (start <= notes.size()) {
        const auto plus = notes.find('+', start);
        const std::string name = notes.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (name == "x") {
            // 0 can stand for the instrument's own pitch because the check below lets just
            // positive note frequencies through.
            step.freqs.push_back(0.0f);
        } else {
            const float freq = NoteFrequency(name);
            if (freq <= 0.0f) {
                problem = "a step (a note such as \"C4\", a chord \"C4+E4\", \"x\", \"-\" or \".\"), not " +
                          QuoteJson(token);
                return false;
            }
            step.freqs.push_back(freq);
        }
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return true;
}

void ReadPattern(JsonReader& reader, const nlohmann::json& j, const std::string& pointer, const Music& music,
                 Pattern& pattern) {
    if (!j.is_object()) {
        reader.Error(pointer, "an object of tracks {\"instrument\": \"C4 - E4 .\"}", j);
        return;
    }
    // nlohmann::json keeps object keys sorted, so tracks come in order of instrument name, not in
    // the order written.
    for (const auto& [instrument, text] : j.items()) {
        const std::string at = JsonReader::Child(pointer, instrument);
        // Relies on ReadMusic having filled music.instruments before it reads any pattern.
        if (music.instruments.find(instrument) == music.instruments.end()) {
            reader.Error(at,
                         "the name of an instrument of /music/instruments, found " + QuoteJson(instrument));
            continue;
        }
        if (!text.is_string()) {
            reader.Error(at, "a track of steps as text (\"C4 - E4 . | G4 - - -\")", text);
            continue;
        }
        Track track;
        track.instrument = instrument;
        std::istringstream words(text.get<std::string>());
        std::string token;
        while (words >> token) {
            // A bar line counts for nothing only as a word of its own; "C4|" goes to ParseStep
            // whole.
            if (token == "|") continue;
            Step step;
            std::string problem;
            if (!ParseStep(token, step, problem)) {
                reader.Error(at, "expected " + problem);
                // The rest of this track is skipped, but the pattern's other tracks are still
                // read.
                break;
            }
            track.steps.push_back(std::move(step));
        }
        const auto steps = static_cast<int>(track.steps.size());
        // A length of 0 means no track has set it yet. With "bass" of 16 steps and "lead" of 12,
        // bass sets 16 and the error lands on lead.
        if (pattern.length != 0 && steps != pattern.length) {
            reader.Error(at, "expected " + std::to_string(pattern.length) + " steps like the pattern's other tracks, found " +
                                 std::to_string(steps));
        }
        if (pattern.length == 0) pattern.length = steps;
        pattern.tracks.push_back(std::move(track));
    }
}
}  // namespace

// Reads instruments, then patterns, then the song, because each refers to names from the one
// before. A section that is absent, empty or of the wrong type ends the reading there, which
// spares the reader an error for every name that depends on it.
void ReadMusic(JsonReader& reader, const nlohmann::json& j, const std::string& pointer, Music& music) {
    if (!reader.Object(j, pointer, {"tempo", "stepsPerBeat", "swing", "instruments", "patterns", "song"})) return;
    // The lower bounds of tempo and stepsPerBeat keep StepSeconds from dividing by zero. The
    // defaults give 60 / (120 * 4) = 0.125 seconds a step.
    music.tempo = reader.Number(j, pointer, "tempo", music.tempo, 20.0f, 400.0f);
    music.stepsPerBeat = reader.Int(j, pointer, "stepsPerBeat", music.stepsPerBeat, 1, 16);
    music.swing = reader.Number(j, pointer, "swing", music.swing, 0.0f, 0.5f);

    const std::string instrumentsAt = JsonReader::Child(pointer, "instruments");
    const auto instruments = j.find("instruments");
    if (instruments == j.end() || !instruments->is_object() || instruments->empty()) {
        // For an absent key there is no value to show, so a null is passed as the one found.
        reader.Error(instrumentsAt, "an object of instruments, each a layer or a list of layers",
                     instruments == j.end() ? nlohmann::json() : *instruments);
        return;
    }
    for (const auto& [name, value] : instruments->items()) {
        const std::string at = JsonReader::Child(instrumentsAt, name);
        std::vector<Layer> layers;
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) layers.push_back(ReadLayer(reader, value[i], JsonReader::Child(at, i)));
        } else {
            // A single layer becomes a list of one, so later code has one form to handle.
            layers.push_back(ReadLayer(reader, value, at));
        }
        // Stored even when its layers had errors, so that tracks naming this instrument do not add
        // errors of their own.
        music.instruments.emplace(name, std::move(layers));
    }

    const std::string patternsAt = JsonReader::Child(pointer, "patterns");
    const auto patterns = j.find("patterns");
    if (patterns == j.end() || !patterns->is_object() || patterns->empty()) {
        reader.Error(patternsAt, "an object of named patterns", patterns == j.end() ? nlohmann::json() : *patterns);
        return;
    }
    for (const auto& [name, value] : patterns->items()) {
        Pattern pattern;
        pattern.name = name;
        ReadPattern(reader, value, JsonReader::Child(patternsAt, name), music, pattern);
        // Also kept after errors, so the song can still find the pattern by name.
        music.patterns.push_back(std::move(pattern));
    }

    const std::string songAt = JsonReader::Child(pointer, "song");
    const auto song = j.find("song");
    if (song == j.end() || !song->is_array() || song->empty()) {
        reader.Error(songAt, "a list of pattern names", song == j.end() ? nlohmann::json() : *song);
        return;
    }
    for (std::size_t i = 0; i < song->size(); ++i) {
        const auto& entry = (*song)[i];
        int found = -1;
        // Turns names into indexes. Patterns were stored in sorted order, so with "verse" and
        // "chorus" the song ["verse", "chorus", "verse"] becomes 1, 0, 1. An entry that is not a
        // string matches nothing and gets the error below.
        for (std::size_t p = 0; p < music.patterns.size(); ++p) {
            if (entry.is_string() && entry == music.patterns[p].name) found = static_cast<int>(p);
        }
        if (found < 0) {
            reader.Error(JsonReader::Child(songAt, i), "the name of a pattern of /music/patterns", entry);
            continue;
        }
        music.song.push_back(found);
    }
}

}  // namespace engine::synth
