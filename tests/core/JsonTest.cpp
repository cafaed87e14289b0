// SPDX-License-Identifier: MIT
#include "engine/core/Json.h"

#include <gtest/gtest.h>

namespace {
// True when `text` is well-formed UTF-8 with no control characters: one line a terminal or a log shows as is.
bool IsOneLineOfUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the character. A length of 0 marks a byte that cannot
        // start one: a continuation byte from 0x80 to 0xBF, 0xC0 or 0xC1, which could begin
        // nothing but overlong forms, and 0xF5 upwards, which lies past U+10FFFF.
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        // The size test has to come before the loop below, which reads text[i + k] without a check
        // of its own: a lone 0xC3 at the end has length 2 and stops here. Newline and tab are
        // below 0x20, so they fail as well.
        if (length == 0 || i + length > text.size() || c < 0x20 || c == 0x7F) return false;
        for (std::size_t k = 1; k < length; ++k) {
            // A continuation byte has the bits 10xxxxxx. In "\xc3\x28" the second byte masks to
            // 0x00 instead of 0x80, so the text is refused.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Uses EXPECT rather than ASSERT because a function that returns a value cannot use ASSERT. If the
// text parses after all, the test is marked as failed and the caller goes on to check whatever
// `error` holds. The substr keeps a megabyte of input out of the failure output.
std::string ParseError(const std::string& text) {
    std::string error;
    EXPECT_FALSE(engine::ParseJson(text, error)) << text.substr(0, 80);
    return error;
}
}  // namespace

TEST(Json, ParseErrorsGiveTheLineAndColumnOfTheFault) {
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"a missing value", "{\n  \"a\": ,\n}", "found a parse error at line 2, column 8: syntax error"},
        {"text after the value", "{}\n x", "found a parse error at line 2, column 2"},
        {"nesting past the limit", "[\n" + std::string(200, '['),
         "nested at most 64 levels deep, found deeper nesting at line 2, column 64"},
        {"a number no double holds", "{\"a\": [1,\n  1e400]}",
         "expected a number within the range of a double, found 1e400 at line 2, column 3"},
        {"a negative one", "[-1e999]", "found -1e999 at line 1, column 2"},
        {"a whole number of 400 digits", "[" + std::string(400, '9') + "]", "found 99999999"},
        {"a byte that is not UTF-8", "[\"\xff\"]",
         "line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.text);
        // `says` is a part of the message, not all of it, so the text around it may change without
        // breaking the case.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(IsOneLineOfUtf8(error)) << c.what << ": " << error;
    }
}

TEST(Json, AParseErrorInHugeTextStaysShort) {
    // The string is never closed, so its fault shows only at the end of the text. The number below
    // has 1048577 digits, far past the range of a double. A message that quoted either in full
    // would be a megabyte long.
    const std::string unclosed = "{\"a\": \"" + std::string(1 << 20, 'x');
    const std::string digits = "[1" + std::string(1 << 20, '0') + "]";
    for (const std::string* text : {&unclosed, &digits}) {
        const std::string error = ParseError(*text);
        EXPECT_LT(error.size(), 300u) << error;
        EXPECT_NE(error.find("line 1, column "), std::string::npos) << error;
    }
}

TEST(Json, ParsesWhatTheLibraryParses) {
    // The big whole number is 2^64 - 1, the largest an unsigned 64-bit integer holds. It has to
    // come through as exactly that and not be rounded to a double.
    const std::string text =
        R"({"a": [1, -2, 3.5, 1e300, 18446744073709551615], "b": {"c": null, "d": "\u00e9"}, "e": true})";
    std::string error;
    const auto parsed = engine::ParseJson(text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, nlohmann::json::parse(text));
    // 64 levels are the deepest nesting accepted; the nesting case of the first test checks the
    // other side of this limit.
    EXPECT_TRUE(engine::ParseJson(std::string(64, '[') + std::string(64, ']'), error)) << error;
}

