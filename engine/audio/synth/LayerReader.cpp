// SPDX-License-Identifier: MIT
#include <utility>

#include "engine/audio/synth/JsonReader.h"

namespace engine::synth {
namespace {
// Builds a Layer from one JSON object. ReadLayer checks the keys, reads the plain values itself
// and passes the same object to a helper for each nested block. A key or block that is absent
// leaves the Layer's default alone, while a bad one adds an error to the shared JsonReader and
// reading goes on. A Layer therefore comes back even from bad input, and the caller has to ask the
// reader's Ok() before using it.
template <class E>
E ReadName(JsonReader& reader, const nlohmann::json& object, const std::string& pointer, const char* key,
           std::initializer_list<std::pair<const char*, E>> names, E fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    // A value that is not a string skips the lookup and gets the same error as an unknown name.
    if (it->is_string()) {
        for (const auto& [name, value] : names) {
            if (*it == name) return value;
        }
    }
    std::string list;
    // The message is built from the table itself, so the two cannot drift apart. For a filter's
    // type it lists "lowpass" "highpass" "bandpass", one space apart.
    for (const auto& [name, value] : names) list += std::string(list.empty() ? "" : " ") + "\"" + name + "\"";
    reader.Error(JsonReader::Child(pointer, key), "one of " + list, *it);
    return fallback;
}

// Shared ceiling for pitch, cutoff and formant centre. It lies below half of kSampleRate (22050
// Hz), the highest frequency the samples can carry.
constexpr float kMaxHz = 20000.0f;

void ReadEnvelope(JsonReader& reader, const nlohmann::json& layer, const std::string& pointer, Envelope& envelope) {
    const auto it = layer.find("envelope");
    if (it == layer.end()) return;
    const std::string at = JsonReader::Child(pointer, "envelope");
    // One unknown key is enough to leave the whole envelope at its defaults.
    if (!reader.Object(*it, at, {"attack", "decay", "sustain", "release"})) return;
    // The current value is the fallback, so {"attack": 0.01} changes the attack alone and keeps
    // decay 0.2, sustain 1 and release 0.05.
    envelope.attack = reader.Number(*it, at, "attack", envelope.attack, 0.0f, 30.0f);
    envelope.decay = reader.Number(*it, at, "decay", envelope.decay, 0.0f, 30.0f);
    envelope.sustain = reader.Number(*it, at, "sustain", envelope.sustain, 0.0f, 1.0f);
    envelope.release = reader.Number(*it, at, "release", envelope.release, 0.0f, 30.0f);
}

void ReadFilters(JsonReader& reader, const nlohmann::json& layer, const std::string& pointer, Layer& out) {
    const auto it = layer.find("filters");
    if (it == layer.end()) return;
    const std::string at = JsonReader::Child(pointer, "filters");
    if (!it->is_array()) {
        reader.Error(at, "a list of filters", *it);
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& f = (*it)[i];
        const std::string here = JsonReader::Child(at, i);
        // A refused filter is dropped but the later ones are still checked. Error pointers use the
        // index in the JSON list, which can then differ from the index in out.filters.
        if (!reader.Object(f, here, {"type", "cutoff", "q"})) continue;
        FilterSpec settings;
        settings.type = ReadName<FilterType>(reader, f, here, "type",
                                         {{"lowpass", FilterType::LowPass},
                                          {"highpass", FilterType::HighPass},
                                          {"bandpass", FilterType::BandPass}},
                                         FilterType::LowPass);
        // ReadName accepts a missing key in silence, so the rule that a filter must name its type
        // is enforced here.
        if (!f.contains("type")) reader.Error(here, "a \"type\" (\"lowpass\", \"highpass\" or \"bandpass\")");
        settings.cutoff = reader.ReadCurve(f, here, "cutoff", settings.cutoff, 10.0f, kMaxHz);
        settings.q = reader.Number(f, here, "q", settings.q, 0.1f, 100.0f);
        // The filters run in series, so the order of the JSON list is kept.
        out.filters.push_back(std::move(settings));
    }
}

void ReadFormants(JsonReader& reader, const nlohmann::json& layer, const std::string& pointer, Layer& out) {
    const auto it = layer.find("formants");
    if (it == layer.end()) return;
    const std::string at = JsonReader::Child(pointer, "formants");
    if (!it->is_array()) {
        reader.Error(at, "a list of formants {\"freq\", \"q\", \"gain\"}", *it);
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string here = JsonReader::Child(at, i);
        if (!reader.Object((*it)[i], here, {"freq", "q", "gain"})) continue;
        Formant formant;
        formant.freq = reader.Number((*it)[i], here, "freq", formant.freq, 20.0f, kMaxHz);
        formant.q = reader.Number((*it)[i], here, "q", formant.q, 0.5f, 100.0f);
        formant.gain = reader.Number((*it)[i], here, "gain", formant.gain, 0.0f, 10.0f);
        out.formants.push_back(formant);
    }
}

void ReadModulation(JsonReader& reader, const nlohmann::json& layer, const std::string& pointer, Layer& out) {
    if (const auto fm = layer.find("fm"); fm != layer.end()) {
        const std::string at = JsonReader::Child(pointer, "fm");
        if (reader.Object(*fm, at, {"ratio", "index"})) {
            // The fallbacks here are not the Layer's own defaults, which mean "off". Writing the
            // block switches the effect on: "fm": {} gives ratio 1 and index 1, and the lower
            // bound of 0.01 keeps a given ratio away from 0, which means no FM.
            out.fmRatio = reader.Number(*fm, at, "ratio", 1.0f, 0.01f, 32.0f);
            out.fmIndex = reader.ReadCurve(*fm, at, "index", Curve::Constant(1.0f), 0.0f, 100.0f);
        }
    }
    if (const auto vibrato = layer.find("vibrato"); vibrato != layer.end()) {
        const std::string at = JsonReader::Child(pointer, "vibrato");
        if (reader.Object(*vibrato, at, {"rate", "depth"})) {
            // As with FM, an empty block is audible: 5 Hz at 0.2 semitones, where the Layer's
            // default depth is 0.
            out.vibratoRate = reader.Number(*vibrato, at, "rate", 5.0f, 0.0f, 100.0f);
            out.vibratoDepth = reader.Number(*vibrato, at, "depth", 0.2f, 0.0f, 24.0f);
        }
    }
    if (const auto tremolo = layer.find("tremolo"); tremolo != layer.end()) {
        const std::string at = JsonReader::Child(pointer, "tremolo");
        if (reader.Object(*tremolo, at, {"rate", "depth"})) {
            out.tremoloRate = reader.Number(*tremolo, at, "rate", 5.0f, 0.0f, 200.0f);
            out.tremoloDepth = reader.Number(*tremolo, at, "depth", 0.5f, 0.0f, 1.0f);
        }
    }
}

void ReadScatter(JsonReader& reader, const nlohmann::json& layer, const std::string& pointer, Scatter& scatter) {
    const auto it = layer.find("scatter");
    if (it == layer.end()) return;
    const std::string at = JsonReader::Child(pointer, "scatter");
    if (!reader.Object(*it, at, {"count", "spread", "bias", "pitch", "gain"})) return;
    scatter.count = reader.Int(*it, at, "count", 1, 1, 400);
    scatter.spread = reader.Number(*it, at, "spread", 0.0f, 0.0f, 30.0f);
    scatter.bias = reader.Number(*it, at, "bias", 1.0f, 0.1f, 10.0f);
    // The pitch ratios are spread evenly in log space, so the lower bound must stay above zero. A
    // gain may be 0.
    reader.Range(*it, at, "pitch", scatter.freqMin, scatter.freqMax, 0.01f, 100.0f);
    reader.Range(*it, at, "gain", scatter.gainMin, scatter.gainMax, 0.0f, 10.0f);
}
}  // namespace

Layer ReadLayer(JsonReader& reader, const nlohmann::json& j, const std::string& pointer) {
    Layer layer;
    // An unknown key returns the default layer at once, so mistakes in its other values are not
    // listed until that key is corrected.
    if (!reader.Object(j, pointer,
                       {"wave", "freq", "duty", "start", "duration", "envelope", "gain", "fm", "vibrato", "tremolo",
                        "filters", "formants", "scatter", "seed"})) {
        return layer;
    }
    layer.wave = ReadName<Wave>(reader, j, pointer, "wave",
                                {{"sine", Wave::Sine},
                                 {"square", Wave::Square},
                                 {"saw", Wave::Saw},
                                 {"triangle", Wave::Triangle},
                                 {"noise", Wave::Noise}},
                                Wave::Sine);
    layer.freq = reader.ReadCurve(j, pointer, "freq", layer.freq, 1.0f, kMaxHz);
    // The bounds keep some high and some low part in every cycle of the square.
    layer.duty = reader.Number(j, pointer, "duty", layer.duty, 0.01f, 0.99f);
    layer.start = reader.Number(j, pointer, "start", layer.start, 0.0f, JsonReader::kMaxSeconds);
    // The default of -1 lies outside the range a recipe may give, so a negative duration means
    // that the key was absent or its value refused.
    layer.duration = reader.Number(j, pointer, "duration", layer.duration, 0.0f, JsonReader::kMaxSeconds);
    layer.gain = reader.Number(j, pointer, "gain", layer.gain, 0.0f, 10.0f);
    // The upper bound, 1073741824, fits an int and the lower is 0, so the cast to unsigned does
    // not change the value.
    layer.seed = static_cast<std::uint32_t>(reader.Int(j, pointer, "seed", 0, 0, 1 << 30));
    ReadEnvelope(reader, j, pointer, layer.envelope);
    ReadModulation(reader, j, pointer, layer);
    ReadFilters(reader, j, pointer, layer);
    ReadFormants(reader, j, pointer, layer);
    ReadScatter(reader, j, pointer, layer.scatter);
    return layer;
}

}  // namespace engine::synth
