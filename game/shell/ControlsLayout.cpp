// SPDX-License-Identifier: MIT
#include "game/shell/ControlsLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/shell/GameSettings.h"

namespace game {
namespace {
// Places the on-screen controls from three sources: the places the scene was made with, the
// player's stored edits for the screen's shape, and the hand setting. Apply runs at every update,
// reads the store and the screen afresh, and calls Place only when something differs from what it
// last applied. Place works from bases taken once, before anything is moved, so placing again
// never adds up. Edits travel as lists matched by index to Present(), so whoever builds such a
// list must keep that order.
struct ShapeName {
    const char* name;
    float aspect;
};
constexpr ShapeName kShapes[] = {{"4:3", 4.0f / 3.0f},   {"3:2", 1.5f},         {"16:10", 1.6f},
                                 {"16:9", 16.0f / 9.0f}, {"18:9", 2.0f},        {"19.5:9", 19.5f / 9.0f},
                                 {"20:9", 20.0f / 9.0f}, {"21:9", 21.0f / 9.0f}};

std::string KeyName(std::string_view control) {
    std::string name(control);
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}
}  // namespace

const engine::FieldTable& ControlsLayout::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ControlsLayout>()
                                                .Config("controls", &ControlsLayout::controls)
                                                .Config("mirrored", &ControlsLayout::mirrored)
                                                .State("isMirrored", &ControlsLayout::isMirrored)
                                                .State("shape", &ControlsLayout::shape)
                                                .Operation("Apply", &ControlsLayout::Apply)
                                                .Build();
    return table;
}

std::string ControlsLayout::ShapeOf(engine::Vec2 size) {
    // Longer over shorter gives the same answer either way up. The shorter side counts as at least
    // 1, so a screen of size zero does not divide by zero and ends as the first entry, 4:3.
    const float longer = std::max(size.x, size.y);
    const float shorter = std::max(std::min(size.x, size.y), 1.0f);
    const float aspect = longer / shorter;
    const ShapeName* best = &kShapes[0];
    for (const ShapeName& candidate : kShapes) {
        // Compared as logarithms, so too wide by some factor weighs the same as too narrow by it.
        // 1280 by 600 is 2.133, about 0.065 from 18:9 and 0.016 from 19.5:9, so the latter wins. A
        // tie keeps the earlier entry.
        if (std::abs(std::log(aspect / candidate.aspect)) < std::abs(std::log(aspect / best->aspect)))
            best = &candidate;
    }
    return best->name;
}

// Shape 16:9, control A/B and part x give layout_16:9_A.B_x. A change to this form would cut
// players off from the layouts they have stored.
std::string ControlsLayout::Key(std::string_view screenShape, std::string_view control,
                                std::string_view part) {
    return "layout_" + std::string(screenShape) + "_" + KeyName(control) + "_" + std::string(part);
}

ControlsLayout::Edit ControlsLayout::StoredEdit(std::string_view screenShape, std::string_view control) {
    Edit edit;
    // A move of more than the reference screen's size is never written by the game: kept within it.
    edit.offset.x = static_cast<float>(settings::Read(Key(screenShape, control, "x"), -4000, 4000, 0));
    edit.offset.y = static_cast<float>(settings::Read(Key(screenShape, control, "y"), -4000, 4000, 0));
    edit.scale = settings::Read(Key(screenShape, control, "scale"), kMinScale, kMaxScale, 100);
    return edit;
}

// Offsets are rounded to whole units, halves away from zero (12.5 is stored as 13). Nothing is
// flushed here; the layout editor does that when it closes.
void ControlsLayout::StoreEdit(std::string_view screenShape, std::string_view control, const Edit& edit) {
    engine::Prefs::SetInt(Key(screenShape, control, "x"), static_cast<int>(std::lround(edit.offset.x)));
    engine::Prefs::SetInt(Key(screenShape, control, "y"), static_cast<int>(std::lround(edit.offset.y)));
    engine::Prefs::SetInt(Key(screenShape, control, "scale"), std::clamp(edit.scale, kMinScale, kMaxScale));
}

