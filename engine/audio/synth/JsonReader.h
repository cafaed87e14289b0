// SPDX-License-Identifier: MIT
#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// Reads values out of a recipe's JSON and collects every error as "file:/json/pointer: expected X, found Y",
// so the checker can list them all at once. A bad value leaves the default in place and reading goes on.
class JsonReader {
public:
    // The latest time anything in a recipe may start or end at, in seconds.
    static constexpr float kMaxSeconds = 600.0f;

    explicit JsonReader(std::string file) : _file(std::move(file)) {}

    // The pointer of `key` under `pointer`, escaped as JSON pointers are ("~0", "~1").
    static std::string Child(const std::string& pointer, const std::string& key);
    static std::string Child(const std::string& pointer, std::size_t index) {
        return pointer + "/" + std::to_string(index);
    }

    void Error(const std::string& pointer, const std::string& expected, const nlohmann::json& found);
    void Error(const std::string& pointer, const std::string& message);
    // True when `j` is an object whose keys are all among `keys`; each stranger is an error.
    bool Object(const nlohmann::json& j, const std::string& pointer, std::initializer_list<const char*> keys);

    // The member `key` of `object` when present (else `fallback`), checked against [min, max].
    float Number(const nlohmann::json& object, const std::string& pointer, const char* key, float fallback,
                 float min, float max);
    int Int(const nlohmann::json& object, const std::string& pointer, const char* key, int fallback, int min, int max);
    // A number (a constant) or a list of [seconds, value] pairs with rising times.
    Curve ReadCurve(const nlohmann::json& object, const std::string& pointer, const char* key, Curve fallback,
                    float min, float max);
    // A [min, max] pair of numbers.
    void Range(const nlohmann::json& object, const std::string& pointer, const char* key, float& low, float& high,
               float min, float max);

    bool Ok() const { return _errors.empty(); }
    std::string Errors() const;

private:
    std::string _file;                 // named in every error
    std::vector<std::string> _errors;  // in the order found
};

// The recipe's layer and music readers. A layer without a "duration" rings for its attack and decay in an
// effect, and is held for its note in an instrument.
Layer ReadLayer(JsonReader& reader, const nlohmann::json& j, const std::string& pointer);
void ReadMusic(JsonReader& reader, const nlohmann::json& j, const std::string& pointer, Music& music);

}  // namespace engine::synth
