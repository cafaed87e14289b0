// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One letter placed on the screen, with its place in the font's atlas.
struct PlacedGlyph {
    Vec2 min{0.0f};    // lower-left corner, pixels
    Vec2 max{0.0f};    // upper-right corner, pixels
    Vec2 uvMin{0.0f};  // atlas coordinates of the lower-left corner
    Vec2 uvMax{0.0f};  // atlas coordinates of the upper-right corner
};

// A TrueType font (stb_truetype) baked once into a distance-field atlas, so one atlas draws crisp text at
// every size. It lays text out (lines, word wrapping, alignment, kerning) without any GL; the renderer
// uploads the atlas.
class Font {
public:
    // The game's font: Quicksand Bold, else DejaVu Sans Bold. Null (with one log line, once) when neither is
    // installed; text is then not drawn.
    static std::shared_ptr<const Font> Default();
    // Loads a font file; null with `error` set when it cannot be read or parsed.
    static std::shared_ptr<const Font> Load(const std::string& path, std::string& error);

    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    // One byte per texel, row 0 at the top: 128 on the outline, more inside.
    const std::vector<std::uint8_t>& Atlas() const { return _atlas; }
    // Screen pixels of outline distance per atlas unit (0..1) at a text size of one pixel.
    float DistanceScalePerPixel() const;
    const std::string& Path() const { return _path; }

    // Width of one line of text at `size` pixels (no wrapping).
    float MeasureLine(std::string_view text, float size) const;
    // Height of a capital letter at `size` pixels (the size the eye reads).
    float CapHeight(float size) const;
    // Height of one line at `size` pixels.
    float LineHeight(float size) const;
    // Lays out `text` at `size` pixels in `box` (pixels); with `wrap` lines break between words to fit the
    // box. Appends the glyphs to `out` and returns the number of lines.
    int Layout(std::string_view text, float size, const Rect& box, TextAlignment alignment, bool wrap,
               std::vector<PlacedGlyph>& out) const;

private:
    struct Glyph {
        Vec2 uvMin{0.0f};      // atlas lower-left
        Vec2 uvMax{0.0f};      // atlas upper-right
        Vec2 offset{0.0f};     // lower-left of the glyph's cell from the pen, bake pixels, y up
        Vec2 size{0.0f};       // cell size, bake pixels (0 for a space)
        float advance = 0.0f;  // pen advance, bake pixels
        int index = 0;         // the font's glyph index, for kerning
    };
    struct Word {
        std::u32string text;  // the word's code points
        float width = 0.0f;   // its width at the layout size
    };

    Font() = default;
    // Renders every baked code point's distance field into the atlas.
    void Bake();
    // The atlas and the glyphs as kept in the cache, and back; false when the bytes are no atlas of this
    // code.
    std::string WriteAtlas() const;
    bool ReadAtlas(const std::string& bytes);
    const Glyph* Find(char32_t codepoint) const;
    float Kerning(const Glyph& left, const Glyph& right) const;
    float Width(const std::u32string& text, float scale) const;

    std::string _path;                            // the font file
    std::vector<std::uint8_t> _fontData;          // the TrueType file's bytes, which stb_truetype reads from
    std::shared_ptr<void> _info;                  // stbtt_fontinfo
    float _bakeScale = 1.0f;                      // font units to bake pixels
    float _ascent = 0.0f;                         // bake pixels above the baseline
    float _descent = 0.0f;                        // bake pixels below the baseline (negative)
    float _lineGap = 0.0f;                        // bake pixels between lines
    float _capHeight = 0.0f;                      // bake pixels of a capital above the baseline
    int _atlasWidth = 0;                          // texels
    int _atlasHeight = 0;                         // texels
    std::vector<std::uint8_t> _atlas;             // distance field, one byte per texel
    bool _packed = true;                          // every glyph found room in the atlas
    std::unordered_map<char32_t, Glyph> _glyphs;  // every baked code point
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
