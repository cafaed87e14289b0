// SPDX-License-Identifier: MIT
#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/Assets.h"
#include "engine/scene/FieldTable.h"

namespace engine::render_detail {

// Reads one content file of the render module's asset kinds (models, materials, particle presets) and
// collects every problem as "file:/json/pointer: expected X, found Y", reusing the field readers that scene
// content uses, so a colour or a vector is spelt the same everywhere.
class AssetReader final : public FieldContext {
public:
    explicit AssetReader(const AssetSource& source) : _source(&source) {}

    // Parses the file's text; false (with an error that gives the line and column) when it is not JSON, or
    // when it is not an object.
    bool Parse(nlohmann::json& out);

    // Reads `object[key]` into `value` when present; `required` makes a missing key an error.
    template <class V>
    bool Read(const nlohmann::json& object, std::string_view key, V& value, bool required = false) {
        const auto it = object.find(std::string(key));
        const std::string saved = _pointer;
        _pointer += "/" + PointerToken(key);
        bool ok = true;
        if (it == object.end()) {
            if (required) Error("expected " + FieldTraits<V>::Expected() + ", found nothing");
            ok = !required;
        } else {
            ok = FieldTraits<V>::Load(*it, value, *this);
        }
        _pointer = saved;
        return ok;
    }
    // A number that must lie in [min, max].
    bool ReadRange(const nlohmann::json& object, std::string_view key, float& value, float min, float max,
                   bool required = false);
    // An integer that must lie in [min, max].
    bool ReadCount(const nlohmann::json& object, std::string_view key, int& value, int min, int max);
    // Reports keys of `object` that are not in `known` (a misspelt key would otherwise be ignored).
    void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known);

    // Moves the place of later errors one level down ("/parts/3") until the matching Leave.
    void Enter(std::string_view step) {
        _stack.push_back(_pointer);
        _pointer += "/" + PointerToken(step);
    }
    void Leave() {
        _pointer = _stack.back();
        _stack.pop_back();
    }

    Node* FindNode(std::string_view /*path*/) override { return nullptr; }
    void Error(std::string message) override;

    bool HasErrors() const { return !_errors.empty(); }
    // Every error, one a line.
    std::string Errors() const;

private:
    const AssetSource* _source;        // the file being read
    std::string _pointer;              // JSON pointer of the value being read
    std::vector<std::string> _stack;   // pointers to return to
    std::vector<std::string> _errors;  // collected messages
};

}  // namespace engine::render_detail
