// SPDX-License-Identifier: MIT
#include "engine/ui/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <cstring>

#include "FontCodeHash.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Loads a TrueType font, bakes its glyphs as signed distance fields into one square atlas, and
// lays text out as textured quads. Load reads the file and its metrics, then takes the atlas from
// the disk cache or bakes and stores it; afterwards the const methods only read. Metrics, offsets
// and advances are kept in pixels at the bake size, so measuring and layout scale them by size /
// kBakeSize. The font file's bytes stay in memory with the font, because kerning is still looked
// up in them.
constexpr float kBakeSize = 48.0f;  // pixel height the atlas is baked at
constexpr int kPadding = 6;         // texels of distance around each glyph
// The atlas value on a glyph's outline; values rise inside and fall outside.
constexpr unsigned char kOnEdge = 128;
// 128 / 6 is about 21.3 per texel, so the value falls from 128 at the outline to 0 exactly where
// the padding ends, six texels out.
constexpr float kDistanceScale = 128.0f / static_cast<float>(kPadding);  // atlas value per texel of distance
constexpr int kAtlasSize = 1024;

// Tried in order; the first one that loads is used.
const std::array<const char*, 2> kFontPaths = {
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Printable ASCII, the upper half of Latin-1, some typographic punctuation and U+FFFD, which Find
// falls back on. Characters outside this list are drawn with a fallback glyph.
std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> points;
    for (char32_t c = 32; c < 127; ++c) points.push_back(c);
    for (char32_t c = 160; c < 256; ++c) points.push_back(c);
    for (char32_t c : {U'\u2019', U'\u201C', U'\u201D', U'\u2026', U'\u2013', U'\u2014', U'\uFFFD'})
        points.push_back(c);
    return points;
}
}  // namespace

// Malformed input never stops the decoding: a bad byte yields U+FFFD and the scan moves on by one
// byte, so it picks up again at the next valid lead byte.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length. Zero marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // The second test catches a sequence cut off by the end of the text, so the loop below
        // cannot read past it.
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5 bits for length 2, 4 for 3, 3 for 4. For C3
        // A9, C3 leaves 3, then (3 << 6) | 0x29 gives U+00E9.
        char32_t point = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        out.push_back(valid ? point : U'\uFFFD');
        i += valid ? length : 1;
    }
    return out;
}

// The search runs once, even with several threads calling, and its outcome is kept for the life of
// the process, including null when no font loads.
std::shared_ptr<const Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<const Font> font;
    std::call_once(once, [] {
        std::string tried;
        for (const char* path : kFontPaths) {
            if (!std::filesystem::exists(path)) {
                // Only absent files are gathered here; one that exists but fails to load logs its
                // own error below.
                tried += tried.empty() ? path : std::string(", ") + path;
                continue;
            }
            std::string error;
            font = Load(path, error);
            if (font) return;
            Log::Warning("ui: " + error);
        }
        Log::Warning("ui: no font found (tried " + tried + "); text is not drawn");
    });
    return font;
}

std::shared_ptr<const Font> Font::Load(const std::string& path, std::string& error) {
    // Opening at the end makes tellg give the file's length; the read then has to seek back to the
    // start.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    auto font = std::shared_ptr<Font>(new Font());
    font->_path = path;
    if (length > 0) {
        font->_fontData.resize(static_cast<std::size_t>(length));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(font->_fontData.data()), length);
    }
    // Covers a file that is missing, empty or shorter than its reported length, since a short read
    // puts the stream in a failed state.
    if (length <= 0 || !file) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    auto info = std::make_shared<stbtt_fontinfo>();
    // stb keeps this pointer and does not copy the data, so _fontData must not be resized or freed
    // while _info is in use.
    const unsigned char* data = font->_fontData.data();
    if (font->_fontData.empty() || !stbtt_InitFont(info.get(), data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "the font " + path + " is not a TrueType font";
        return nullptr;
    }
    font->_info = info;
    // stb picks the scale at which ascent minus descent equals the given height, so those two
    // metrics end up 48 pixels apart.
    font->_bakeScale = stbtt_ScaleForPixelHeight(info.get(), kBakeSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &lineGap);
    font->_ascent = static_cast<float>(ascent) * font->_bakeScale;
    font->_descent = static_cast<float>(descent) * font->_bakeScale;
    font->_lineGap = static_cast<float>(lineGap) * font->_bakeScale;
    // The height of a capital above the baseline: what the eye reads a label's size by.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (stbtt_GetCodepointBox(info.get(), 'H', &x0, &y0, &x1, &y1)) {
        font->_capHeight = static_cast<float>(y1) * font->_bakeScale;
    } else {
        // Without a usable 'H' the capital height is estimated from the ascent.
        font->_capHeight = font->_ascent * 0.7f;
    }

    // The atlas takes a tenth of a second to bake: one baked from the same font file by the same code is
    // kept in the user's cache.
    const DiskCache cache("fonts");
    // The entry is named by the file name alone, so the key has to tell apart different contents
    // under one name. It covers both the code hash and all of the font's bytes.
    const std::uint64_t key =
        ContentHash()
            .Add(std::string_view(GP_FONT_CODE_HASH))
            .Add(std::string_view(reinterpret_cast<const char*>(data), font->_fontData.size()))
            .Value();
    const std::string entry = std::filesystem::path(path).filename().string();
    // A kept atlas that ReadAtlas rejects is treated as a miss: the font is baked and the entry
    // written again.
    if (const auto kept = cache.Read(entry, key); kept && font->ReadAtlas(*kept)) return font;
    font->Bake();
    if (!font->_packed)
        Log::Warning("ui: the font atlas of " + path + " is full; some letters are not drawn");
    cache.Write(entry, key, font->WriteAtlas());
    return font;
}

