// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How deeply content JSON may nest. Deeper files are refused before parsing, so that nothing downstream
// (copies, dumps, the loader's own walk) recurses without bound.
inline constexpr int kMaxContentJsonDepth = 64;

// Parses a content file's text. On failure returns none and sets `error` to "expected ..., found ..." with
// the line and column.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& error);

// One reference token of a JSON pointer ("a/b" -> "a~1b", "~" -> "~0").
std::string PointerToken(std::string_view key);

}  // namespace engine
