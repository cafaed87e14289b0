// SPDX-License-Identifier: MIT
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/ui/UiPrimitives.h"

namespace engine {

const FieldTable& UiText::Fields() {
    static const FieldTable table =
        FieldTable::Of<UiText>()
            .Inherit(UiGraphic::Fields())
            .Config("text", &UiText::text)
            .Config("fontSize", &UiText::fontSize)
            .Unit("canvas units")
            .AtLeast(0.0)
            .Enum("alignment", &UiText::alignment,
                  {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                   "LowerLeft", "LowerCenter", "LowerRight"})
            .Config("wrap", &UiText::wrap)
            .Config("outline", &UiText::outline)
            .Build();
    return table;
}

namespace {
float gTextScale = 1.0f;  // the player's text size

// Whether `text` at `size` pixels fits in `box`: its lines within the height and, unwrapped, its widest
// line within the width.
bool Fits(const Font& font, std::string_view text, float size, const Rect& box, bool wrap) {
    std::vector<PlacedGlyph> glyphs;
    const int lines = font.Layout(text, size, box, TextAlignment::UpperLeft, wrap, glyphs);
    if (static_cast<float>(lines) * font.LineHeight(size) > box.size.y + 0.5f) return false;
    if (wrap) return true;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (font.MeasureLine(text.substr(start, end - start), size) > box.size.x + 0.5f) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

float UiText::TextScale() {
    return gTextScale;
}

void UiText::SetTextScale(float scale) {
    gTextScale = std::clamp(scale, 1.0f, 2.0f);
}

float UiText::DrawnSize() const {
    const UiRect* rect = GetRect();
    if (!rect) return 0.0f;
    const UiSpace space = rect->ScreenSpace();
    const float base = fontSize * std::min(std::abs(space.scale.x), std::abs(space.scale.y));
    const std::shared_ptr<const Font> font = Font::Default();
    if (gTextScale <= 1.0f || !font || text.empty()) return base;
    const Rect box = rect->ScreenRect();
    if (_fitted.text == text && _fitted.box == box.size && _fitted.base == base &&
        _fitted.scale == gTextScale && _fitted.wrap == wrap) {
        return _fitted.size;
    }
    const float size = FittedSize(*font, base, box);
    _fitted = Fitted{text, box.size, base, gTextScale, wrap, size};
    return size;
}

float UiText::FittedSize(const Font& font, float base, const Rect& box) const {
    // The largest size up to the player's that the rectangle still holds, to a twentieth of the growth
    // (found by halving: a few layouts, not twenty).
    constexpr int kSteps = 20;
    auto sizeAt = [&](int step) {
        return base * (1.0f + (gTextScale - 1.0f) * static_cast<float>(step) / kSteps);
    };
    if (Fits(font, text, sizeAt(kSteps), box, wrap)) return sizeAt(kSteps);
    int fits = 0;  // the largest step known to fit (0: the label's own size)
    int fails = kSteps;
    while (fails - fits > 1) {
        const int mid = (fits + fails) / 2;
        (Fits(font, text, sizeAt(mid), box, wrap) ? fits : fails) = mid;
    }
    return sizeAt(fits);
}

void UiText::Build(UiPrimitives& out) const {
    const std::shared_ptr<const Font> font = Font::Default();
    const UiRect* rect = GetRect();
    if (!font || !rect || text.empty()) return;
    const Rect box = rect->ScreenRect();
    const float size = DrawnSize() * pressScale;
    std::vector<PlacedGlyph> glyphs;
    font->Layout(text, size, box, alignment, wrap, glyphs);
    const float distance = font->DistanceScalePerPixel() * size;
    const Vec2 centre = box.Center();
    auto place = [&](Vec2 p) { return centre + (p - centre) * pressScale; };
    if (outline.a > 0.0f) {
        // The outline is the same letters drawn fatter, under the letters themselves.
        const float grow = size * 0.07f;
        for (const PlacedGlyph& g : glyphs) {
            out.Glyph(place(g.min), place(g.max), g.uvMin, g.uvMax, distance, outline * tint, grow);
        }
    }
    const Color drawColor = DrawColor();
    for (const PlacedGlyph& g : glyphs)
        out.Glyph(place(g.min), place(g.max), g.uvMin, g.uvMax, distance, drawColor);
}

}  // namespace engine
