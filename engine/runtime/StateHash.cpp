// SPDX-License-Identifier: MIT
#include "engine/runtime/StateHash.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine::state_hash {
namespace {
// FNV-1a over bytes, 64 bits: simple, the same everywhere, and enough to tell two states apart.
struct Hasher {
    // The starting value FNV-1a defines for 64 bits; the multiplier in Bytes is its prime. The
    // product wraps at 64 bits, as unsigned arithmetic does by definition.
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 0x100000001b3ull;
        }
    }
    // Hashes the value's bytes as they lie in memory, so T must be a plain type without padding:
    // padding bytes may differ between two equal values.
    template <class T>
    void Plain(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Float(float f) {
        // Both zeros read alike: -0 and +0 are one position.
        if (f == 0.0f)
            Plain(0u);
        else
            Plain(f);  // its bits
    }
    void Text(const std::string& text) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // would otherwise hash like "a" then "bc".
        Plain(text.size());
        Bytes(text.data(), text.size());
    }
    void Json(const nlohmann::json& j) {
        // The type is hashed ahead of the value, so 1, 1.0, true and "1" stay apart. A signed and
        // an unsigned 1 differ as well: a field has to be saved with the same number type in both
        // runs to compare equal.
        const auto type = static_cast<std::uint8_t>(j.type());
        Plain(type);
        switch (j.type()) {
            case nlohmann::json::value_t::boolean:
                Plain(j.get<bool>());
                break;
            case nlohmann::json::value_t::number_integer:
                Plain(j.get<std::int64_t>());
                break;
            case nlohmann::json::value_t::number_unsigned:
                Plain(j.get<std::uint64_t>());
                break;
            case nlohmann::json::value_t::number_float: {
                const double d = j.get<double>();
                // As in Float, -0.0 and 0.0 are hashed as the same eight zero bytes.
                if (d == 0.0)
                    Plain(std::uint64_t{0});
                else
                    Plain(d);
                break;
            }
            case nlohmann::json::value_t::string:
                Text(j.get_ref<const std::string&>());
                break;
            case nlohmann::json::value_t::array:
                Plain(j.size());
                for (const auto& e : j) Json(e);
                break;
            case nlohmann::json::value_t::object:
                Plain(j.size());
                // The library keeps an object's keys sorted, so the order in which a component
                // filled in its fields does not matter.
                for (const auto& [key, value] : j.items()) {
                    Text(key);
                    Json(value);
                }
                break;
            // A null has nothing beyond its type, which is already hashed.
            default:
                break;
        }
    }
};

// Spreads every input bit over the whole word. Each step can be undone, so two different inputs
// never give the same result; 0 stays 0.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t TransformHash(const Node& node) {
    Hasher h;
    h.Plain(node.IsActiveSelf());
    // Hashed beside the node's own flag because it can change alone, when a parent is switched
    // off.
    h.Plain(node.IsActiveInHierarchy());
    const Transform& t = node.GetTransform();
    const Vec3 p = t.LocalPosition();
    const Quat r = t.LocalRotation();
    const Vec3 s = t.LocalScale();
    // The rotation goes in as its four numbers: a quaternion and its negative turn things alike
    // yet hash differently.
    for (const float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) h.Float(f);
    return h.value;
}

std::uint64_t EngineHash() {
    Hasher h;
    h.Plain(Time::FrameCount());
    h.Plain(Time::Now());
    h.Float(Time::DeltaTime());
    h.Float(Time::TimeScale());
    // Two runs that agree in the scene but have drawn a different count of random numbers already
    // differ here, before it shows in any node.
    for (const std::uint32_t word : Random::State()) h.Plain(word);
    return h.value;
}

// Walks the state in listing order; `visit(node, pathSuffix, field, hash)` for every piece. Naming the pieces
// costs strings, so a walk that only hashes passes `named` false and gets empty names.
template <class Visit>
void Walk(const Scene& scene, bool named, Visit&& visit) {
    const ExactFieldNumbers exact;
    std::unordered_map<std::string, int> seenPaths;
    std::string path;
    std::string field;
    for (const Node* node : scene.AllNodes()) {
        // Nodes and components on their way out may still be listed; they no longer count as
        // state.
        if (node->IsDestroying()) continue;
        if (named) {
            path = node->Path();
            // Counts how often the path has come up: the first node keeps the plain path, the next
            // with the same path gets "#2". It depends on the listing order, which has to be the
            // same in two runs for their names to match.
            const int twin = ++seenPaths[path];
            if (twin > 1) path += "#" + std::to_string(twin);
        }
        visit(path, "transform", TransformHash(*node));
        std::unordered_map<std::string_view, int> seenTypes;
        for (const auto& c : node->Components()) {
            if (c->IsDestroying()) continue;
            std::string type = c->TypeName();
            const int twin = ++seenTypes[c->TypeName()];
            if (twin > 1) type += "#" + std::to_string(twin);
            {
                Hasher h;
                h.Plain(c->IsEnabled());
                // `field` is never assigned, so a walk without names passes an empty text here.
                visit(path, named ? type + ".enabled" : field, h.value);
            }
            for (const Field& f : ComponentRegistry::FieldsOf(*c).Fields()) {
                // A field without a save function has no value to read and is left out, so a
                // difference in it goes unseen.
                if (!f.save) continue;
                Hasher h;
                h.Json(f.save(*c));
                visit(path, named ? type + "." + f.name : field, h.value);
            }
        }
    }
    visit(named ? "(engine)" : "", "clock and random", EngineHash());
}
}  // namespace

std::uint64_t Of(const Scene& scene) {
    std::uint64_t whole = 0x9e3779b97f4a7c15ull;
    Walk(scene, false, [&](const std::string&, const std::string&, std::uint64_t hash) {
        // Each step takes in the result of the one before, so the order counts: the same pieces in
        // another order give another number. The constant keeps the chain from resting at zero,
        // since Mix(0) is 0.
        whole = Mix(whole ^ hash) + 0x9e3779b97f4a7c15ull;
    });
    return whole;
}

std::vector<Item> Items(const Scene& scene) {
    std::vector<Item> items;
    // The same walk as in Of, so when two whole hashes differ, comparing these lists entry by
    // entry shows which pieces do.
    Walk(scene, true, [&](const std::string& node, const std::string& field, std::uint64_t hash) {
        items.push_back(Item{node, field, hash});
    });
    return items;
}

std::string Hex(std::uint64_t hash) {
    // Sixteen digits and the closing zero. The format pads on the left, so 255 becomes
    // "00000000000000ff" and the texts are all of one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace engine::state_hash
