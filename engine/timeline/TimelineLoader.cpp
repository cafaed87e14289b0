// SPDX-License-Identifier: MIT
#include <algorithm>
#include <utility>

#include "engine/anim/detail/ContentReader.h"
#include "engine/timeline/Timeline.h"

namespace engine {
namespace {
using anim_detail::ContentReader;
using nlohmann::json;
using Kind = TimelineTrack::Kind;

// Reads a timeline's JSON text into a Timeline and checks it on the way. Load parses the text and
// passes each track to ReadTrack, which matches the kind and ease names against the tables and
// passes each key to ReadKey for the fields its kind allows. They share one ContentReader and
// carry on after many errors, so a single load can list several problems. Load hands out the
// timeline only if the reader ends without errors. lastTime collects the latest accepted key time
// over the tracks and becomes the default duration.
constexpr std::pair<const char*, Kind> kKinds[] = {
    {"activation", Kind::Activation},
    {"transform", Kind::Transform},
    {"animation", Kind::Animation},
    {"camera", Kind::Camera},
    {"audio", Kind::Audio},
    {"text", Kind::Text},
    {"fade", Kind::Fade},
    {"signal", Kind::Signal},
};
// A name without a row here is an error in ReadTrack, so a new Ease value cannot be used in a file
// until it is added.
constexpr std::pair<const char*, Ease> kEases[] = {
    {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InOutSine", Ease::InOutSine}, {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"OutBack", Ease::OutBack},
};

// Builds the quoted list from kKinds, so the error text follows the table when a kind is added.
std::string KindList() {
    std::string list;
    for (const auto& [name, kind] : kKinds) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return list;
}

// Reads the fields of one key that its track's kind allows; false when the key is unusable.
bool ReadKey(ContentReader& reader, const json& entry, const std::string& at, Kind kind, TimelineKey& key) {
    switch (kind) {
        case Kind::Activation:
            reader.KnownKeys(entry, at, {"time", "active"});
            // The field must be written out, although TimelineKey starts with active set to true.
            if (!entry.contains("active")) {
                reader.Error(at, "expected \"active\": true or false, found none");
                return false;
            }
            return reader.Boolean(entry, at, "active", key.active);
        case Kind::Transform: {
            reader.KnownKeys(entry, at, {"time", "position", "rotation"});
            if (const auto p = entry.find("position"); p != entry.end()) {
                // The flag takes the reader's result, so a position that could not be read does
                // not count as one to move to.
                key.hasPosition = reader.Vector(*p, ContentReader::Join(at, "position"), key.position);
            }
            if (const auto r = entry.find("rotation"); r != entry.end()) {
                key.hasRotation = reader.Rotation(*r, ContentReader::Join(at, "rotation"), key.rotation);
            }
            // Asks the entry and not the flags, so a field that is present but malformed is not
            // also reported as missing.
            if (!entry.contains("position") && !entry.contains("rotation")) {
                reader.Error(at, "expected a \"position\" or a \"rotation\", found neither");
                return false;
            }
            return key.hasPosition || key.hasRotation;
        }
        case Kind::Animation: {
            reader.KnownKeys(entry, at, {"time", "trigger", "bool", "float", "value"});
            // Exactly one parameter may be named: "trigger" with "bool" counts 2 and "value" alone
            // counts 0, and both are refused.
            const int named =
                int(entry.contains("trigger")) + int(entry.contains("bool")) + int(entry.contains("float"));
            if (named != 1) {
                reader.Error(at, "expected one of \"trigger\", \"bool\" or \"float\" with a parameter name");
                return false;
            }
            if (entry.contains("trigger")) return reader.Text(entry, at, "trigger", key.trigger, true);
            if (entry.contains("bool")) {
                bool on = false;
                if (!entry.contains("value")) {
                    reader.Error(at, "expected \"value\": true or false for the bool, found none");
                    return false;
                }
                const bool ok = reader.Text(entry, at, "bool", key.boolName, true) &&
                                reader.Boolean(entry, at, "value", on);
                // The bool shares the float field: true is stored as 1 and false as 0, and the
                // player takes a non-zero value as true.
                key.value = on ? 1.0f : 0.0f;
                return ok;
            }
            return reader.Text(entry, at, "float", key.floatName, true) &&
                   reader.Number(entry, at, "value", key.value, true);
        }
        case Kind::Camera:
            reader.KnownKeys(entry, at, {"time", "camera", "blend"});
            if (!reader.Text(entry, at, "camera", key.node, true)) return false;
            if (reader.Number(entry, at, "blend", key.blend) && key.blend < 0.0f) {
                reader.Error(ContentReader::Join(at, "blend"),
                             "expected a blend of 0 s or more, found " + json(key.blend).dump());
                return false;
            }
            return true;
        case Kind::Audio: {
            reader.KnownKeys(entry, at, {"time", "clip", "volume"});
            std::string clip;
            // Without a clip, or with an empty name, key.clip stays unset and the player leaves
            // the source's clip alone. A name is looked up now, so an unknown sound fails the load
            // instead of surfacing during play.
            if (reader.Text(entry, at, "clip", clip) && !clip.empty()) {
                std::string error;
                key.clip = Assets::Get<SoundClip>(clip, error);
                if (!key.clip) {
                    reader.Error(ContentReader::Join(at, "clip"),
                                 "expected the name of a sound recipe, found " + FoundText(clip) + ": " +
                                     QuoteErrors(error));
                    return false;
                }
            }
            // Both ends are allowed: 0 and 1 pass, 1.1 is refused.
            if (reader.Number(entry, at, "volume", key.volume) && (key.volume < 0.0f || key.volume > 1.0f)) {
                reader.Expected(ContentReader::Join(at, "volume"), "a volume from 0 to 1", entry["volume"]);
                return false;
            }
            return true;
        }
        case Kind::Text:
            reader.KnownKeys(entry, at, {"time", "text"});
            if (!entry.contains("text")) {
                reader.Error(at, "expected \"text\", found none");
                return false;
            }
            return reader.Text(entry, at, "text", key.text);
        case Kind::Fade:
            reader.KnownKeys(entry, at, {"time", "alpha"});
            if (!reader.Number(entry, at, "alpha", key.value, true)) return false;
            if (key.value < 0.0f || key.value > 1.0f) {
                reader.Expected(ContentReader::Join(at, "alpha"), "an alpha from 0 to 1", entry["alpha"]);
                return false;
            }
            return true;
        case Kind::Signal:
            reader.KnownKeys(entry, at, {"time", "node", "call"});
            {
                // Both are read, so a key missing both names both.
                const bool node = reader.Text(entry, at, "node", key.node, true);
                const bool call = reader.Text(entry, at, "call", key.call, true);
                return node && call;
            }
    }
    // Each case above returns, so this is reached only by a value that is none of the kinds.
    return false;
}

// Reads one track, appends it to the timeline and raises lastTime to its latest accepted key.
// Without a usable kind, node or key array the track is dropped; a bad ease or a bad key is only
// reported, so that the rest of the track is still checked.
void ReadTrack(ContentReader& reader, const json& entry, const std::string& at, Timeline& timeline,
               float& lastTime) {
    if (!entry.is_object()) {
        reader.Expected(at, "a track {\"kind\": ..., \"node\": path, \"keys\": [...]}", entry);
        return;
    }
    reader.KnownKeys(entry, at, {"kind", "node", "ease", "keys"});
    TimelineTrack track;
    track.place = at;
    std::string kind;
    if (!reader.Text(entry, at, "kind", kind, true)) return;
    const auto found =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return kind == k.first; });
    if (found == std::end(kKinds)) {
        reader.Expected(ContentReader::Join(at, "kind"), "one of " + KindList(), entry["kind"]);
        return;
    }
    track.kind = found->second;
    if (track.kind == Kind::Signal) {
        if (entry.contains("node"))
            reader.Error(ContentReader::Join(at, "node"),
                         "expected no \"node\" on a signal track (each key names its own)");
    } else if (!reader.Text(entry, at, "node", track.node, true)) {
        return;
    }
    // Starting from "Linear" lets a track without an ease go through the same lookup and find a
    // row.
    std::string ease = "Linear";
    if (reader.Text(entry, at, "ease", ease)) {
        const auto e = std::find_if(std::begin(kEases), std::end(kEases),
                                    [&](const auto& k) { return ease == k.first; });
        if (e == std::end(kEases))
            reader.Expected(ContentReader::Join(at, "ease"), "an easing such as \"Linear\" or \"InOutSine\"",
                            entry["ease"]);
        else
            track.ease = e->second;
    }
    const json* keys = reader.Array(entry, at, "keys", true);
    if (!keys) return;
    if (keys->empty()) reader.Error(ContentReader::Join(at, "keys"), "expected at least one key, found none");
    // Below 0, so that a first key at time 0 counts as later than what came before. Starting at 0
    // would refuse it on transform and fade tracks.
    float previous = -1.0f;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const std::string here = ContentReader::Join(ContentReader::Join(at, "keys"), i);
        const json& k = (*keys)[i];
        if (!k.is_object()) {
            reader.Expected(here, "a key {\"time\": seconds, ...}", k);
            continue;
        }
        TimelineKey key;
        if (!reader.Number(k, here, "time", key.time, true)) continue;
        // Keys of a track at one time would race; a later key must come later.
        if (key.time < 0.0f || key.time < previous || (key.time == previous && !track.IsDiscrete())) {
            reader.Error(ContentReader::Join(here, "time"),
                         "expected a time not before the previous key's and not below 0, found " +
                             json(key.time).dump());
            continue;
        }
        if (!ReadKey(reader, k, here, track.kind, key)) continue;
        // Only accepted keys move this on. If a key at 9 is refused for its fields after one at 1,
        // a following key at 2 is still compared with 1 and passes.
        previous = key.time;
        lastTime = std::max(lastTime, key.time);
        track.keys.push_back(std::move(key));
    }
    timeline.tracks.push_back(std::move(track));
}
}  // namespace

