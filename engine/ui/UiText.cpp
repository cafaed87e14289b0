// SPDX-License-Identifier: MIT
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/ui/UiPrimitives.h"

namespace engine {

const FieldTable& UiText::Fields() {
    static const FieldTable table = FieldTable::Of<UiText>()
                                        .Inherit(UiGraphic::Fields())
                                        .Config("text", &UiText::text)
                                        .Config("fontSize", &UiText::fontSize)
                                        .Enum("alignment", &UiText::alignment,
                                              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"})
                                        .Config("wrap", &UiText::wrap)
                                        .Config("outline", &UiText::outline);
    return table;
}

void UiText::Build(UiPrimitives& out) const {
    const std::shared_ptr<const Font> font = Font::Default();
    const UiRect* rect = GetRect();
    if (!font || !rect || text.empty()) return;
    const Rect box = rect->ScreenRect();
    const UiSpace space = rect->ScreenSpace();
    const float size = fontSize * std::min(std::abs(space.scale.x), std::abs(space.scale.y)) * pressScale;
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
    for (const PlacedGlyph& g : glyphs) out.Glyph(place(g.min), place(g.max), g.uvMin, g.uvMax, distance, drawColor);
}

}  // namespace engine
