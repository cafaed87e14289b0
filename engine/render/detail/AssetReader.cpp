// SPDX-License-Identifier: MIT
#include "engine/render/detail/AssetReader.h"

#include <algorithm>

namespace engine::render_detail {

// Checks the values of a content file and gathers the problems found, so one pass can report
// several. Each reader returns false on failure after adding a message through Error, which
// prefixes the file and the current JSON pointer; Errors joins them at the end.
bool AssetReader::Parse(nlohmann::json& out) {
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJson(_source->text, error);
    if (!parsed) {
        Error(error);
        return false;
    }
    out = std::move(*parsed);
    // `out` already holds the parsed value here, so on false it may be an array or a number and
    // should not be used.
    if (!out.is_object()) {
        Error("expected an object, found " + std::string(out.type_name()));
        return false;
    }
    return true;
}

bool AssetReader::ReadRange(const nlohmann::json& object, std::string_view key, float& value, float min,
                            float max, bool required) {
    // Starts from the caller's value, which an absent optional key leaves in place. That default
    // then passes through the range check too, so it must itself lie in [min, max].
    float read = value;
    if (!Read(object, key, read, required)) return false;
    if (read < min || read > max) {
        // Read has put the pointer back by now, so the key is entered again to make the message
        // name it.
        Enter(key);
        Error("expected a number from " + nlohmann::json(min).dump() + " to " + nlohmann::json(max).dump() +
              ", found " + nlohmann::json(read).dump());
        Leave();
        return false;
    }
    value = read;
    return true;
}

bool AssetReader::ReadCount(const nlohmann::json& object, std::string_view key, int& value, int min,
                            int max) {
    int read = value;
    if (!Read(object, key, read)) return false;
    if (read < min || read > max) {
        Enter(key);
        Error("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
              ", found " + std::to_string(read));
        Leave();
        return false;
    }
    // Written only after the check, so a failed read leaves the caller's value untouched.
    value = read;
    return true;
}

void AssetReader::CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known) {
    if (!object.is_object()) return;
    for (const auto& [key, unused] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        Enter(key);
        Error("expected one of the keys " + list + ", found the unknown key " + QuoteJson(key));
        Leave();
    }
}

void AssetReader::Error(std::string message) {
    // An empty pointer means the whole document and is shown as "/".
    _errors.push_back(_source->file.string() + ":" + (_pointer.empty() ? "/" : QuotePointer(_pointer)) +
                      ": " + message);
}

std::string AssetReader::Errors() const {
    std::string all;
    for (const std::string& e : _errors) all += (all.empty() ? "" : "\n") + e;
    return all;
}

}  // namespace engine::render_detail