namespace {
// A kept atlas: its size, the glyphs, then the texels.
struct AtlasHeader {
    // These structs are copied to and from the cache as raw bytes, so the order and width of their
    // fields are the storage format. The fixed-width types make this header 16 bytes.
    std::int32_t width;
    std::int32_t height;
    std::int32_t glyphs;
    std::int32_t packed;
};
// Two 4-byte integers and nine floats make 44 bytes with no padding.
struct GlyphRecord {
    std::uint32_t codepoint;
    std::int32_t index;
    float values[9];  // uvMin, uvMax, offset, size, advance
};
}  // namespace

std::string Font::WriteAtlas() const {
    const AtlasHeader header{_atlasWidth, _atlasHeight, static_cast<std::int32_t>(_glyphs.size()),
                             _packed ? 1 : 0};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    // Each record carries its codepoint, so the order in which the map is walked does not matter
    // to the reader.
    for (const auto& [codepoint, glyph] : _glyphs) {
        const GlyphRecord record{static_cast<std::uint32_t>(codepoint),
                                 glyph.index,
                                 {glyph.uvMin.x, glyph.uvMin.y, glyph.uvMax.x, glyph.uvMax.y, glyph.offset.x,
                                  glyph.offset.y, glyph.size.x, glyph.size.y, glyph.advance}};
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    bytes.append(reinterpret_cast<const char*>(_atlas.data()), _atlas.size());
    return bytes;
}

// All checks come before the first change to the font, so a false return leaves it as it was and
// Bake can start from there.
bool Font::ReadAtlas(const std::string& bytes) {
    AtlasHeader header{};
    if (bytes.size() < sizeof header) return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.width != kAtlasSize || header.height != kAtlasSize || header.glyphs < 0) return false;
    const std::size_t texels = static_cast<std::size_t>(kAtlasSize) * kAtlasSize;
    // The size must match exactly, which keeps the reads below inside the buffer. With 100 glyphs
    // that is 16 + 4400 + 1048576 = 1052992 bytes.
    if (bytes.size() !=
        sizeof header + sizeof(GlyphRecord) * static_cast<std::size_t>(header.glyphs) + texels)
        return false;
    const char* at = bytes.data() + sizeof header;
    for (std::int32_t i = 0; i < header.glyphs; ++i, at += sizeof(GlyphRecord)) {
        GlyphRecord record{};
        // Copied out rather than read in place, because the bytes of a string need not be aligned
        // for the struct.
        std::memcpy(&record, at, sizeof record);
        Glyph glyph;
        glyph.index = record.index;
        glyph.uvMin = {record.values[0], record.values[1]};
        glyph.uvMax = {record.values[2], record.values[3]};
        glyph.offset = {record.values[4], record.values[5]};
        glyph.size = {record.values[6], record.values[7]};
        glyph.advance = record.values[8];
        _glyphs.emplace(static_cast<char32_t>(record.codepoint), glyph);
    }
    _atlasWidth = header.width;
    _atlasHeight = header.height;
    _packed = header.packed != 0;
    // The loop has moved `at` past the last record, so it now points at the first texel.
    _atlas.assign(reinterpret_cast<const std::uint8_t*>(at),
                  reinterpret_cast<const std::uint8_t*>(at) + texels);
    return true;
}

