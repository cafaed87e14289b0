// SPDX-License-Identifier: MIT
#include "engine/ui/detail/IconPen.h"

namespace engine::detail {
namespace {

// The house's palette, matched to the models' colours so an icon reads as the thing in the room.
constexpr Color kTerracotta{0.82f, 0.42f, 0.26f, 1.0f};
// FlowerPot also runs this through Shade for its middle leaf, so an edit here moves both leaf
// tones.
constexpr Color kLeaf{0.36f, 0.66f, 0.3f, 1.0f};
// Shared by the lamp's stand, the television's cabinet, the pan's handle and the sausages' rail; a
// change recolours all of them.
constexpr Color kWood{0.5f, 0.3f, 0.17f, 1.0f};
constexpr Color kBrass{0.87f, 0.66f, 0.24f, 1.0f};
constexpr Color kCream{1.0f, 0.95f, 0.78f, 1.0f};
constexpr Color kScreen{0.3f, 0.52f, 0.62f, 1.0f};
constexpr Color kGasBlue{0.24f, 0.48f, 0.96f, 1.0f};
constexpr Color kGasPale{0.66f, 0.85f, 1.0f, 1.0f};
constexpr Color kIron{0.3f, 0.3f, 0.33f, 1.0f};
// Chandelier also uses this for its candle flames, not just Fish.
constexpr Color kGoldfish{1.0f, 0.55f, 0.18f, 1.0f};
constexpr Color kFried{0.86f, 0.62f, 0.26f, 1.0f};
constexpr Color kFridge{0.82f, 0.92f, 0.9f, 1.0f};
constexpr Color kSausage{0.72f, 0.3f, 0.24f, 1.0f};
constexpr Color kFur{0.9f, 0.66f, 0.4f, 1.0f};
constexpr Color kPink{0.95f, 0.6f, 0.62f, 1.0f};
constexpr Color kInk{0.16f, 0.12f, 0.1f, 1.0f};
constexpr Color kTray{0.32f, 0.62f, 0.66f, 1.0f};
constexpr Color kLitter{0.86f, 0.78f, 0.62f, 1.0f};

// Builds the plant from back to front: leaves, pot, rim, then the dark marks on the pot. The outer
// leaves mirror each other at 32 and -32 degrees, so edit them as a pair.
void FlowerPot(IconPen& pen, Color t) {
    pen.Box(-0.3f, 0.34f, 0.13f, 0.34f, 0.13f, Tinted(kLeaf, t), 32.0f);
    pen.Box(0.3f, 0.34f, 0.13f, 0.34f, 0.13f, Tinted(kLeaf, t), -32.0f);
    pen.Box(0.0f, 0.46f, 0.14f, 0.42f, 0.14f, Tinted(Shade(kLeaf, 1.15f), t));
    const Color pot = Tinted(kTerracotta, t);
    // The tapered pot is two triangles that share the diagonal from (-0.5, -0.16) to (0.34,
    // -0.86). Move a shared corner in both calls or the outline breaks.
    pen.Tri(-0.5f, -0.16f, 0.5f, -0.16f, 0.34f, -0.86f, 0.04f, pot);
    pen.Tri(-0.5f, -0.16f, 0.34f, -0.86f, -0.34f, -0.86f, 0.04f, pot);
    // The rim spans y -0.2 to 0.0, so it covers the pot's top edge at -0.16.
    pen.Box(0.0f, -0.1f, 0.58f, 0.1f, 0.05f, Tinted(Shade(kTerracotta, 0.8f), t));
    // This stroke ends where the next begins, at (-0.04, -0.5), which makes one bent mark.
    pen.Line(0.1f, -0.3f, -0.04f, -0.5f, 0.03f, Tinted(Shade(kTerracotta, 0.6f), t));
    pen.Line(-0.04f, -0.5f, 0.08f, -0.7f, 0.03f, Tinted(Shade(kTerracotta, 0.6f), t));
}

// The stand goes first because its top, at y 0.2, reaches behind the shade, whose lower edge is at
// 0.16.
void Lamp(IconPen& pen, Color t) {
    pen.Line(0.0f, 0.2f, 0.0f, -0.74f, 0.06f, Tinted(kWood, t));
    pen.Box(0.0f, -0.82f, 0.34f, 0.08f, 0.06f, Tinted(kWood, t));
    const Color shade = Tinted(kCream, t);
    // Again a four-sided shape from two triangles, here sharing the diagonal from (-0.46, 0.16) to
    // (0.26, 0.8).
    pen.Tri(-0.46f, 0.16f, 0.46f, 0.16f, 0.26f, 0.8f, 0.04f, shade);
    pen.Tri(-0.46f, 0.16f, 0.26f, 0.8f, -0.26f, 0.8f, 0.04f, shade);
    pen.Box(0.0f, 0.16f, 0.46f, 0.04f, 0.03f, Tinted(kBrass, t));
}

// Aerials and feet are drawn before the cabinet so that it hides their inner ends: it spans y
// -0.64 to 0.52, the aerials start at 0.5 and the feet reach up to -0.6.
void Television(IconPen& pen, Color t) {
    pen.Line(0.0f, 0.5f, -0.42f, 0.92f, 0.04f, Tinted(kIron, t));
    pen.Line(0.0f, 0.5f, 0.36f, 0.94f, 0.04f, Tinted(kIron, t));
    pen.Box(-0.5f, -0.72f, 0.08f, 0.12f, 0.04f, Tinted(Shade(kWood, 0.8f), t));
    pen.Box(0.5f, -0.72f, 0.08f, 0.12f, 0.04f, Tinted(Shade(kWood, 0.8f), t));
    pen.Box(0.0f, -0.06f, 0.84f, 0.58f, 0.16f, Tinted(kWood, t));
    // The screen sits left of centre, from x -0.68 to 0.4, which leaves a strip of cabinet for the
    // two knobs at 0.6.
    pen.Box(-0.14f, -0.06f, 0.54f, 0.44f, 0.14f, Tinted(kScreen, t));
    pen.Line(-0.44f, 0.2f, -0.24f, 0.3f, 0.04f, Tinted(Shade(kScreen, 1.5f), t));
    pen.Circle(0.6f, 0.16f, 0.08f, Tinted(kBrass, t));
    pen.Circle(0.6f, -0.14f, 0.08f, Tinted(kBrass, t));
}

void Chandelier(IconPen& pen, Color t) {
    const Color brass = Tinted(kBrass, t);
    pen.Line(0.0f, 0.98f, 0.0f, 0.3f, 0.04f, Tinted(Shade(kBrass, 0.7f), t));
    pen.Arc(0.0f, 0.34f, 0.62f, 0.09f, 62.0f, -90.0f, brass);
    for (float x : {-0.62f, 0.0f, 0.62f}) {
        // The middle candle stands lower than the outer two. The exact comparison works because x
        // is copied straight from the list's 0.0f.
        const float base = x == 0.0f ? -0.14f : 0.1f;
        // Candle and flame are both measured from base, so they move together: the middle candle
        // spans y -0.15 to 0.15 and its flame 0.2 to 0.42.
        pen.Box(x, base + 0.14f, 0.07f, 0.15f, 0.03f, Tinted(kCream, t));
        pen.Tri(x - 0.07f, base + 0.34f, x + 0.07f, base + 0.34f, x, base + 0.56f, 0.03f,
                Tinted(kGoldfish, t));
    }
    pen.Circle(0.0f, -0.4f, 0.16f, brass);
    pen.Circle(-0.34f, -0.36f, 0.06f, Tinted(kGasPale, t));
    pen.Circle(0.34f, -0.36f, 0.06f, Tinted(kGasPale, t));
    pen.Circle(0.0f, -0.68f, 0.07f, Tinted(kGasPale, t));
}

// Two nested drops, each a circle and a triangle of one colour so that no seam shows. The pale
// pair must follow the blue pair, which would otherwise cover it.
void Flame(IconPen& pen, Color t) {
    pen.Circle(0.0f, -0.2f, 0.46f, Tinted(kGasBlue, t));
    pen.Tri(-0.44f, -0.12f, 0.44f, -0.12f, 0.0f, 0.86f, 0.1f, Tinted(kGasBlue, t));
    pen.Circle(0.0f, -0.28f, 0.26f, Tinted(kGasPale, t));
    pen.Tri(-0.24f, -0.24f, 0.24f, -0.24f, 0.0f, 0.36f, 0.06f, Tinted(kGasPale, t));
    pen.Box(0.0f, -0.8f, 0.66f, 0.08f, 0.06f, Tinted(kIron, t));
}

// Every offset and radius is multiplied by size, so one drawing serves Fish at 1.0 and Pan at
// 0.62. The body colour arrives already tinted and is only shaded here; t is applied to the eye
// alone, since tinting the body again would apply it twice.
void FishShape(IconPen& pen, float x, float y, float size, Color body, Color t) {
    pen.Tri(x + 0.36f * size, y, x + 0.84f * size, y + 0.4f * size, x + 0.84f * size, y - 0.4f * size,
            0.06f * size, Shade(body, 0.85f));
    // Drawn after the tail to cover its tip: at size 1 the body reaches x 0.46 and the tail starts
    // at 0.36.
    pen.Box(x - 0.1f * size, y, 0.56f * size, 0.36f * size, 0.35f * size, body);
    pen.Tri(x - 0.16f * size, y + 0.28f * size, x + 0.16f * size, y + 0.3f * size, x + 0.04f * size,
            y + 0.54f * size, 0.04f * size, Shade(body, 0.85f));
    pen.Circle(x - 0.4f * size, y + 0.08f * size, 0.07f * size, Tinted(kInk, t));
}

void Fish(IconPen& pen, Color t) {
    FishShape(pen, 0.0f, 0.0f, 1.0f, Tinted(kGoldfish, t), t);
}

// The handle starts at x 0.38, inside the pan's edge at 0.44, so the disc drawn after it hides the
// joint.
void Pan(IconPen& pen, Color t) {
    pen.Line(0.38f, -0.12f, 0.96f, -0.12f, 0.1f, Tinted(kWood, t));
    pen.Circle(-0.18f, -0.12f, 0.62f, Tinted(kIron, t));
    pen.Circle(-0.18f, -0.12f, 0.5f, Tinted(Shade(kIron, 1.4f), t));
    // At 0.62 the fish runs from about x -0.61 to 0.32, which just fits the lighter inner disc,
    // -0.68 to 0.32.
    FishShape(pen, -0.2f, -0.12f, 0.62f, Tinted(kFried, t), t);
    pen.Arc(-0.36f, 0.66f, 0.12f, 0.05f, 60.0f, 0.0f, Tinted(kLitter, t));
    pen.Arc(-0.04f, 0.7f, 0.12f, 0.05f, 60.0f, 180.0f, Tinted(kLitter, t));
}

void Fridge(IconPen& pen, Color t) {
    pen.Box(0.0f, 0.0f, 0.54f, 0.92f, 0.14f, Tinted(kFridge, t));
    // The door line ends at the body's half width of 0.54, so change both together. One handle
    // lies above it and one below.
    pen.Line(-0.54f, 0.24f, 0.54f, 0.24f, 0.025f, Tinted(Shade(kFridge, 0.7f), t));
    pen.Line(0.34f, 0.44f, 0.34f, 0.72f, 0.05f, Tinted(kIron, t));
    pen.Line(0.34f, 0.02f, 0.34f, -0.46f, 0.05f, Tinted(kIron, t));
}

// Draws one sausage as a thick stroke with a thin highlight from 20% to 60% of its length. The
// highlight is lifted by 0.4 r straight up, not at right angles to the stroke: for r 0.26 that is
// 0.104.
void Link(IconPen& pen, float x0, float y0, float x1, float y1, float r, Color t) {
    pen.Line(x0, y0, x1, y1, r, Tinted(kSausage, t));
    pen.Line(x0 + (x1 - x0) * 0.2f, y0 + (y1 - y0) * 0.2f + r * 0.4f, x0 + (x1 - x0) * 0.6f,
             y0 + (y1 - y0) * 0.6f + r * 0.4f, r * 0.22f, Tinted(Shade(kSausage, 1.35f), t));
}

void Sausages(IconPen& pen, Color t) {
    pen.Line(-0.9f, 0.7f, 0.9f, 0.7f, 0.04f, Tinted(kWood, t));
    Link(pen, -0.56f, 0.5f, -0.64f, -0.1f, 0.16f, t);
    Link(pen, -0.5f, -0.42f, 0.02f, -0.6f, 0.16f, t);
    Link(pen, 0.32f, -0.44f, 0.6f, 0.04f, 0.16f, t);
    // The knots are placed by hand near the links' ends, so moving a link means moving its knots
    // too.
    const Color knot = Tinted(Shade(kSausage, 0.7f), t);
    pen.Circle(-0.56f, 0.62f, 0.06f, knot);
    pen.Circle(-0.62f, -0.3f, 0.06f, knot);
    pen.Circle(0.18f, -0.56f, 0.06f, knot);
}

void Sausage(IconPen& pen, Color t) {
    Link(pen, -0.58f, -0.36f, 0.54f, 0.36f, 0.26f, t);
    const Color knot = Tinted(Shade(kSausage, 0.7f), t);
    // Each knot's centre lies about 0.26 beyond the stroke's end, the same as the radius given to
    // Link.
    pen.Circle(-0.8f, -0.5f, 0.08f, knot);
    pen.Circle(0.76f, 0.5f, 0.08f, knot);
}

// Ears come first so that the head, whose top is at y 0.54, overlaps their lower part. The
// features come last, in pairs mirrored about x 0.
void Hamster(IconPen& pen, Color t) {
    pen.Circle(-0.44f, 0.5f, 0.18f, Tinted(kFur, t));
    pen.Circle(0.44f, 0.5f, 0.18f, Tinted(kFur, t));
    pen.Circle(-0.44f, 0.5f, 0.09f, Tinted(kPink, t));
    pen.Circle(0.44f, 0.5f, 0.09f, Tinted(kPink, t));
    pen.Box(0.0f, -0.08f, 0.7f, 0.62f, 0.58f, Tinted(kFur, t));
    pen.Box(0.0f, -0.34f, 0.42f, 0.32f, 0.3f, Tinted(kCream, t));
    pen.Circle(-0.24f, 0.06f, 0.08f, Tinted(kInk, t));
    pen.Circle(0.24f, 0.06f, 0.08f, Tinted(kInk, t));
    pen.Circle(0.0f, -0.1f, 0.06f, Tinted(kPink, t));
    pen.Circle(-0.46f, -0.16f, 0.1f, Tinted(Shade(kPink, 1.05f), t));
    pen.Circle(0.46f, -0.16f, 0.1f, Tinted(Shade(kPink, 1.05f), t));
}

void LitterBox(IconPen& pen, Color t) {
    const Color litter = Tinted(kLitter, t);
    pen.Circle(-0.5f, 0.3f, 0.08f, litter);
    pen.Circle(-0.18f, 0.56f, 0.07f, litter);
    pen.Circle(0.2f, 0.42f, 0.09f, litter);
    pen.Circle(0.52f, 0.66f, 0.07f, litter);
    pen.Circle(0.62f, 0.22f, 0.06f, litter);
    pen.Box(0.0f, -0.02f, 0.64f, 0.1f, 0.08f, litter);
    pen.Box(0.0f, -0.46f, 0.8f, 0.34f, 0.12f, Tinted(kTray, t));
    pen.Box(0.0f, -0.14f, 0.9f, 0.08f, 0.06f, Tinted(Shade(kTray, 0.8f), t));
}

}  // namespace

// Picks the drawing for a household icon and passes the tint on. The functions can share their
// names with the enumerators because UiIcon is a scoped enum.
void HouseIcon(IconPen& pen, UiIcon icon, Color tint) {
    switch (icon) {
        case UiIcon::FlowerPot:
            FlowerPot(pen, tint);
            break;
        case UiIcon::Lamp:
            Lamp(pen, tint);
            break;
        case UiIcon::Television:
            Television(pen, tint);
            break;
        case UiIcon::Chandelier:
            Chandelier(pen, tint);
            break;
        case UiIcon::Flame:
            Flame(pen, tint);
            break;
        case UiIcon::Fish:
            Fish(pen, tint);
            break;
        case UiIcon::Pan:
            Pan(pen, tint);
            break;
        case UiIcon::Fridge:
            Fridge(pen, tint);
            break;
        case UiIcon::Sausages:
            Sausages(pen, tint);
            break;
        case UiIcon::Sausage:
            Sausage(pen, tint);
            break;
        case UiIcon::Hamster:
            Hamster(pen, tint);
            break;
        case UiIcon::LitterBox:
            LitterBox(pen, tint);
            break;
        // Any other icon appends nothing here, so a new household icon needs its own case.
        default:
            break;
    }
}

}  // namespace engine::detail
