// SPDX-License-Identifier: MIT
#include "engine/render/Material.h"

#include "engine/render/detail/AssetReader.h"

namespace engine {

// Stores a surface's named colours and numbers and loads them from JSON. SetColor and GetColor
// both route "_Color" and "_EmissionColor" to their own fields and other names to a map, so the
// two must agree on those names. LoadMaterial fills the fields from the top-level keys, then
// passes the named groups through the same setters. Errors gather in the reader, and a single one
// rejects the whole material.
void Material::SetColor(std::string_view name, Color value) {
    if (name == "_Color") {
        color = value;
    } else if (name == "_EmissionColor") {
        emissionColor = value;
    } else {
        colors.insert_or_assign(std::string(name), value);
    }
}

Color Material::GetColor(std::string_view name) const {
    if (name == "_Color") return color;
    if (name == "_EmissionColor") return emissionColor;
    // The map's std::less<> lets find() take a string_view without building a string.
    const auto it = colors.find(name);
    return it == colors.end() ? Color{0.0f, 0.0f, 0.0f, 1.0f} : it->second;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

std::shared_ptr<const Material> Material::Default() {
    // One instance is shared by all callers, and const keeps them from changing it for each other.
    static const auto material = std::make_shared<const Material>();
    return material;
}

std::shared_ptr<Material> LoadMaterial(const AssetSource& source, std::string& error) {
    render_detail::AssetReader reader(source);
    nlohmann::json json;
    if (!reader.Parse(json)) {
        error = reader.Errors();
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    reader.CheckKeys(json, {"color", "emissionColor", "transparent", "unlit", "doubleSided", "floats", "colors"});
    reader.Read(json, "color", material->color);
    reader.Read(json, "emissionColor", material->emissionColor);
    reader.Read(json, "transparent", material->transparent);
    reader.Read(json, "unlit", material->unlit);
    reader.Read(json, "doubleSided", material->doubleSided);
    // The groups come after the top-level keys, so a "_Color" entry in "colors" replaces what
    // "color" set.
    for (const char* group : {"floats", "colors"}) {
        const auto it = json.find(group);
        if (it == json.end()) continue;
        if (!it->is_object()) {
            reader.Enter(group);
            reader.Error("expected an object of named values, found " + QuoteJson(*it));
            reader.Leave();
            // Goes on to the next group, so its mistakes are reported in the same run.
            continue;
        }
        reader.Enter(group);
        for (const auto& [key, value] : it->items()) {
            if (std::string_view(group) == "floats") {
                float number = 0.0f;
                if (reader.Read(*it, key, number)) material->SetFloat(key, number);
            } else {
                Color colour{0.0f};
                if (reader.Read(*it, key, colour)) material->SetColor(key, colour);
            }
        }
        reader.Leave();
    }
    // Checked only here, so the error text covers the whole file and not just its first problem.
    if (reader.HasErrors()) {
        error = reader.Errors();
        return nullptr;
    }
    return material;
}

}  // namespace engine
