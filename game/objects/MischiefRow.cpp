// SPDX-License-Identifier: MIT
#include "game/objects/MischiefRow.h"

#include "engine/flow/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/objects/MischiefStyle.h"

namespace game {

// Builds one line of the list from code: a disc with the icon, the label and the round check, each
// a child node of the row. OnCreate makes them once and keeps the label and the check, which
// ShowDone then recolours whenever the state changes. ShowDone therefore needs OnCreate to have
// run.
const engine::FieldTable& MischiefRow::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<MischiefRow>()
                                                .Enum("mischief", &MischiefRow::mischief, MischiefKindNames())
                                                .Config("label", &MischiefRow::label)
                                                .Enum("icon", &MischiefRow::icon, engine::UiIconNames())
                                                .State("done", &MischiefRow::done)
                                                .Build();
    return table;
}

void MischiefRow::OnCreate() {
    using engine::UiImage;
    engine::Scene& scene = GetScene();
    engine::Node& row = GetNode();
    auto* rect = GetComponent<engine::UiRect>();
    if (!rect) rect = &row.AddComponent<engine::UiRect>();
    // The size is set even on a rectangle that came with the node, because the list spaces its
    // rows by this same constant.
    rect->sizeDelta = style::kRowSize;
    const float height = style::kRowSize.y;

    UiImage& disc =
        style::Image(scene, row, "Icon", {0.0f, 0.5f}, {height * 0.5f, 0.0f}, engine::Vec2{height});
    disc.shape = UiImage::Shape::Circle;
    disc.color = style::kSand;
    disc.icon = icon;
    disc.iconScale = 0.78f;

    engine::UiText& text = style::Text(scene, row, "Label", label, 40.0f, style::kBrown);
    auto* textRect = text.GetRect();
    textRect->anchorMin = {0.0f, 0.0f};
    textRect->anchorMax = {1.0f, 1.0f};
    textRect->pivot = {0.0f, 0.5f};
    textRect->anchoredPosition = {height + 16.0f, 0.0f};
    // The anchors stretch over the row, so this is added to its width: -76 - 60 - 12 = -148 leaves
    // 482 of 630. The label runs from 76 to 558, short of the check, whose left edge is at 600 -
    // 21.6 = 578.4.
    textRect->sizeDelta = {-(height + 16.0f) - height - 12.0f, 0.0f};
    text.alignment = engine::TextAlignment::MiddleLeft;
    text.wrap = false;
    _label = &text;

    UiImage& check =
        style::Image(scene, row, "Check", {1.0f, 0.5f}, {-height * 0.5f, 0.0f}, engine::Vec2{height * 0.72f});
    check.shape = UiImage::Shape::Circle;
    check.iconColor = style::kWhite;
    check.iconScale = 0.62f;
    _check = &check;
    // Comes last because it uses both `_label` and `_check`.
    ShowDone(done, false);
}

void MischiefRow::ShowDone(bool isDone, bool pop) {
    done = isDone;
    engine::UiImage& check = *_check;
    check.shape = isDone ? engine::UiImage::Shape::Circle : engine::UiImage::Shape::Ring;
    check.ringThickness = 5.0f;
    check.color = isDone ? style::kOrange : style::kSandDark;
    check.icon = isDone ? engine::UiIcon::Tick : engine::UiIcon::None;
    _label->color = isDone ? style::kBrownSoft : style::kBrown;
    if (!pop) return;
    engine::Node& node = check.GetNode();
    // Starts oversized and shrinks to 1, so the tick seems to land on the row.
    node.GetTransform().SetLocalScale(engine::Vec3{1.8f});
    engine::tween::Scale(node, engine::Vec3{1.0f}, 0.35f).SetEase(engine::Ease::OutBack);
}

}  // namespace game
