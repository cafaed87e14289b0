// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::anim_detail {

// Reads one animation content file (a clip or a controller) and collects every problem in it, each as
// "file: /json/pointer: expected ..., found ...", so that the checker can list them all at once.
class ContentReader {
public:
    explicit ContentReader(std::string file) : _file(std::move(file)) {}

    // Parses the text; false (with an error) when it is not JSON or not an object.
    bool Parse(const std::string& text, nlohmann::json& out);

    void Error(const std::string& pointer, const std::string& message);
    void Expected(const std::string& pointer, std::string_view expected, const nlohmann::json& found);
    bool Ok() const { return _errors.empty(); }
    // Every problem, one a line.
    std::string Errors() const;

    // Each reads `object[key]`; a missing key keeps `out` (its default) unless the key is required.
    bool Number(const nlohmann::json& object, const std::string& at, const char* key, float& out,
                bool required = false);
    bool Boolean(const nlohmann::json& object, const std::string& at, const char* key, bool& out);
    bool Integer(const nlohmann::json& object, const std::string& at, const char* key, int& out);
    bool Text(const nlohmann::json& object, const std::string& at, const char* key, std::string& out,
              bool required = false);
    // A value at `at`: [x, y, z].
    bool Vector(const nlohmann::json& value, const std::string& at, Vec3& out);
    // A value at `at`: Euler degrees [x, y, z] or a quaternion [x, y, z, w] (as scene rotations are written).
    bool Rotation(const nlohmann::json& value, const std::string& at, Quat& out);
    // `object[key]` must be an array when present; null when absent (or wrong, with an error).
    const nlohmann::json* Array(const nlohmann::json& object, const std::string& at, const char* key,
                                bool required = false);
    // Warns of keys of `object` that are not in `known`: a misspelt key must not pass unnoticed.
    void KnownKeys(const nlohmann::json& object, const std::string& at,
                   std::initializer_list<const char*> known);

    static std::string Join(const std::string& at, std::string_view key);
    static std::string Join(const std::string& at, std::size_t index);

private:
    std::string _file;
    std::vector<std::string> _errors;
};

}  // namespace engine::anim_detail
