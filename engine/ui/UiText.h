// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// Text on a canvas, in the game's font, laid out in its rectangle: aligned, optionally wrapped between words,
// at a size in canvas units. Labels take no hits by default, so a label on a button lets the press through.
//
// The player's text size (TextScale) makes every label larger, each as far as its rectangle holds it, so a
// larger text never spills over the controls beside it; a label that already overflows at its own size
// keeps that size.
//
// Unlike other graphics, text takes no part in the graphic ray cast unless content says so.
class UiText : public UiGraphic {
public:
    UiText() { raycastTarget = false; }

    std::string text;                                       // what it says (UTF-8)
    float fontSize = 36.0f;                                 // letter height, canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;  // where the lines sit in the rectangle
    bool wrap = true;                                       // break lines between words to fit the width
    Color outline{0.0f};  // soft outline behind the letters; alpha 0 draws none

    static const FieldTable& Fields();

    // The player's text size, a factor on every label (1 = as laid out; kept between 1 and 2).
    static float TextScale();
    static void SetTextScale(float scale);

    // The letter height it is drawn at, screen pixels (before a press shrinks it): its size on the screen,
    // grown by the text size as far as its rectangle holds the text.
    float DrawnSize() const;

    void Build(UiPrimitives& out) const override;

private:
    // The largest size up to the text size's growth of `base` that `box` holds.
    float FittedSize(const Font& font, float base, const Rect& box) const;

    // The last fitted size and what it was fitted for: a label whose words, rectangle and size stay the
    // same is not laid out again each frame.
    struct Fitted {
        std::string text;
        Vec2 box{0.0f};
        float base = 0.0f;
        float scale = 0.0f;
        bool wrap = true;
        float size = 0.0f;
    };
    mutable Fitted _fitted;
};

}  // namespace engine
