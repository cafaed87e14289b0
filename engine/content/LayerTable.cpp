// SPDX-License-Identifier: MIT
#include "engine/content/LayerTable.h"

#include <map>

#include "engine/content/ContentJson.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Layers.h"

namespace engine {

// Reads the layer table, checks each entry and hands the accepted names to Layers. Text that does
// not parse or has the wrong shape returns early and leaves the names in use untouched. After that
// the old names are reset, the good entries are gathered by number, and they are applied together
// at the end, so one bad entry does not cost the others their names.
bool LayerTable::Load(ContentFiles& files, std::vector<std::string>& errors) {
    const std::optional<std::string> text = files.Read(kFile);
    if (!text) return true;
    const std::size_t before = errors.size();
    auto error = [&](const std::string& pointer, const std::string& message) {
        errors.push_back(files.ErrorAt(kFile, pointer, message));
    };
    std::string parseError;
    const std::optional<nlohmann::json> json = ParseContentJson(*text, parseError);
    if (!json) {
        error("", parseError);
        return false;
    }
    // The order matters: indexing a const JSON object needs the key to exist, so contains comes
    // first.
    if (!json->is_object() || !json->contains("layers") || !(*json)["layers"].is_object()) {
        error("", "expected {\"layers\": {\"Name\": number}}, found " + FoundText(*json));
        return false;
    }
    for (const auto& [key, value] : json->items()) {
        if (key != "layers")
            error(std::string("/").append(PointerToken(key)),
                  "expected only \"layers\", found " + FoundText(key));
    }
    // A table read again (another content folder, a reload) replaces the names of the one before.
    Layers::ResetNames();
    std::map<int, std::string> named;
    for (const auto& [name, index] : (*json)["layers"].items()) {
        const std::string at = "/layers/" + PointerToken(name);
        // is_number_integer is true for unsigned values too, so each kind is compared in its own
        // type: -1 fails the signed test, a value above the long long range fails the unsigned
        // one, and 8.0 is a float and fails both.
        const bool isIndex =
            index.is_number_integer() && !index.is_number_unsigned()
                ? index.get<long long>() >= 0 && index.get<long long>() < Layers::kCount
                : index.is_number_unsigned() && index.get<unsigned long long>() < Layers::kCount;
        if (!isIndex) {
            error(at, "expected a layer number 0 to 31, found " + FoundText(index));
            continue;
        }
        const int layer = static_cast<int>(index.get<long long>());
        if (name.empty()) {
            error(at, "expected a layer name, found \"\"");
            continue;
        }
        if (const auto taken = named.find(layer); taken != named.end()) {
            error(at, "expected one name per layer, found layer " + std::to_string(layer) + " named " +
                          FoundText(taken->second) + " already");
            continue;
        }
        // A name already in use passes only with the number it has, so a file may repeat a
        // built-in name but not move it.
        const auto existing = Layers::FromName(name);
        if (existing && *existing != layer) {
            error(at, "expected a name no other layer has, found " + FoundText(name) + ", which is layer " +
                          std::to_string(*existing));
            continue;
        }
        named.emplace(layer, name);
    }
    for (const auto& [layer, name] : named) Layers::SetName(layer, name);
    // The caller's list may already hold errors of other files, so only growth during this call
    // counts as failure.
    return errors.size() == before;
}

}  // namespace engine