// Works in three passes: render a distance field for each glyph, pack all rectangles in one call,
// then copy the bitmaps to the places found. Texture coordinates are known only after packing, so
// glyphs are stored first and completed in the last pass.
void Font::Bake() {
    const auto* info = static_cast<const stbtt_fontinfo*>(_info.get());
    Font* font = this;
    struct Bitmap {
        char32_t codepoint;
        unsigned char* pixels;
        int width;
        int height;
    };
    std::vector<Bitmap> bitmaps;
    std::vector<stbrp_rect> rects;
    for (char32_t codepoint : BakedCodepoints()) {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
        // Index 0 is the font's missing-glyph box. Such characters are left out so that Find can
        // fall back, but the space is kept because word wrapping needs its advance.
        if (index == 0 && codepoint != U' ') continue;
        Glyph glyph;
        glyph.index = index;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * font->_bakeScale;
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* pixels = stbtt_GetGlyphSDF(info, font->_bakeScale, index, kPadding, kOnEdge,
                                                  kDistanceScale, &w, &h, &xoff, &yoff);
        // stb returns null for a glyph without an outline, such as the space; it is stored with
        // just its index and advance.
        if (pixels) {
            // stb measures yoff downwards from the baseline to the bitmap's top, while layout has
            // y upwards and wants the bottom edge. With yoff -40 and height 46, the bottom lies at
            // -6, six pixels below the baseline.
            glyph.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
            glyph.size = {static_cast<float>(w), static_cast<float>(h)};
            stbrp_rect rect{};
            // The id leads from a rectangle back to its bitmap after packing.
            rect.id = static_cast<int>(bitmaps.size());
            // The extra texel on each axis keeps neighbours apart, so filtered sampling at a
            // glyph's edge does not pick up the next one.
            rect.w = w + 1;
            rect.h = h + 1;
            rects.push_back(rect);
            bitmaps.push_back(Bitmap{codepoint, pixels, w, h});
        }
        font->_glyphs.emplace(codepoint, glyph);
    }

    font->_atlasWidth = kAtlasSize;
    font->_atlasHeight = kAtlasSize;
    font->_atlas.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    // One node for each texel of width is what stb_rect_pack needs to pack without running short
    // of nodes.
    std::vector<stbrp_node> nodes(kAtlasSize);
    stbrp_context context;
    stbrp_init_target(&context, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
    // The result is 1 only when every rectangle found a place.
    const bool packed = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
    for (const stbrp_rect& rect : rects) {
        const Bitmap& bitmap = bitmaps[static_cast<std::size_t>(rect.id)];
        Glyph& glyph = font->_glyphs[bitmap.codepoint];
        if (rect.was_packed) {
            for (int y = 0; y < bitmap.height; ++y) {
                // Copied row by row, since bitmap rows are bitmap.width long and atlas rows
                // kAtlasSize.
                std::copy_n(
                    bitmap.pixels + static_cast<std::ptrdiff_t>(y) * bitmap.width, bitmap.width,
                    font->_atlas.begin() + static_cast<std::ptrdiff_t>(rect.y + y) * kAtlasSize + rect.x);
            }
            const float s = 1.0f / static_cast<float>(kAtlasSize);
            // Bitmap rows run downwards, so uvMin, the quad's bottom-left corner, takes the larger
            // v. A glyph 46 texels high at the atlas origin has v 46/1024 at its bottom and 0 at
            // its top.
            glyph.uvMin = {static_cast<float>(rect.x) * s, static_cast<float>(rect.y + bitmap.height) * s};
            glyph.uvMax = {static_cast<float>(rect.x + bitmap.width) * s, static_cast<float>(rect.y) * s};
        } else {
            // A size of zero makes Layout skip the quad while still advancing the pen, so a letter
            // that did not fit leaves a gap.
            glyph.size = Vec2{0.0f};
        }
        stbtt_FreeSDF(bitmap.pixels, nullptr);
    }
    _packed = packed;
}

// A sampled value in 0..1 times 255 / kDistanceScale is a distance in texels, and dividing by
// kBakeSize makes it a share of the text size. The result is about 0.249; multiplied by a size of
// 48, the full range spans about 12 pixels.
float Font::DistanceScalePerPixel() const {
    return 255.0f / kDistanceScale / kBakeSize;
}

// Falls back to U+FFFD, then to '?', and returns null if the atlas has neither; callers skip the
// character then.
const Font::Glyph* Font::Find(char32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    if (it == _glyphs.end()) it = _glyphs.find(U'\uFFFD');
    if (it == _glyphs.end()) it = _glyphs.find(U'?');
    return it == _glyphs.end() ? nullptr : &it->second;
}

// Kerning is not part of the kept atlas: it is looked up by glyph index in the font data and
// scaled from font units to bake pixels.
float Font::Kerning(const Glyph& left, const Glyph& right) const {
    const auto* info = static_cast<const stbtt_fontinfo*>(_info.get());
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info, left.index, right.index)) * _bakeScale;
}

