// SPDX-License-Identifier: MIT
#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/detail/ContentReader.h"

namespace engine {
namespace {
using anim_detail::ContentReader;
using nlohmann::json;

// Reads a key list ([{"time": t, "value": v}, ...]) whose times must rise.
template <class Key, class ReadValue>
void ReadKeys(ContentReader& reader, const json& list, const std::string& at, std::vector<Key>& keys,
              float& lastTime, ReadValue readValue) {
    // Starts below 0 so that a first key at time 0 passes the rising test. The separate test
    // against 0 still catches a first time such as -0.5, which is above -1.
    float previous = -1.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = ContentReader::Join(at, i);
        const json& entry = list[i];
        // A bad key is reported and skipped instead of ending the read, so that one load can list
        // the problems of later keys too.
        if (!entry.is_object()) {
            reader.Expected(here, "a key {\"time\": seconds, \"value\": ...}", entry);
            continue;
        }
        reader.KnownKeys(entry, here, {"time", "value"});
        Key key;
        if (!reader.Number(entry, here, "time", key.time, true)) continue;
        // Equal times are refused as well as falling ones, so two kept keys of a list never share
        // a time: of 0, 0.5, 0.5 the third is reported.
        if (key.time < 0.0f || key.time <= previous) {
            reader.Error(
                ContentReader::Join(here, "time"),
                "expected a time after the previous key's and not below 0, found " + json(key.time).dump());
            continue;
        }
        const auto value = entry.find("value");
        if (value == entry.end()) {
            reader.Error(here, "expected a value under \"value\", found none");
            continue;
        }
        if (!readValue(*value, ContentReader::Join(here, "value"), key.value)) continue;
        // Reached only by a key that passed the tests above: after times 0, 2, 1 the 1 is refused
        // and the next key is still compared with 2. `lastTime` is carried across the clip's key
        // lists, hence the maximum: a list ending at 0.8 read after one ending at 1.2 leaves it at
        // 1.2.
        previous = key.time;
        lastTime = std::max(lastTime, key.time);
        keys.push_back(key);
    }
}

// Appends the keys under "position" of `object`; without a list to read, `keys` stays as it was,
// which for a new track means empty. `at` is the JSON pointer of `object`, used to place the
// errors.
void ReadVec3Keys(ContentReader& reader, const json& object, const std::string& at,
                  std::vector<Vec3Key>& keys, float& lastTime) {
    const json* list = reader.Array(object, at, "position");
    if (!list) return;
    ReadKeys(reader, *list, ContentReader::Join(at, "position"), keys, lastTime,
             [&](const json& v, const std::string& here, Vec3& out) { return reader.Vector(v, here, out); });
}

void ReadQuatKeys(ContentReader& reader, const json& object, const std::string& at,
                  std::vector<QuatKey>& keys, float& lastTime) {
    const json* list = reader.Array(object, at, "rotation");
    if (!list) return;
    ReadKeys(
        reader, *list, ContentReader::Join(at, "rotation"), keys, lastTime,
        [&](const json& v, const std::string& here, Quat& out) { return reader.Rotation(v, here, out); });
    // Neighbouring keys in one hemisphere, so that interpolation turns the short way.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Negating all four components of a quaternion leaves its rotation unchanged. The pass
        // must run forward: key i is compared with key i - 1 after that one may have been flipped
        // itself, so the whole list ends up consistent.
        if (glm::dot(keys[i - 1].value, keys[i].value) < 0.0f) keys[i].value = -keys[i].value;
    }
}

// "blendShapes": [{"renderer": path, "index": n, "weight": [keys of 0..100]}, ...]
void ReadBlendShapeTracks(ContentReader& reader, const json& list, std::vector<BlendShapeTrack>& tracks,
                          float& lastTime) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = ContentReader::Join("/blendShapes", i);
        const json& entry = list[i];
        if (!entry.is_object()) {
            reader.Expected(at, "{\"renderer\": path, \"index\": number, \"weight\": [...]}", entry);
            continue;
        }
        reader.KnownKeys(entry, at, {"renderer", "index", "weight"});
        BlendShapeTrack track;
        const bool named = reader.Text(entry, at, "renderer", track.renderer, true);
        // A missing or negative index is reported without dropping the entry, so its weights are
        // still checked. The track pushed below then goes no further, as Load gives null once a
        // problem is recorded.
        if (!entry.contains("index")) {
            reader.Error(at, "expected a blend-shape index under \"index\", found none");
        } else if (reader.Integer(entry, at, "index", track.index) && track.index < 0) {
            reader.Error(ContentReader::Join(at, "index"),
                         "expected a blend-shape index of 0 or more, found " + json(track.index).dump());
        }
        // Read before the test of `named`, so that an entry lacking both its renderer and its
        // weights has both reported at once.
        const json* keys = reader.Array(entry, at, "weight", true);
        if (!named || !keys) continue;
        ReadKeys(reader, *keys, ContentReader::Join(at, "weight"), track.weights, lastTime,
                 [&](const json& v, const std::string& here, float& out) {
                     // The type test must come first: get<float>() throws on a JSON value such as
                     // a string. Both ends of the range, 0 and 100, are accepted.
                     if (!v.is_number() || v.get<float>() < 0.0f || v.get<float>() > 100.0f) {
                         reader.Expected(here, "a weight from 0 to 100", v);
                         return false;
                     }
                     out = v.get<float>();
                     return true;
                 });
        tracks.push_back(std::move(track));
    }
}

