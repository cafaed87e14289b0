// SPDX-License-Identifier: MIT
#include "engine/core/Json.h"

#include <algorithm>
#include <cstdio>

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

// The length of the UTF-8 character that starts `text` at `i`, or 0 when the bytes there are not one.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
        length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Appends `text` to `out` as one line of valid UTF-8, with control characters and stray bytes escaped
// ("\n", "\x1b", "\xff") and, for a pointer token, "~" and "/" as "~0" and "~1". Stops with "..." before
// `out` would pass `limit` characters, so a huge text costs no more than what shows.
void AppendEscaped(std::string_view text, std::size_t limit, bool pointerToken, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharacterLength(text, i);
        char piece[8] = {};
        std::string_view add;
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 0 || c < 0x20 || c == 0x7F) {
            const char* named = c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : nullptr;
            if (!named) std::snprintf(piece, sizeof piece, "\\x%02x", c);
            add = named ? std::string_view(named) : std::string_view(piece);
        } else if (pointerToken && c == '~') {
            add = "~0";
        } else if (pointerToken && c == '/') {
            add = "~1";
        } else {
            add = text.substr(i, length);
        }
        if (out.size() + add.size() > limit) {
            out += "...";
            return;
        }
        out += add;
        i += length == 0 ? 1 : length;
    }
}

// Cuts `text` to at most `size` bytes without splitting a character.
void CutAtCharacter(std::string& text, std::size_t size) {
    if (text.size() <= size) return;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    text.resize(size);
}

std::string Dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends the JSON text of string `s` to `out`; returns false once it stopped early at `limit`.
bool AppendString(const std::string& s, std::string& out, std::size_t limit) {
    // Quote only the prefix that can still show, so a huge string is never copied whole.
    const std::size_t room = limit > out.size() ? limit - out.size() : 0;
    if (s.size() + 2 > room) {
        out += Dumped(nlohmann::json(s.substr(0, room)));
        return false;
    }
    out += Dumped(nlohmann::json(s));
    return out.size() <= limit;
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
                if (!AppendString(it.key(), out, limit)) return false;
                out += ':';
            }
            if (!AppendBounded(*it, out, limit)) return false;
            if (out.size() >= limit) return false;
        }
        out += isObject ? '}' : ']';
        return out.size() <= limit;
    }
    if (value.is_string()) return AppendString(value.get_ref<const std::string&>(), out, limit);
    out += Dumped(value);
    return out.size() <= limit;
}

// Builds the document as the library's own parser does, but keeps where a parse stopped and why: the
// library reports a number too large for a double with no place, and a parse error's place only in its text.
class PlacedDomParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit PlacedDomParser(nlohmann::json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& exception) {
        failed = true;
        where = position;
        lastToken = token.substr(0, 4 * kMaxQuotedChars);
        lastTokenSize = token.size();
        numberOverflow = exception.id == 406;
        what = exception.what();
        return false;
    }

    bool failed = false;
    bool numberOverflow = false;    // a number no double holds, rather than a syntax error
    std::size_t where = 0;          // bytes read when the parse stopped
    std::string lastToken;          // the start of the token the parser had read
    std::size_t lastTokenSize = 0;  // its whole length
    std::string what;               // the library's message
};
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
    std::string out;
    AppendEscaped(text, maxChars, false, out);
    return out;
}

std::string QuoteErrors(std::string_view errors) {
    const std::size_t end = errors.find('\n');
    std::string out = QuoteText(errors.substr(0, end), 200);
    if (end == std::string_view::npos) return out;
    const auto more = std::count(errors.begin() + static_cast<std::ptrdiff_t>(end), errors.end(), '\n');
    return out + " (and " + std::to_string(more) + " more)";
}

std::string PointerToken(std::string_view key) {
    std::string out;
    AppendEscaped(key, kMaxQuotedChars, true, out);
    return out;
}

std::string QuotePointer(std::string_view pointer, std::size_t maxChars) {
    if (pointer.size() <= maxChars) return std::string(pointer);
    // Tokens from the start while they fit half the room, then from the end while the rest fits.
    std::size_t head = 0;
    while (true) {
        const std::size_t next = pointer.find('/', head + 1);
        if (next == std::string_view::npos || next > maxChars / 2) break;
        head = next;
    }
    std::size_t tail = pointer.size();
    while (true) {
        const std::size_t previous = tail == 0 ? std::string_view::npos : pointer.rfind('/', tail - 1);
        if (previous == std::string_view::npos || previous <= head ||
            pointer.size() - previous + head + 4 > maxChars) {
            break;
        }
        tail = previous;
    }
    return std::string(pointer.substr(0, head)) + "/..." + std::string(pointer.substr(tail));
}

std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    if (!AppendBounded(value, out, maxChars) || out.size() > maxChars) {
        CutAtCharacter(out, maxChars);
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
    nlohmann::json document;
    PlacedDomParser parser(document);
    try {
        if (nlohmann::json::sax_parse(text.begin(), text.end(), &parser) && !parser.failed) return document;
    } catch (const nlohmann::json::exception& other) {
        parser.failed = false;
        parser.what = other.what();
    }
    if (!parser.failed) {
        error = "expected JSON, found text that cannot be read: " + QuoteText(parser.what, 200);
        return std::nullopt;
    }
    if (parser.numberOverflow) {
        // The place of the number itself, not of the byte after it.
        const std::size_t start =
            parser.where >= parser.lastTokenSize ? parser.where - parser.lastTokenSize : 0;
        error = "expected a number within the range of a double, found " + QuoteText(parser.lastToken) +
                " at " + LineColumnText(text, start);
        return std::nullopt;
    }
    // The library's message reads "[json.exception.parse_error.N] parse error at line L, column C: what;
    // last read: 'token'". Keep the what, bound the token (an unclosed string can be the rest of the file)
    // and give the place from the byte offset.
    std::string what = parser.what;
    const std::size_t colon = what.find(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    const std::size_t lastRead = what.find("; last read: '");
    if (lastRead != std::string::npos)
        what = what.substr(0, lastRead) + "; last read: '" + QuoteText(parser.lastToken) + "'";
    const std::size_t offset = parser.where > 0 ? parser.where - 1 : 0;
    error =
        "expected JSON, found a parse error at " + LineColumnText(text, offset) + ": " + QuoteText(what, 200);
    return std::nullopt;
}

}  // namespace engine
