// SPDX-License-Identifier: MIT
#include "engine/content/ContentJson.h"

namespace engine {
namespace {
// The deepest nesting of arrays and objects in `text`, counting brackets outside strings.
int NestingDepth(std::string_view text, std::size_t& where) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                where = i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}
}  // namespace

std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& error) {
    std::size_t where = 0;
    if (NestingDepth(text, where) > kMaxContentJsonDepth) {
        std::size_t line = 0;
        std::size_t column = 0;
        LineAndColumn(text, where, line, column);
        error = "expected JSON nested at most " + std::to_string(kMaxContentJsonDepth) +
                " levels deep, found deeper nesting at line " + std::to_string(line) + ", column " +
                std::to_string(column);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& parseError) {
        std::string what = parseError.what();
        const std::size_t bracket = what.find("] ");
        if (bracket != std::string::npos) what = what.substr(bracket + 2);
        error = "expected JSON, found a " + what;
        return std::nullopt;
    } catch (const nlohmann::json::exception& other) {
        error = std::string("expected JSON, found text that cannot be read: ") + other.what();
        return std::nullopt;
    }
}

std::string PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (const char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

}  // namespace engine