// The part of an asset name after its last slash: "anim/granny_walk" gives "granny_walk", and a
// name without a slash comes back whole.
std::string FileStem(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
}  // namespace

// Only text that cannot be parsed ends the load early. After that each section is read in turn,
// its problems gather in `reader`, and the result is decided once at the end. The order matters:
// key lists first, then the length that depends on them, then the events that must fit in that
// length.
std::shared_ptr<AnimationClip> AnimationClip::Load(const AssetSource& source, std::string& error) {
    ContentReader reader(source.file.string());
    json root;
    if (!reader.Parse(source.text, root)) {
        error = reader.Errors();
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    reader.KnownKeys(root, "",
                     {"name", "length", "interpolation", "bones", "rootMotion", "blendShapes", "events"});
    // The default goes in first, and a "name" in the file replaces it.
    clip->name = FileStem(source.name);
    reader.Text(root, "", "name", clip->name);

    std::string interpolation = "linear";
    if (reader.Text(root, "", "interpolation", interpolation)) {
        if (interpolation == "step")
            clip->interpolation = Interpolation::Step;
        else if (interpolation != "linear")
            reader.Expected("/interpolation", "\"linear\" or \"step\"", interpolation);
    }

    // Time of the latest key among bones, root motion and blend shapes. It has to be complete
    // before the length is settled below.
    float lastTime = 0.0f;
    if (const auto bones = root.find("bones"); bones != root.end()) {
        if (!bones->is_object())
            reader.Expected("/bones", "an object of bone names", *bones);
        else {
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                const std::string at = ContentReader::Join("/bones", it.key());
                if (!it->is_object()) {
                    reader.Expected(at, "{\"position\": [...], \"rotation\": [...]}", *it);
                    continue;
                }
                reader.KnownKeys(*it, at, {"position", "rotation"});
                BoneTrack track;
                track.bone = it.key();
                ReadVec3Keys(reader, *it, at, track.positions, lastTime);
                ReadQuatKeys(reader, *it, at, track.rotations, lastTime);
                clip->tracks.push_back(std::move(track));
            }
        }
    }
    if (const auto motion = root.find("rootMotion"); motion != root.end()) {
        if (!motion->is_object())
            reader.Expected("/rootMotion", "{\"position\": [...], \"rotation\": [...]}", *motion);
        else {
            reader.KnownKeys(*motion, "/rootMotion", {"position", "rotation"});
            ReadVec3Keys(reader, *motion, "/rootMotion", clip->rootPositions, lastTime);
            ReadQuatKeys(reader, *motion, "/rootMotion", clip->rootRotations, lastTime);
        }
    }

    if (const json* shapes = reader.Array(root, "", "blendShapes")) {
        ReadBlendShapeTracks(reader, *shapes, clip->blendShapeTracks, lastTime);
    }

    // Without a "length" the last key decides: keys up to 1.2 make a clip of 1.2 seconds. A clip
    // with no keys, or with keys at time 0 only, gets 0 here and fails the next test unless the
    // file gives a length.
    clip->length = lastTime;
    reader.Number(root, "", "length", clip->length);
    if (clip->length <= 0.0f) {
        reader.Error(root.contains("length") ? "/length" : "",
                     "expected a length above 0 seconds (give \"length\" or keys after time 0)");
    } else if (clip->length < lastTime) {
        // A length beyond the last key is allowed, and sampling holds that key for the rest. A
        // shorter one, such as 1.0 with a key at 1.2, is an error, not a cut.
        reader.Error("/length", "expected a length that covers every key (" + json(lastTime).dump() +
                                    " s), found " + json(clip->length).dump());
    }

    if (const json* events = reader.Array(root, "", "events")) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string at = ContentReader::Join("/events", i);
            const json& entry = (*events)[i];
            if (!entry.is_object()) {
                reader.Expected(at, "an event {\"time\": seconds, \"call\": \"Operation\"}", entry);
                continue;
            }
            reader.KnownKeys(entry, at, {"time", "call"});
            ClipEvent event;
            const bool timed = reader.Number(entry, at, "time", event.time, true);
            const bool named = reader.Text(entry, at, "call", event.operation, true);
            if (!timed || !named) continue;
            // Events never lengthen a clip: with a last key at 1.2 and no "length", an event at
            // 1.5 is refused. One exactly at 0 or at the clip's end is kept.
            if (event.time < 0.0f || event.time > clip->length) {
                reader.Error(ContentReader::Join(at, "time"), "expected a time within the clip (0 to " +
                                                                  json(clip->length).dump() + " s), found " +
                                                                  json(event.time).dump());
                continue;
            }
            clip->events.push_back(std::move(event));
        }
        // Unlike keys, events may stand in any order in the file. The stable sort keeps those with
        // equal times in file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    // A single recorded problem discards the whole clip, so a caller never gets one with keys or
    // events left out.
    if (!reader.Ok()) {
        error = reader.Errors();
        return nullptr;
    }
    return clip;
}

}  // namespace engine
