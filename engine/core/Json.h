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
// input). Text nested deeper than kMaxJsonDepth and numbers no double holds (1e400) are refused too.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// A value as JSON text for an error message: at most `maxChars` characters, cut with "..." when longer.
// Never walks more of the value than it prints.
std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars = kMaxQuotedChars);

// Text from a file or a message cut to `maxChars` characters, with "..." when longer, as one line of valid
// UTF-8: control characters and bytes that are not UTF-8 are written as escapes ("\n", "\xff").
std::string QuoteText(std::string_view text, std::size_t maxChars = kMaxQuotedChars);

// Another file's error report, one error a line, as a message that refers to it quotes it: the first line,
// bounded, and how many more follow.
std::string QuoteErrors(std::string_view errors);

// One reference token of a JSON pointer for an error's place: "a/b" -> "a~1b", "~" -> "~0"; a key longer
// than kMaxQuotedChars is cut with "...", and control characters are escaped as QuoteText does.
std::string PointerToken(std::string_view key);

// A JSON pointer as an error's place: whole when short; when longer than `maxChars`, its first and last
// tokens with "/..." between them, so that a place deep among long keys still fits on a line.
std::string QuotePointer(std::string_view pointer, std::size_t maxChars = 2 * kMaxQuotedChars);

// The 1-based line and column of a byte offset in `text`.
void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column);

}  // namespace engine