// Searches the table the loader reads from, so names agree in both directions; a kind without a
// row gives "?".
const char* TrackKindName(TimelineTrack::Kind kind) {
    for (const auto& [name, k] : kKinds) {
        if (k == kind) return name;
    }
    return "?";
}

std::shared_ptr<Timeline> Timeline::Load(const AssetSource& source, std::string& error) {
    ContentReader reader(source.file.string());
    json root;
    // Text that does not parse leaves no root to check, so this is the one early way out.
    if (!reader.Parse(source.text, root)) {
        error = reader.Errors();
        return nullptr;
    }
    auto timeline = std::make_shared<Timeline>();
    timeline->name = source.name;
    timeline->file = source.file.string();
    reader.KnownKeys(root, "", {"duration", "tracks"});
    float lastTime = 0.0f;
    if (const json* tracks = reader.Array(root, "", "tracks", true)) {
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            ReadTrack(reader, (*tracks)[i], ContentReader::Join("/tracks", i), *timeline, lastTime);
        }
    }
    // The default goes in first and a duration in the file replaces it. With the last key at 8 s,
    // a duration of 10 holds the final values for 2 s more, while 6 is refused: play is capped at
    // the duration and would not reach the later keys.
    timeline->duration = lastTime;
    if (reader.Number(root, "", "duration", timeline->duration) && timeline->duration < lastTime) {
        reader.Error("/duration", "expected a duration that covers every key (" + json(lastTime).dump() +
                                      " s), found " + json(timeline->duration).dump());
    }
    // ReadTrack returns nothing, so this is where dropped tracks and keys come to light; a
    // timeline with gaps must not be handed out.
    if (!reader.Ok()) {
        error = reader.Errors();
        return nullptr;
    }
    return timeline;
}

void Timeline::RegisterAssetKind() {
    Assets::RegisterKind<Timeline>("timeline", &Timeline::Load, ".json", "timelines");
}

}  // namespace engine