void ControlsLayout::TakeBases() {
    // Reading a second time would take edited or mirrored places for the original ones. A node
    // that appears after the first call therefore gets no base and is not placed.
    if (_taken) return;
    _taken = true;
    const auto take = [&](const std::string& path) {
        // A path listed both as a control and as mirrored gets one base.
        if (BaseOf(path)) return;
        engine::Node* node = GetNode().FindChild(path);
        auto* rect = node ? node->GetComponent<engine::UiRect>() : nullptr;
        if (!rect) return;
        _bases.push_back(Base{path, node, rect->anchorMin, rect->anchorMax, rect->pivot,
                              rect->anchoredPosition, node->GetTransform().LocalScale()});
    };
    for (const std::string& path : controls) take(path);
    for (const std::string& path : mirrored) take(path);
}

const ControlsLayout::Base* ControlsLayout::BaseOf(std::string_view path) const {
    for (const Base& base : _bases) {
        if (base.path == path) return &base;
    }
    return nullptr;
}

std::vector<std::string> ControlsLayout::Present() const {
    std::vector<std::string> found;
    for (const std::string& path : controls) {
        if (GetNode().FindChild(path)) found.push_back(path);
    }
    return found;
}

engine::UiRect* ControlsLayout::RectOf(std::string_view control) const {
    engine::Node* node = GetNode().FindChild(std::string(control));
    return node ? node->GetComponent<engine::UiRect>() : nullptr;
}

bool ControlsLayout::IsMirroredControl(std::string_view control) const {
    return std::find(mirrored.begin(), mirrored.end(), control) != mirrored.end();
}

// Every value is set from the base and none from what stands now, so trial placements can be
// undone by placing again.
void ControlsLayout::PlaceOne(const Base& base, const Edit& edit, bool reflect) {
    engine::Node* node = base.node.Get();
    auto* rect = node ? node->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return;
    const float size = static_cast<float>(std::clamp(edit.scale, kMinScale, kMaxScale)) / 100.0f;
    node->GetTransform().SetLocalScale(base.scale * engine::Vec3{size, size, 1.0f});
    rect->anchorMin = base.anchorMin;
    rect->anchorMax = base.anchorMax;
    rect->pivot = base.pivot;
    rect->anchoredPosition = base.anchoredPosition + edit.offset;
    if (!reflect) return;
    // The same place measured from the other side: anchors, pivot and offset reflected about the middle.
    rect->anchorMin.x = 1.0f - base.anchorMax.x;
    // Minimum and maximum trade roles, which keeps them in order: anchors 0 to 0.25 become 0.75 to
    // 1.
    rect->anchorMax.x = 1.0f - base.anchorMin.x;
    rect->pivot.x = 1.0f - base.pivot.x;
    // Negated after the edit was added, so the edit is mirrored too: a base of 100 moved by 20
    // stands at -120.
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
}

void ControlsLayout::Place(const std::vector<Edit>& edits, bool leftHanded) {
    TakeBases();
    const std::vector<std::string> present = Present();
    for (const Base& base : _bases) {
        // A base that matches no edit, such as a mirrored node that is not a control, keeps its
        // made place and size but is still reflected.
        Edit edit;
        for (std::size_t i = 0; i < present.size() && i < edits.size(); ++i) {
            if (present[i] == base.path) edit = edits[i];
        }
        PlaceOne(base, edit, leftHanded && IsMirroredControl(base.path));
    }
}

std::vector<ControlsLayout::Edit> ControlsLayout::StoredEdits() const {
    const std::string screenShape = ShapeOf(engine::Canvas::ScreenSize());
    std::vector<Edit> edits;
    for (const std::string& path : Present()) edits.push_back(StoredEdit(screenShape, path));
    return edits;
}

void ControlsLayout::OnEnable() {
    // Forgetting what stands makes the Apply below place the controls again whenever any are
    // present.
    _applied.clear();
    Apply();
}

void ControlsLayout::OnUpdate() {
    // The settings, the layout editor and the screen's turn may each change it while playing.
    Apply();
}

void ControlsLayout::Apply() {
    TakeBases();
    const std::string screenShape = ShapeOf(engine::Canvas::ScreenSize());
    const bool left = settings::Read(settings::kLeftHanded, 0, 1, 0) == 1;
    std::vector<Edit> edits = StoredEdits();
    // Only Apply records what it placed. After a direct call to Place this test can still pass, so
    // a caller that tries out a placement has to put the old one back itself.
    if (screenShape == shape && left == _appliedLeft && edits == _applied && !_bases.empty()) return;
    Place(edits, left);
    shape = screenShape;
    isMirrored = left;
    _appliedLeft = left;
    _applied = std::move(edits);
}

}  // namespace game
