// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How deeply content JSON may nest: the same limit as every JSON the game reads.
inline constexpr int kMaxContentJsonDepth = kMaxJsonDepth;

// Parses a content file's text (see ParseJson).
inline std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& error) {
    return ParseJson(text, error);
}

// One reference token of a JSON pointer ("a/b" -> "a~1b", "~" -> "~0").
std::string PointerToken(std::string_view key);

}  // namespace engine
