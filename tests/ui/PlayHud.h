// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace ui_test {

// The play screen's controls as the house scene lays them out (authored at 1920x1080): the tally bar with
// both cats, the music, sound and exit buttons, the hint bulb, an instruction, the action prompt, the
// joystick, and the jump, sprint and hide buttons, over an invisible look zone. With `backdrop` a plain wall
// and floor stand in for the house behind.
struct PlayHud {
    // These pointers are null until BuildPlayHud sets them. They point at components that live on
    // the scene's nodes, so they must not be deleted here or used after those nodes are gone.
    engine::Canvas* canvas = nullptr;
    engine::OnScreenStick* stick = nullptr;
    engine::OnScreenButton* jump = nullptr;
    engine::OnScreenButton* sprint = nullptr;
    engine::UiButton* prompt = nullptr;
    engine::TouchZone* look = nullptr;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8A3D gives 255/255 = 1.0, 138/255 = 0.54 and
// 61/255 = 0.24. Bits above the lowest 24 are masked away, so opacity can come only from `alpha`.
inline engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Pins an image by its centre to one point of the parent. `position` runs from that point to the
// image's centre, with y upwards: anchor {0, 1}, position {290, -90} and size {500, 120} cover x
// 40 to 540 and leave 30 units free above. The image comes back by reference so that callers can
// set the rest, such as corner radius or shadow.
inline engine::UiImage& HudImage(engine::Scene& scene, engine::Node& parent, const std::string& name,
                                 engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                 engine::UiImage::Shape shape, engine::Color color) {
    engine::Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<engine::UiRect>();
    // With both anchors on one point, sizeDelta is the whole size. If they differed, the parent's
    // size would be added to it.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = node.AddComponent<engine::UiImage>();
    image.shape = shape;
    image.color = color;
    return image;
}

// Adds a label that stretches with its parent instead of having a size of its own.
inline engine::UiText& HudText(engine::Scene& scene, engine::Node& parent, const std::string& name,
                               const std::string& text, float size, engine::Color color) {
    engine::Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<engine::UiRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // On stretched anchors a negative sizeDelta is a margin: in a parent of 700x120 the text gets
    // 652x100.
    rect.sizeDelta = {-48.0f, -20.0f};
    auto& label = node.AddComponent<engine::UiText>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    return label;
}

// A round white button with an icon and a soft shadow.
inline engine::UiImage& RoundButton(engine::Scene& scene, engine::Node& parent, const std::string& name,
                                    engine::Vec2 anchor, engine::Vec2 position, float diameter, engine::UiIcon icon,
                                    engine::Color fill, engine::Color iconColor) {
    // This makes only the picture. A caller that wants input adds the UiButton or OnScreenButton
    // to the returned image's node.
    engine::UiImage& image = HudImage(scene, parent, name, anchor, position, {diameter, diameter},
                                      engine::UiImage::Shape::Circle, fill);
    image.icon = icon;
    image.iconColor = iconColor;
    image.iconScale = 0.56f;
    image.shadow = Hex(0x5A3A22, 0.35f);
    return image;
}

// Creation order matters here: a later sibling is drawn over the earlier ones and is hit first, so
// backdrop, look zone and controls must be made in that order. Handles go into the result only for
// the parts PlayHud names; others, such as Hint and Hide, have to be found by node path.
inline PlayHud BuildPlayHud(engine::Scene& scene, bool backdrop) {
    using engine::UiIcon;
    using Shape = engine::UiImage::Shape;
    PlayHud hud;
    engine::Node& root = scene.CreateNode("PlayCanvas");
    hud.canvas = &root.AddComponent<engine::Canvas>();
    const engine::Color brown = Hex(0x6B4A3A);
    const engine::Color cream = Hex(0xFFF8EE);

    if (backdrop) {
        // Centred at 190 with a height of 380, the floor reaches from the bottom edge up to 380.
        // The width of 4000 keeps the sides covered on canvases wider than 1920.
        engine::UiImage& floor = HudImage(scene, root, "Floor", {0.5f, 0.0f}, {0.0f, 190.0f}, {4000.0f, 380.0f},
                                          Shape::Rectangle, Hex(0xC98E5A));
        floor.raycastTarget = false;
        // It spans 377 to 399, so it overlaps the floor by 3 units and leaves no gap between them.
        engine::UiImage& skirting = HudImage(scene, root, "Skirting", {0.5f, 0.0f}, {0.0f, 388.0f},
                                             {4000.0f, 22.0f}, Shape::Rectangle, Hex(0xFFF1DC));
        skirting.raycastTarget = false;
        engine::UiImage& window = HudImage(scene, root, "Window", {0.5f, 0.5f}, {-120.0f, 180.0f},
                                           {520.0f, 360.0f}, Shape::RoundedRectangle, Hex(0xBFE3F2));
        window.cornerRadius = 18.0f;
        window.raycastTarget = false;
        engine::UiImage& frame = HudImage(scene, root, "WindowFrame", {0.5f, 0.5f}, {-120.0f, 180.0f},
                                          {540.0f, 380.0f}, Shape::RoundedRectangle, Hex(0xFFFFFF));
        frame.cornerRadius = 24.0f;
        frame.raycastTarget = false;
        // The frame is 20 units larger than the window each way and was made after it, so it would
        // cover it. Taking over the window's index puts the frame just beneath, with a border of
        // 10 units showing all round.
        frame.GetNode().SetSiblingIndex(window.GetNode().SiblingIndex());
    }

    // The look zone lies under everything else.
    engine::UiImage& zone = HudImage(scene, root, "LookZone", {0.75f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1080.0f},
                                     Shape::Rectangle, engine::Color{0.0f});
    // On a 1920x1080 canvas the zone covers x 960 to 1920 over the full height, which is the right
    // half. Its colour has zero alpha, so it is there for touches alone.
    hud.look = &zone.GetNode().AddComponent<engine::TouchZone>();

    // The tally: both cats on a bar; the one with more marks is drawn last.
    engine::UiImage& tally = HudImage(scene, root, "Tally", {0.0f, 1.0f}, {290.0f, -90.0f}, {500.0f, 120.0f},
                                      Shape::RoundedRectangle, Hex(0xFFFFFF, 0.92f));
    // Half the height of 120, which makes the bar's ends full half circles. Track and fill follow
    // the same rule with 13 for 26.
    tally.cornerRadius = 60.0f;
    tally.shadow = Hex(0x5A3A22, 0.3f);
    engine::UiImage& track = HudImage(scene, tally.GetNode(), "Track", {0.5f, 0.5f}, {60.0f, 0.0f}, {330.0f, 26.0f},
                                      Shape::RoundedRectangle, Hex(0xF1D9BD));
    track.cornerRadius = 13.0f;
    // The fill is placed by its centre, so its x must be half its width to start at the track's
    // left end: 90 for 180. Changing the width alone would shift that end.
    engine::UiImage& fill = HudImage(scene, track.GetNode(), "Fill", {0.0f, 0.5f}, {90.0f, 0.0f}, {180.0f, 26.0f},
                                     Shape::RoundedRectangle, Hex(0xFF9F45));
    fill.cornerRadius = 13.0f;
    HudImage(scene, tally.GetNode(), "BlackCat", {0.5f, 0.5f}, {-170.0f, 4.0f}, {100.0f, 100.0f}, Shape::Icon,
             engine::Color{1.0f});
    HudImage(scene, tally.GetNode(), "GingerCat", {0.5f, 0.5f}, {40.0f, 4.0f}, {104.0f, 104.0f}, Shape::Icon,
             engine::Color{1.0f})
        .icon = UiIcon::CatHeadGinger;
    // The lookup goes by node names and the result is used unchecked, so renaming PlayCanvas,
    // Tally or BlackCat means changing this path too.
    scene.Find("/PlayCanvas/Tally/BlackCat")->GetComponent<engine::UiImage>()->icon = UiIcon::CatHeadBlack;

    // The top-right row, and the hint bulb under it.
    RoundButton(scene, root, "Music", {1.0f, 1.0f}, {-350.0f, -90.0f}, 110.0f, UiIcon::MusicNote, cream, brown);
    // The buttons in this row are 110 wide and 130 apart, which leaves 20 units between
    // neighbours.
    RoundButton(scene, root, "Sound", {1.0f, 1.0f}, {-220.0f, -90.0f}, 110.0f, UiIcon::Speaker, cream, brown);
    RoundButton(scene, root, "Exit", {1.0f, 1.0f}, {-90.0f, -90.0f}, 110.0f, UiIcon::Exit, cream, Hex(0xE0584A));
    engine::UiImage& hint = RoundButton(scene, root, "Hint", {1.0f, 1.0f}, {-90.0f, -230.0f}, 110.0f, UiIcon::Hint,
                                        Hex(0xFFD54A), Hex(0xFFFFFF));
    hint.GetNode().AddComponent<engine::UiButton>();

    // The instruction.
    engine::UiImage& note = HudImage(scene, root, "Instruction", {0.5f, 1.0f}, {20.0f, -100.0f}, {700.0f, 120.0f},
                                     Shape::RoundedRectangle, Hex(0xFFF8EE, 0.96f));
    note.cornerRadius = 40.0f;
    note.shadow = Hex(0x5A3A22, 0.3f);
    HudText(scene, note.GetNode(), "Label", "Push the flower pot off the shelf!", 42.0f, brown);

    // The action prompt over an object within reach.
    engine::UiImage& prompt = RoundButton(scene, root, "ActionPrompt", {0.5f, 0.5f}, {260.0f, -40.0f}, 150.0f,
                                          UiIcon::Paw, Hex(0xFF8A3D), Hex(0xFFFFFF));
    // Replaces the 0.56 that RoundButton has just set, so it has to come after that call.
    prompt.iconScale = 0.62f;
    hud.prompt = &prompt.GetNode().AddComponent<engine::UiButton>();
    // As a child of the prompt, the tag moves with it. It hangs from the lower edge: centred 34
    // below with a height of 56, its top is 6 units under the disc.
    engine::UiImage& pill = HudImage(scene, prompt.GetNode(), "Tag", {0.5f, 0.0f}, {0.0f, -34.0f}, {150.0f, 56.0f},
                                     Shape::RoundedRectangle, Hex(0xFFFFFF, 0.95f));
    pill.cornerRadius = 28.0f;
    // HudText's margin would leave only 102x36 of this small pill for the text, so it is reset to
    // give the label all 150x56.
    HudText(scene, pill.GetNode(), "Label", "Push", 34.0f, brown).GetRect()->sizeDelta = {0.0f, 0.0f};

    // The joystick, its knob pulled a little up and right.
    engine::UiImage& base = HudImage(scene, root, "Joystick", {0.0f, 0.0f}, {290.0f, 270.0f}, {330.0f, 330.0f},
                                     Shape::Circle, Hex(0xFFFFFF, 0.28f));
    engine::UiImage& rim = HudImage(scene, base.GetNode(), "Rim", {0.5f, 0.5f}, {0.0f, 0.0f}, {330.0f, 330.0f},
                                    Shape::Ring, Hex(0xFFFFFF, 0.85f));
    rim.ringThickness = 9.0f;
    // The offset is about 54 units long. With the knob's radius of 70 that makes 124, inside the
    // base's radius of 165.
    engine::UiImage& knob = HudImage(scene, base.GetNode(), "Knob", {0.5f, 0.5f}, {44.0f, 32.0f}, {140.0f, 140.0f},
                                     Shape::Circle, Hex(0xFFFFFF));
    knob.shadow = Hex(0x5A3A22, 0.35f);
    knob.icon = UiIcon::Paw;
    knob.iconColor = Hex(0xFFB27A);
    knob.iconScale = 0.55f;
    hud.stick = &base.GetNode().AddComponent<engine::OnScreenStick>();
    // The stick sits on the base and is given the knob's rectangle, so the knob has to be made
    // first.
    hud.stick->knob = knob.GetRect();

    // Jump, sprint and hide at the lower right.
    engine::UiImage& jump = RoundButton(scene, root, "Jump", {1.0f, 0.0f}, {-190.0f, 200.0f}, 210.0f, UiIcon::Jump,
                                        Hex(0xFF8A3D), Hex(0xFFFFFF));
    hud.jump = &jump.GetNode().AddComponent<engine::OnScreenButton>();
    // Centres about 240 units apart, less the radii of 105 and 75, leave some 60 units between
    // jump and sprint. Hide keeps about 38 from jump. Check these distances when moving or
    // resizing one of them.
    engine::UiImage& sprint = RoundButton(scene, root, "Sprint", {1.0f, 0.0f}, {-420.0f, 130.0f}, 150.0f,
                                          UiIcon::Sprint, Hex(0x3DB6B0), Hex(0xFFFFFF));
    hud.sprint = &sprint.GetNode().AddComponent<engine::OnScreenButton>();
    RoundButton(scene, root, "Hide", {1.0f, 0.0f}, {-250.0f, 410.0f}, 150.0f, UiIcon::Box, cream, Hex(0xD39A5E))
        .GetNode()
        .AddComponent<engine::UiButton>();
    return hud;
}

}  // namespace ui_test