TEST(Json, QuotedTextIsBoundedOneLineUtf8) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string quoted;
    };
    // `max` bounds the bytes kept, and the three dots come on top: "abcdef" with 4 gives seven
    // characters. In the third case 0xC3 announces a second byte, but "(" is none, so 0xC3 alone
    // is escaped and "(" stays. In the last case the two-byte character would end at byte 4, one
    // past the limit of 3.
    const Case cases[] = {
        {"short", 80, "short"},
        {"line one\nline two\t\x1b", 80, "line one\\nline two\\t\\x1b"},
        {"caf\xc3\x28 \xff", 80, "caf\\xc3( \\xff"},
        {"abcdef", 4, "abcd..."},
        // Cut before a character that would not fit whole, never inside it.
        {"ab\xc3\xa9", 3, "ab..."},
    };
    for (const Case& c : cases) {
        const std::string quoted = engine::QuoteText(c.text, c.max);
        EXPECT_EQ(quoted, c.quoted);
        EXPECT_TRUE(IsOneLineOfUtf8(quoted)) << quoted;
    }
}

TEST(Json, QuotedValuesAreBoundedAndNeverCutACharacter) {
    const nlohmann::json huge = {{std::string(1 << 20, 'k'), std::string(1 << 20, 'v')}};
    // 43 is the limit of 40 plus the three dots.
    EXPECT_LE(engine::QuoteJson(huge, 40).size(), 43u);
    // A short value comes back whole, in compact form: the space after the colon and the one after
    // the comma are gone.
    EXPECT_EQ(engine::QuoteJson(nlohmann::json::parse(R"({"a": [1, 2]})")), R"({"a":[1,2]})");
    // "éééé" dumps as 10 bytes: a cut at 4 must not split the second "é".
    const std::string cut =
        engine::QuoteJson(std::string(4, '\0').replace(0, 4, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"), 4);
    // The dump opens with a quote mark, so the first "é" ends at byte 3 and the second would end
    // at byte 5. With a limit of 4 the cut falls back to 3.
    EXPECT_TRUE(IsOneLineOfUtf8(cut)) << cut;
    EXPECT_EQ(cut, "\"\xc3\xa9...");
}

TEST(Json, PlacesStayShortHoweverLongTheirKeys) {
    // In a JSON Pointer a slash separates tokens and a tilde starts an escape, so inside a key
    // they are written ~1 and ~0.
    EXPECT_EQ(engine::PointerToken("a/b~c"), "a~1b~0c");
    EXPECT_EQ(engine::PointerToken("new\nline"), "new\\nline");
    EXPECT_EQ(engine::PointerToken(std::string(1000, 'k')),
              std::string(engine::kMaxQuotedChars, 'k') + "...");

    EXPECT_EQ(engine::QuotePointer("/nodes/0/children/2"), "/nodes/0/children/2");
    std::string deep;
    // Sixty tokens of a slash and 50 equal letters make 3060 bytes. The letter changes from token
    // to token, so the checks below can tell the first token (a) from the last (59 % 26 = 7, which
    // is h).
    for (int i = 0; i < 60; ++i)
        deep += "/" + engine::PointerToken(std::string(50, static_cast<char>('a' + i % 26)));
    const std::string place = engine::QuotePointer(deep);
    EXPECT_LE(place.size(), 2 * engine::kMaxQuotedChars);
    // The start and the end of the way there, where the fault is.
    EXPECT_EQ(place.rfind("/" + std::string(50, 'a'), 0), 0u) << place;
    EXPECT_NE(place.find("/..."), std::string::npos) << place;
    EXPECT_EQ(place.substr(place.size() - 51), "/" + std::string(50, 'a' + 59 % 26)) << place;
}

TEST(Json, AnotherFilesErrorsAreQuotedByTheFirst) {
    EXPECT_EQ(engine::QuoteErrors("models/a.json:/parts: expected a list"),
              "models/a.json:/parts: expected a list");
    // Errors come one to a line. The first is kept and the rest are counted, so three lines give
    // "(and 2 more)".
    EXPECT_EQ(engine::QuoteErrors("a.json:/x: one\na.json:/y: two\na.json:/z: three"),
              "a.json:/x: one (and 2 more)");
    EXPECT_LE(engine::QuoteErrors(std::string(10000, 'e')).size(), 203u);
}