// Adds up advances and kerning just as Layout moves its pen, so aligned lines end where they were
// measured to end. A skipped character leaves `previous` alone, and kerning then applies across
// it.
float Font::Width(const std::u32string& text, float scale) const {
    float width = 0.0f;
    const Glyph* previous = nullptr;
    for (char32_t c : text) {
        const Glyph* glyph = Find(c);
        if (!glyph) continue;
        if (previous) width += Kerning(*previous, *glyph);
        width += glyph->advance;
        previous = glyph;
    }
    return width * scale;
}

float Font::MeasureLine(std::string_view text, float size) const {
    return Width(DecodeUtf8(text), size / kBakeSize);
}

float Font::CapHeight(float size) const {
    return _capHeight * size / kBakeSize;
}

// The descent lies below the baseline and is normally negative, so subtracting it adds its depth.
float Font::LineHeight(float size) const {
    return (_ascent - _descent + _lineGap) * size / kBakeSize;
}

// Appends one quad for each visible glyph to `out`, which is not cleared, and returns the number
// of lines. The box sets the wrap width and the alignment but does not clip, so long text can run
// outside it.
int Font::Layout(std::string_view text, float size, const Rect& box, TextAlignment alignment, bool wrap,
                 std::vector<PlacedGlyph>& out) const {
    const float scale = size / kBakeSize;
    const std::u32string all = DecodeUtf8(text);
    const float spaceWidth = Width(U" ", scale);

    // Break into lines: paragraphs at '\n', then words where the box is too narrow.
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The `<=` lets an empty stretch at the end count as a line: "a\n" gives two lines and empty
    // text gives one.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        const std::u32string paragraph = all.substr(start, end - start);
        start = end + 1;
        if (!wrap) {
            lines.push_back(paragraph);
            continue;
        }
        std::u32string line;
        float lineWidth = 0.0f;
        std::size_t wordStart = 0;
        while (wordStart <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(U' ', wordStart);
            if (wordEnd == std::u32string::npos) wordEnd = paragraph.size();
            const Word word{paragraph.substr(wordStart, wordEnd - wordStart), 0.0f};
            const float width = Width(word.text, scale);
            wordStart = wordEnd + 1;
            // With a box 100 wide, a line of 60, a space of 5 and a word of 40 make 105, so the
            // word starts a new line. The test for an empty line lets a word wider than the box
            // stand alone without being split.
            if (!line.empty() && lineWidth + spaceWidth + width > box.size.x) {
                lines.push_back(line);
                line.clear();
                lineWidth = 0.0f;
            }
            // A space goes only between words of one line, so the space at a break is dropped.
            // Repeated spaces inside a line survive, because each yields an empty word.
            if (!line.empty()) {
                line += U' ';
                lineWidth += spaceWidth;
            }
            line += word.text;
            lineWidth += width;
        }
        lines.push_back(line);
    }

    // The alignment's number is row * 3 + column, so the enum's order matters: 5 gives column 2
    // and row 1, the right edge at middle height.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float lineHeight = LineHeight(size);
    // The gap after the last line is taken off, or centred and bottom-aligned text would sit too
    // high.
    const float textHeight = lineHeight * static_cast<float>(lines.size()) - _lineGap * scale;
    const float top = row == 0   ? box.Max().y
                      : row == 1 ? box.Center().y + textHeight * 0.5f
                                 : box.min.y + textHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        // Measured again from the finished line, because the running width above leaves out
        // kerning next to the spaces.
        const float width = Width(line, scale);
        float pen = column == 0   ? box.min.x
                    : column == 1 ? box.Center().x - width * 0.5f
                                  : box.Max().x - width;
        // Y points up: the first baseline lies one ascent below the top, and each further line
        // goes down by a line height.
        const float baseline = top - _ascent * scale - lineHeight * static_cast<float>(i);
        const Glyph* previous = nullptr;
        for (char32_t c : line) {
            const Glyph* glyph = Find(c);
            if (!glyph) continue;
            if (previous) pen += Kerning(*previous, *glyph) * scale;
            if (glyph->size.x > 0.0f) {
                const Vec2 min{pen + glyph->offset.x * scale, baseline + glyph->offset.y * scale};
                out.push_back(PlacedGlyph{min, min + glyph->size * scale, glyph->uvMin, glyph->uvMax});
            }
            pen += glyph->advance * scale;
            previous = glyph;
        }
    }
    return static_cast<int>(lines.size());
}

}  // namespace engine
