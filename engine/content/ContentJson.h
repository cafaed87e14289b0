// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses a content file's text (see ParseJson).
inline std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& error) {
    return ParseJson(text, error);
}

}  // namespace engine
