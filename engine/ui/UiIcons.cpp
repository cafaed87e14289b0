// SPDX-License-Identifier: MIT
#include "engine/ui/UiIcons.h"

#include "engine/ui/detail/IconPen.h"

namespace engine {
namespace {

using Pen = detail::IconPen;
using detail::Shade;
using detail::Tinted;

// Draws icons out of simple boxes, triangles, lines, circles and arcs. AppendIcon wraps the
// output, centre and radius in a pen, then picks a drawing function by icon. Those functions give
// their points relative to the icon's centre, within about -1 to 1, and leave placing and scaling
// to the pen. Shapes are appended in call order and later ones lie over earlier ones, so the order
// of calls is part of the picture.
void Paw(Pen& pen, Color c) {
    pen.Box(0.0f, -0.36f, 0.44f, 0.34f, 0.30f, c);
    pen.Box(-0.62f, 0.12f, 0.17f, 0.22f, 0.17f, c, 25.0f);
    pen.Box(-0.22f, 0.52f, 0.18f, 0.23f, 0.18f, c, 8.0f);
    pen.Box(0.22f, 0.52f, 0.18f, 0.23f, 0.18f, c, -8.0f);
    pen.Box(0.62f, 0.12f, 0.17f, 0.22f, 0.17f, c, -25.0f);
}

// An upward arrow over a ground line. The shaft stops at y -0.42 and the line lies at -0.78, which
// keeps the two apart.
void Jump(Pen& pen, Color c) {
    pen.Tri(-0.62f, 0.02f, 0.62f, 0.02f, 0.0f, 0.72f, 0.08f, c);
    pen.Line(0.0f, 0.1f, 0.0f, -0.42f, 0.17f, c);
    pen.Line(-0.62f, -0.78f, 0.62f, -0.78f, 0.09f, c);
}

// Two chevrons pointing right; the second is the first moved 0.7 to the right, as in -0.62 to
// 0.08.
void Sprint(Pen& pen, Color c) {
    const float r = 0.13f;
    pen.Line(-0.62f, 0.52f, -0.12f, 0.0f, r, c);
    pen.Line(-0.12f, 0.0f, -0.62f, -0.52f, r, c);
    pen.Line(0.08f, 0.52f, 0.58f, 0.0f, r, c);
    pen.Line(0.58f, 0.0f, 0.08f, -0.52f, r, c);
}

void CardboardBox(Pen& pen, Color c) {
    const Color dark = Shade(c, 0.72f);
    // The flaps come first so that the body and the rim, drawn later, cover their inner ends.
    // Their angles are opposite to mirror them.
    pen.Box(-0.48f, 0.44f, 0.34f, 0.09f, 0.05f, dark, 24.0f);
    pen.Box(0.48f, 0.44f, 0.34f, 0.09f, 0.05f, dark, -24.0f);
    pen.Box(0.0f, -0.24f, 0.72f, 0.52f, 0.08f, c);
    pen.Box(0.0f, 0.2f, 0.78f, 0.12f, 0.06f, dark);
    pen.Box(0.0f, -0.12f, 0.1f, 0.3f, 0.02f, Shade(c, 0.85f));
}

void Exit(Pen& pen, Color c) {
    pen.Box(-0.3f, 0.0f, 0.42f, 0.72f, 0.1f, c, 0.0f, 0.15f);
    // The shaft runs to x 0.62 while the head starts at 0.45, so they overlap and leave no seam.
    pen.Line(-0.1f, 0.0f, 0.62f, 0.0f, 0.11f, c);
    pen.Tri(0.45f, 0.32f, 0.45f, -0.32f, 0.9f, 0.0f, 0.06f, c);
}

void Hint(Pen& pen, Color c) {
    pen.Circle(0.0f, 0.22f, 0.5f, c);
    pen.Box(0.0f, -0.3f, 0.26f, 0.2f, 0.06f, c);
    pen.Box(0.0f, -0.6f, 0.25f, 0.07f, 0.07f, Shade(c, 0.8f));
    pen.Box(0.0f, -0.78f, 0.15f, 0.07f, 0.07f, Shade(c, 0.8f));
    // The highlight stays white whatever the tint, but takes its alpha from it: an alpha of 0.5
    // gives 0.35, so it fades with the rest.
    pen.Line(-0.14f, 0.36f, -0.22f, 0.08f, 0.05f, Color{1.0f, 1.0f, 1.0f, c.a * 0.7f});
}

// One colour for each part of a cat's head, so that both cats share the shapes in CatHead.
struct CatColours {
    Color fur;
    Color stripes;
    Color innerEar;
    Color eyes;
    Color nose;
};

// Drawn from back to front: ears, then the face over their lower edges, then stripes, eyes,
// pupils, glints, nose and mouth. Moving the face later would hide the features.
void CatHead(Pen& pen, const CatColours& k) {
    pen.Tri(-0.84f, 0.12f, -0.66f, 0.92f, -0.1f, 0.48f, 0.06f, k.fur);
    pen.Tri(0.84f, 0.12f, 0.66f, 0.92f, 0.1f, 0.48f, 0.06f, k.fur);
    pen.Tri(-0.66f, 0.28f, -0.6f, 0.72f, -0.3f, 0.46f, 0.04f, k.innerEar);
    pen.Tri(0.66f, 0.28f, 0.6f, 0.72f, 0.3f, 0.46f, 0.04f, k.innerEar);
    pen.Box(0.0f, -0.12f, 0.84f, 0.66f, 0.56f, k.fur);
    pen.Line(0.0f, 0.48f, 0.0f, 0.28f, 0.055f, k.stripes);
    pen.Line(-0.2f, 0.44f, -0.16f, 0.28f, 0.05f, k.stripes);
    pen.Line(0.2f, 0.44f, 0.16f, 0.28f, 0.05f, k.stripes);
    pen.Box(-0.34f, -0.04f, 0.15f, 0.17f, 0.15f, k.eyes);
    pen.Box(0.34f, -0.04f, 0.15f, 0.17f, 0.15f, k.eyes);
    // The pupil is the same near-black for both cats; only its alpha follows the eyes.
    const Color pupil{0.08f, 0.07f, 0.08f, k.eyes.a};
    pen.Box(-0.34f, -0.04f, 0.05f, 0.13f, 0.05f, pupil);
    pen.Box(0.34f, -0.04f, 0.05f, 0.13f, 0.05f, pupil);
    // Both glints sit 0.04 right of and 0.07 above their eye's centre (-0.34 to -0.3, 0.34 to
    // 0.38). They are shifted alike, not mirrored, as if lit from one side.
    pen.Circle(-0.3f, 0.03f, 0.035f, Color{1.0f, 1.0f, 1.0f, k.eyes.a});
    pen.Circle(0.38f, 0.03f, 0.035f, Color{1.0f, 1.0f, 1.0f, k.eyes.a});
    pen.Tri(-0.11f, -0.3f, 0.11f, -0.3f, 0.0f, -0.42f, 0.03f, k.nose);
    // The two arcs sit 0.08 either side of the middle, level with the nose's lower tip at y -0.42.
    pen.Arc(-0.08f, -0.42f, 0.08f, 0.045f, 80.0f, -90.0f, k.stripes);
    pen.Arc(0.08f, -0.42f, 0.08f, 0.045f, 80.0f, -90.0f, k.stripes);
}

void Speaker(Pen& pen, Color c) {
    pen.Box(-0.58f, 0.0f, 0.18f, 0.24f, 0.06f, c);
    pen.Tri(-0.52f, 0.0f, 0.0f, 0.56f, 0.0f, -0.56f, 0.07f, c);
    // Both sound waves share one centre and differ in size, which keeps them concentric.
    pen.Arc(0.02f, 0.0f, 0.4f, 0.13f, 42.0f, 0.0f, c);
    pen.Arc(0.02f, 0.0f, 0.72f, 0.13f, 46.0f, 0.0f, c);
}

// A clipboard with three ticked lines: the list of mischief.
void List(Pen& pen, Color c) {
    pen.Box(0.0f, -0.06f, 0.62f, 0.8f, 0.14f, c, 0.0f, 0.11f);
    pen.Box(0.0f, 0.74f, 0.28f, 0.12f, 0.08f, c);
    // Each y is one row, 0.42 below the last; the tick and its text line are placed relative to
    // it.
    for (float y : {0.36f, -0.06f, -0.48f}) {
        pen.Line(-0.38f, y, -0.27f, y - 0.1f, 0.055f, c);
        pen.Line(-0.27f, y - 0.1f, -0.1f, y + 0.1f, 0.055f, c);
        pen.Line(0.06f, y, 0.36f, y, 0.06f, c);
    }
}

// Both strokes share the point (-0.16, -0.4), which forms the corner.
void Tick(Pen& pen, Color c) {
    pen.Line(-0.56f, 0.02f, -0.16f, -0.4f, 0.14f, c);
    pen.Line(-0.16f, -0.4f, 0.6f, 0.46f, 0.14f, c);
}

void MusicNote(Pen& pen, Color c) {
    pen.Box(-0.42f, -0.56f, 0.25f, 0.18f, 0.18f, c, 22.0f);
    pen.Box(0.44f, -0.4f, 0.25f, 0.18f, 0.18f, c, 22.0f);
    // Each stem stands 0.2 right of its note head's centre: -0.42 gives -0.22, and 0.44 gives
    // 0.64. The beam below uses the same two x values, so moving a head means moving its stem and
    // the beam's end.
    pen.Line(-0.22f, -0.5f, -0.22f, 0.52f, 0.075f, c);
    pen.Line(0.64f, -0.34f, 0.64f, 0.7f, 0.075f, c);
    pen.Line(-0.22f, 0.55f, 0.64f, 0.72f, 0.13f, c);
}

}  // namespace

// The list is built on the first call and shared by reference afterwards. Its names match the
// UiIcon values, not the drawing functions: "Box" is drawn by CardboardBox.
const std::vector<std::string>& UiIconNames() {
    static const std::vector<std::string> names = {
        "None",          "Paw",          "Jump",       "Sprint",    "Box",  "Exit", "Hint",
        "CatHeadGinger", "CatHeadBlack", "Speaker",    "MusicNote", "List", "Tick", "FlowerPot",
        "Lamp",          "Television",   "Chandelier", "Flame",     "Fish", "Pan",  "Fridge",
        "Sausages",      "Sausage",      "Hamster",    "LitterBox"};
    return names;
}

void AppendIcon(UiPrimitives& out, UiIcon icon, Vec2 center, float radius, Color tint) {
    Pen pen(out, center, radius);
    switch (icon) {
        case UiIcon::None: break;
        case UiIcon::Paw: Paw(pen, tint); break;
        case UiIcon::Jump: Jump(pen, tint); break;
        case UiIcon::Sprint: Sprint(pen, tint); break;
        case UiIcon::Box: CardboardBox(pen, tint); break;
        case UiIcon::Exit: Exit(pen, tint); break;
        case UiIcon::Hint: Hint(pen, tint); break;
        case UiIcon::CatHeadGinger:
            // The colours are given in CatColours' field order: fur, stripes, inner ear, eyes,
            // nose. Each passes through Tinted, so the caller's tint reaches every part.
            CatHead(pen, CatColours{Tinted({0.96f, 0.58f, 0.22f, 1.0f}, tint), Tinted({0.78f, 0.36f, 0.1f, 1.0f}, tint),
                                    Tinted({1.0f, 0.74f, 0.7f, 1.0f}, tint), Tinted({0.45f, 0.78f, 0.3f, 1.0f}, tint),
                                    Tinted({0.93f, 0.45f, 0.5f, 1.0f}, tint)});
            break;
        case UiIcon::CatHeadBlack:
            CatHead(pen, CatColours{Tinted({0.17f, 0.16f, 0.2f, 1.0f}, tint), Tinted({0.32f, 0.3f, 0.36f, 1.0f}, tint),
                                    Tinted({0.55f, 0.36f, 0.42f, 1.0f}, tint), Tinted({0.98f, 0.82f, 0.22f, 1.0f}, tint),
                                    Tinted({0.7f, 0.42f, 0.48f, 1.0f}, tint)});
            break;
        case UiIcon::Speaker: Speaker(pen, tint); break;
        case UiIcon::MusicNote: MusicNote(pen, tint); break;
        case UiIcon::List: List(pen, tint); break;
        case UiIcon::Tick: Tick(pen, tint); break;
        // Icons without a case above, such as FlowerPot or Fridge, go to HouseIcon. A new UiIcon
        // value lands there too until it gets its own case.
        default: detail::HouseIcon(pen, icon, tint); break;
    }
}

}  // namespace engine
