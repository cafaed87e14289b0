// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How deeply any JSON the game reads may nest. Deeper text is refused before parsing, so that nothing
// downstream (copies, dumps, a loader's own walk) recurses without bound.
inline constexpr int kMaxJsonDepth = 64;

// How many characters of a value an error message quotes at most.
inline constexpr std::size_t kMaxQuotedChars = 80;

// Parses JSON text: every file and script the game reads goes through here. On failure returns none and
// sets `error` to "expected ..., found ..." with the line and column, in bounded text (never the whole
// input).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// A value as JSON text for an error message: at most `maxChars` characters, cut with "..." when longer.
// Never walks more of the value than it prints.
std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars = kMaxQuotedChars);

// Text from a file or a message cut to `maxChars` characters, with "..." when longer.
std::string QuoteText(std::string_view text, std::size_t maxChars = kMaxQuotedChars);

// The 1-based line and column of a byte offset in `text`.
void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column);

}  // namespace engine
