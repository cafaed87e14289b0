// SPDX-License-Identifier: MIT
#include "engine/render/ParticlePreset.h"

#include <algorithm>

#include "engine/render/detail/AssetReader.h"

namespace engine {
namespace {
// Loads a particle preset from JSON and evaluates its over-life curves. LoadParticlePreset reads
// the keys into a fresh preset while ReadEnum and CheckRange report to the same reader, so
// problems collect there and the preset is handed out only if none were recorded. ColorAt and
// SizeAt both go through Sample, which blends linearly between evenly spaced keys: with three
// keys, t = 0.75 gives x = 1.5, halfway between the second and the third.
template <class V>
V Sample(const std::vector<V>& keys, float t, V fallback) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys.front();
    const float x = Clamp01(t) * static_cast<float>(keys.size() - 1);
    // At t = 1, x equals the last index, so the cap keeps i + 1 inside the list: with three keys i
    // is 1 and the blend weight 1. The single-key return above keeps size() - 2 from wrapping.
    const std::size_t i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    return glm::mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

// The position of the matching name becomes the enum value, so each list of names must follow the
// order of its enum's declaration: "Spark" is third in the sprite list and gives 2.
template <class E>
void ReadEnum(render_detail::AssetReader& reader, const nlohmann::json& json, const char* key, E& value,
              std::initializer_list<const char*> names) {
    std::string name;
    // A missing key is no error and leaves the value at its default.
    if (!json.contains(key) || !reader.Read(json, key, name)) return;
    int index = 0;
    std::string list;
    for (const char* n : names) {
        if (name == n) {
            value = static_cast<E>(index);
            return;
        }
        list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
        ++index;
    }
    reader.Enter(key);
    reader.Error("expected one of " + list + ", found " + QuoteJson(name));
    reader.Leave();
}

// Equal ends pass, so [1, 1] fixes a value.
void CheckRange(render_detail::AssetReader& reader, const char* key, Vec2 range) {
    if (range.x <= range.y) return;
    reader.Enter(key);
    reader.Error("expected [min, max] with min <= max, found [" + std::to_string(range.x) + ", " +
                 std::to_string(range.y) + "]");
    reader.Leave();
}
}  // namespace

// An empty key list gives Color{1.0f} here and a multiplier of 1 in SizeAt.
Color ParticlePreset::ColorAt(float t) const {
    return Sample(colorOverLife, t, Color{1.0f});
}
float ParticlePreset::SizeAt(float t) const {
    return Sample(sizeOverLife, t, 1.0f);
}

std::shared_ptr<ParticlePreset> LoadParticlePreset(const AssetSource& source, std::string& error) {
    render_detail::AssetReader reader(source);
    nlohmann::json json;
    if (!reader.Parse(json)) {
        error = reader.Errors();
        return nullptr;
    }
    reader.CheckKeys(
        json, {"duration",   "looping",    "rateOverTime", "bursts",        "maxParticles", "startLifetime",
               "startSpeed", "startSize",  "startSpin",    "gravity",       "drag",         "shape",
               "radius",     "angle",      "boxSize",      "colorOverLife", "sizeOverLife", "sprite",
               "blend",      "worldSpace", "stretch"});
    auto preset = std::make_shared<ParticlePreset>();
    ParticlePreset& p = *preset;
    reader.ReadRange(json, "duration", p.duration, 0.01f, 600.0f);
    reader.Read(json, "looping", p.looping);
    reader.ReadRange(json, "rateOverTime", p.rateOverTime, 0.0f, 10000.0f);
    reader.ReadCount(json, "maxParticles", p.maxParticles, 1, 10000);
    for (const char* key : {"startLifetime", "startSpeed", "startSize", "startSpin"}) {
        // Comparing through string_view compares the text, not the pointers. The last branch takes
        // whatever is left, so a fifth key in the loop needs a branch of its own.
        Vec2& range = key == std::string_view("startLifetime") ? p.startLifetime
                      : key == std::string_view("startSpeed")  ? p.startSpeed
                      : key == std::string_view("startSize")   ? p.startSize
                                                               : p.startSpin;
        if (reader.Read(json, key, range)) CheckRange(reader, key, range);
    }
    reader.Read(json, "gravity", p.gravity);
    reader.ReadRange(json, "drag", p.drag, 0.0f, 100.0f);
    ReadEnum(reader, json, "shape", p.shape, {"Point", "Sphere", "Cone", "Box"});
    ReadEnum(reader, json, "sprite", p.sprite, {"Disc", "Square", "Spark", "Mark", "Ring"});
    ReadEnum(reader, json, "blend", p.blend, {"Alpha", "Additive"});
    reader.ReadRange(json, "radius", p.radius, 0.0f, 100.0f);
    reader.ReadRange(json, "angle", p.angle, 0.0f, 180.0f);
    reader.Read(json, "boxSize", p.boxSize);
    reader.Read(json, "colorOverLife", p.colorOverLife);
    reader.Read(json, "sizeOverLife", p.sizeOverLife);
    reader.Read(json, "worldSpace", p.worldSpace);
    reader.ReadRange(json, "stretch", p.stretch, 0.0f, 10.0f);
    if (const auto it = json.find("bursts"); it != json.end()) {
        reader.Enter("bursts");
        if (!it->is_array())
            reader.Error("expected a list of {\"time\", \"count\"}, found " + QuoteJson(*it));
        for (std::size_t i = 0; it->is_array() && i < it->size(); ++i) {
            reader.Enter(std::to_string(i));
            ParticleBurst burst;
            reader.CheckKeys((*it)[i], {"time", "count"});
            if ((*it)[i].is_object()) {
                // The upper limit is the duration read above, so duration has to be read before
                // the bursts: with a duration of 2, times from 0 to 2 fit.
                reader.ReadRange((*it)[i], "time", burst.time, 0.0f, p.duration);
                reader.ReadCount((*it)[i], "count", burst.count, 0, 10000);
                p.bursts.push_back(burst);
            } else {
                reader.Error("expected {\"time\", \"count\"}, found " + QuoteJson((*it)[i]));
            }
            reader.Leave();
        }
        reader.Leave();
    }
    if (reader.HasErrors()) {
        error = reader.Errors();
        return nullptr;
    }
    return preset;
}

}  // namespace engine
