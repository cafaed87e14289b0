// SPDX-License-Identifier: MIT
#include "engine/core/Json.h"

namespace engine {
namespace {
// The deepest nesting of arrays and objects in `text`, counting brackets outside strings; `where` is the
// offset of the first bracket past the limit.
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
                if (deepest == kMaxJsonDepth + 1) where = i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string LineColumnText(std::string_view text, std::size_t offset) {
    std::size_t line = 0;
    std::size_t column = 0;
    LineAndColumn(text, offset, line, column);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Appends `value` to `out` until `out` holds `limit` characters; returns false once it stopped early.
bool AppendBounded(const nlohmann::json& value, std::string& out, std::size_t limit) {
    if (out.size() >= limit) return false;
    if (value.is_array() || value.is_object()) {
        const bool isObject = value.is_object();
        out += isObject ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            if (isObject) {
                if (!AppendBounded(nlohmann::json(it.key()), out, limit)) return false;
                out += ':';
            }
            if (!AppendBounded(*it, out, limit)) return false;
            if (out.size() >= limit) return false;
        }
        out += isObject ? '}' : ']';
        return out.size() <= limit;
    }
    if (value.is_string()) {
        // Quote only the prefix that can still show, so a huge string is never copied whole.
        const std::string& s = value.get_ref<const std::string&>();
        const std::size_t room = limit - out.size();
        if (s.size() + 2 > room) {
            out += nlohmann::json(s.substr(0, room))
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return false;
        }
        out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return out.size() <= limit;
    }
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.size() <= limit;
}
}  // namespace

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

std::string QuoteText(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    return std::string(text.substr(0, maxChars)) + "...";
}

std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    if (!AppendBounded(value, out, maxChars) || out.size() > maxChars) {
        out.resize(std::min(out.size(), maxChars));
        out += "...";
    }
    return out;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    std::size_t where = 0;
    if (NestingDepth(text, where) > kMaxJsonDepth) {
        error = "expected JSON nested at most " + std::to_string(kMaxJsonDepth) +
                " levels deep, found deeper nesting at " + LineColumnText(text, where);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& parseError) {
        // The library's message reads "[json.exception.parse_error.N] parse error at line L, column C: what;
        // last read: 'token'". Keep the what, bound the token (an unclosed string can be the rest of the
        // file) and give the place from the byte offset.
        std::string what = parseError.what();
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        const std::size_t lastRead = what.find("; last read: '");
        if (lastRead != std::string::npos) {
            const std::size_t start = lastRead + 14;
            std::string token = what.substr(start, what.size() - start - (what.back() == '\'' ? 1 : 0));
            what = what.substr(0, lastRead) + "; last read: '" + QuoteText(token) + "'";
        }
        const std::size_t offset = parseError.byte > 0 ? parseError.byte - 1 : 0;
        error = "expected JSON, found a parse error at " + LineColumnText(text, offset) + ": " +
                QuoteText(what, 200);
        return std::nullopt;
    } catch (const nlohmann::json::exception& other) {
        error = "expected JSON, found text that cannot be read: " + QuoteText(other.what(), 200);
        return std::nullopt;
    }
}

}  // namespace engine
