// SPDX-License-Identifier: MIT
#include "game/shell/ControlsLayoutEditor.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SoundCaptions.h"

namespace game {
namespace {
// Lets the player drag and resize the controls on the play screen itself. Open takes the control
// paths and their edits as two lists with the same indices, and the selected index points into
// both. A drag or a resize builds a changed copy of the edits and gives it to TryEdits, which has
// IsClear place the real controls for both hands, measure them on the screen and put the old edits
// back. Only a copy that passes becomes current and is stored; otherwise the control stays where
// it was. Reset alone skips that test.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}
}  // namespace

const engine::FieldTable& ControlsLayoutEditor::Fields() {
    using E = ControlsLayoutEditor;
    static const engine::FieldTable table = engine::FieldTable::Of<E>()
                                                .Inherit(UiControl::Fields())
                                                .Config("layout", &E::layout)
                                                .Config("captions", &E::captions)
                                                .Config("keepClear", &E::keepClear)
                                                .Config("panel", &E::panel)
                                                .Config("frames", &E::frames)
                                                .Config("frameColor", &E::frameColor)
                                                .Config("selectedColor", &E::selectedColor)
                                                .Config("onClose", &E::onClose)
                                                .State("selected", &E::selected)
                                                .State("touchId", &E::touchId)
                                                .Operation("Open", &E::Open)
                                                .Operation("Close", &E::Close)
                                                .Operation("Smaller", &E::Smaller)
                                                .Operation("Bigger", &E::Bigger)
                                                .Operation("Reset", &E::Reset)
                                                .Build();
    return table;
}

// Read from the store at each call, so a switch of hands made elsewhere counts from the next call
// on.
bool ControlsLayoutEditor::LeftHanded() const {
    return settings::Read(settings::kLeftHanded, 0, 1, 0) == 1;
}

void ControlsLayoutEditor::Open() {
    GetNode().SetActive(true);
    ControlsLayout& controls = *layout;
    // Brings the controls to their stored places first, so that the edits taken below describe
    // what stands on the screen.
    controls.Apply();
    _present = controls.Present();
    _edits = controls.StoredEdits();
    selected = -1;
    touchId = -1;
    _hidden.clear();
    for (const std::string& path : _present) {
        engine::Node* node = controls.GetNode().FindChild(path);
        // A control hidden during play is shown while editing, so that the player can see and drag
        // it. Only those switched on here are remembered; OnDisable must not hide the others.
        if (node && !node->IsActiveSelf()) {
            node->SetActive(true);
            _hidden.push_back(node);
        }
    }
    ShowFrames();
}

void ControlsLayoutEditor::Close() {
    GetNode().SetActive(false);
    // TryEdits and Reset set their values without flushing, so a whole session of dragging costs
    // one flush, done before onClose tells its listeners.
    engine::Prefs::Flush();
    onClose.Invoke(*this);
}

// Drops the finger and hides what Open had to show. Standing here and not in Close, it also covers
// the node being disabled in another way.
void ControlsLayoutEditor::OnDisable() {
    touchId = -1;
    for (const engine::Ref<engine::Node>& node : _hidden) {
        if (engine::Node* control = node.Get()) control->SetActive(false);
    }
    _hidden.clear();
}

// Collects, in screen pixels, what no control may cover: the caption cards on all four sides, the
// keepClear nodes and the editor's own panel. Whatever is absent adds no rectangle.
std::vector<engine::Rect> ControlsLayoutEditor::KeptClear() const {
    std::vector<engine::Rect> rects;
    if (const SoundCaptions* cards = captions.Get()) {
        for (const engine::Vec2 way : {engine::Vec2{-1.0f, 0.0f}, engine::Vec2{1.0f, 0.0f},
                                       engine::Vec2{0.0f, -1.0f}, engine::Vec2{0.0f, 1.0f}}) {
            rects.push_back(cards->CardScreenRect(way));
        }
    }
    if (const ControlsLayout* controls = layout.Get()) {
        for (const std::string& path : keepClear) {
            if (const engine::UiRect* rect = controls->RectOf(path)) rects.push_back(rect->ScreenRect());
        }
    }
    if (const engine::UiRect* own = panel.Get()) rects.push_back(own->ScreenRect());
    return rects;
}

bool ControlsLayoutEditor::IsClear(const std::vector<ControlsLayout::Edit>& edits) {
    ControlsLayout& controls = *layout;
    const std::vector<std::string> present = controls.Present();
    // Measured before the trial placements below, while the current edits still stand.
    const std::vector<engine::Rect> kept = KeptClear();
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    const bool left = LeftHanded();
    bool clear = true;
    // Both hands are tried because only some controls are mirrored: a layout clear for one hand
    // can put a reflected control onto one that stays in place for the other.
    for (const bool hand : {left, !left}) {
        controls.Place(edits, hand);
        std::vector<engine::Rect> placed;
        for (const std::string& path : present) {
            const engine::UiRect* rect = controls.RectOf(path);
            if (!rect) continue;
            const engine::Rect r = rect->ScreenRect();
            if (r.min.x < kScreenMargin || r.min.y < kScreenMargin || r.Max().x > screen.x - kScreenMargin ||
                r.Max().y > screen.y - kScreenMargin) {
                clear = false;
            }
            // Comparing with those already placed checks each pair once. Overlap is strict, so
            // rectangles that merely share an edge pass.
            for (const engine::Rect& other : placed) clear = clear && !Overlap(r, other);
            for (const engine::Rect& other : kept) clear = clear && !Overlap(r, other);
            placed.push_back(r);
        }
    }
    // The trial is undone whatever the result, which is why _edits must hold the accepted layout
    // until the test is over.
    controls.Place(_edits, left);
    return clear;
}

// Takes the edits as a whole or not at all: on false, the list, the store and the screen are as
// before. Drag and Resize rely on this to try one candidate after another.
bool ControlsLayoutEditor::TryEdits(const std::vector<ControlsLayout::Edit>& edits) {
    if (!IsClear(edits)) return false;
    _edits = edits;
    const std::string shape = ControlsLayout::ShapeOf(engine::Canvas::ScreenSize());
    for (std::size_t i = 0; i < _present.size() && i < _edits.size(); ++i)
        ControlsLayout::StoreEdit(shape, _present[i], _edits[i]);
    // IsClear has put the old edits back, so the accepted ones must be placed again.
    layout->Place(_edits, LeftHanded());
    return true;
}

// The move is the finger's whole way since the drag began, not since the last frame. A blocked
// control thus falls in with the finger again once the way is free.
void ControlsLayoutEditor::Drag(engine::Vec2 screenMove) {
    if (selected < 0 || selected >= static_cast<int>(_edits.size())) return;
    const auto index = static_cast<std::size_t>(selected);
    const engine::UiRect* rect = layout->RectOf(_present[index]);
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const float factor = canvas ? canvas->ScaleFactor() : 1.0f;
    // Pixels to canvas units: with a scale factor of 2, 30 pixels are 15 units. The lower bound
    // keeps a factor of zero from dividing.
    engine::Vec2 move = screenMove / std::max(factor, 1e-4f);
    // The layout is kept as a right-handed player sees it: a mirrored control moves the other way in it.
    if (LeftHanded() && layout->IsMirroredControl(_present[index])) move.x = -move.x;
    // Whole canvas units, as stored, so what is checked is what stands after a restart.
    const engine::Vec2 target = glm::round(_dragStartOffset + move);
    const engine::Vec2 now = _edits[index].offset;
    // The whole move if it is clear, else along whichever axis is: the control slides along what it meets.
    for (const engine::Vec2 step : {target, engine::Vec2{target.x, now.y}, engine::Vec2{now.x, target.y}}) {
        // From (0, 0) toward (10, 5) the order is (10, 5), (10, 0), (0, 5), and the first clear
        // one is taken. A step that changes nothing is passed over and stores nothing.
        if (step == now) continue;
        std::vector<ControlsLayout::Edit> next = _edits;
        next[index].offset = step;
        if (TryEdits(next)) return;
    }
}

// Adds percentage points to the selected control's size. If the new size does not fit where the
// control stands, it is tried once more with the control moved in from the screen's edge.
void ControlsLayoutEditor::Resize(int percent) {
    if (selected < 0 || selected >= static_cast<int>(_edits.size())) return;
    const auto index = static_cast<std::size_t>(selected);
    std::vector<ControlsLayout::Edit> next = _edits;
    int& scale = next[index].scale;
    scale = std::clamp(scale + percent, ControlsLayout::kMinScale, ControlsLayout::kMaxScale);
    if (TryEdits(next)) return;
    // Grown against the screen's edge: pushed back in by as much as it grew over it.
    ControlsLayout& controls = *layout;
    controls.Place(next, LeftHanded());
    const engine::UiRect* rect = controls.RectOf(_present[index]);
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!rect || !canvas) {
        // Each way out after the trial placement has to restore the accepted edits, or the refused
        // size would stay on the screen.
        controls.Place(_edits, LeftHanded());
        return;
    }
    const engine::Rect r = rect->ScreenRect();
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    engine::Vec2 push{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // A pixel beyond the margin, so rounding never leaves it a hair outside.
        if (r.min[axis] < kScreenMargin) push[axis] = kScreenMargin + 1.0f - r.min[axis];
        if (r.Max()[axis] > screen[axis] - kScreenMargin)
            push[axis] = screen[axis] - kScreenMargin - 1.0f - r.Max()[axis];
    }
    controls.Place(_edits, LeftHanded());
    // No push means the edge was not the obstacle for this hand; the control then keeps its old
    // size.
    if (push == engine::Vec2{0.0f}) return;
    // An edge 3 pixels past the margin gives a push of 4; with a scale factor of 3 that is 1.33
    // units, rounded up to 2 below.
    engine::Vec2 move = push / std::max(canvas->ScaleFactor(), 1e-4f);
    if (LeftHanded() && controls.IsMirroredControl(_present[index])) move.x = -move.x;
    // Rounded away from the edge, to whole canvas units as stored.
    next[index].offset += glm::sign(move) * glm::ceil(glm::abs(move));
    // The pushed place may still meet another control or fail for the other hand; then neither the
    // size nor the move is kept.
    TryEdits(next);
}

void ControlsLayoutEditor::Smaller() {
    Resize(-kScaleStep);
}
void ControlsLayoutEditor::Bigger() {
    Resize(kScaleStep);
}

void ControlsLayoutEditor::Reset() {
    // Default edits mean no offset and 100 percent. They overwrite the keys of the current shape
    // only, so layouts for other shapes remain.
    std::vector<ControlsLayout::Edit> defaults(_present.size());
    // The game's own layout is clear on every shape; it is taken even if a caption's card moved.
    _edits = defaults;
    const std::string shape = ControlsLayout::ShapeOf(engine::Canvas::ScreenSize());
    for (std::size_t i = 0; i < _present.size(); ++i)
        ControlsLayout::StoreEdit(shape, _present[i], _edits[i]);
    layout->Place(_edits, LeftHanded());
}

void ControlsLayoutEditor::OnInputFrame() {
    if (!layout.Get()) return;
    // One finger drags at a time: while touchId is held, no new touch is looked for.
    if (touchId < 0) {
        const engine::Touch* touch = NewTouch();
        if (!touch) return;
        // The control under the finger, the one drawn last first.
        for (int i = static_cast<int>(_present.size()) - 1; i >= 0; --i) {
            const engine::UiRect* rect = layout->RectOf(_present[static_cast<std::size_t>(i)]);
            if (rect && rect->ScreenRect().Contains(touch->position)) {
                // The selection outlasts the touch, so Smaller and Bigger know their control after
                // the finger lifts. A touch that meets no control leaves it unchanged.
                selected = i;
                touchId = touch->id;
                _dragStart = touch->position;
                _dragStartOffset = _edits[static_cast<std::size_t>(i)].offset;
                break;
            }
        }
        return;
    }
    const engine::Touch* touch = engine::Input::Current().FindTouch(touchId);
    // A touch that can no longer be found ends the drag just as a lifted finger does. The last
    // accepted place is already stored, so nothing is left to save.
    if (!touch || touch->IsOver()) {
        touchId = -1;
        return;
    }
    Drag(touch->position - _dragStart);
}

void ControlsLayoutEditor::OnUpdate() {
    // Redone at each update because the controls also move by drags, resizes and a change of hand.
    ShowFrames();
}

void ControlsLayoutEditor::ShowFrames() {
    engine::Node* parent = frames.Get();
    const ControlsLayout* controls = layout.Get();
    if (!parent || !controls) return;
    const auto* holder = parent->GetComponent<engine::UiRect>();
    const engine::Canvas* canvas = holder ? holder->GetCanvas() : nullptr;
    const float factor = canvas ? std::max(canvas->ScaleFactor(), 1e-4f) : 1.0f;
    for (std::size_t i = 0; i < _present.size(); ++i) {
        const std::string name = "Frame" + std::to_string(i);
        engine::Node* frame = parent->FindChild(name);
        // Frames are made when first needed and found again by name, so opening the editor again
        // reuses them.
        if (!frame) {
            frame = &GetScene().CreateNode(name, parent);
            frame->SetLayer(parent->Layer());
            auto& rect = frame->AddComponent<engine::UiRect>();
            rect.anchorMin = rect.anchorMax = engine::Vec2{0.0f};
            auto& ring = frame->AddComponent<engine::UiImage>();
            ring.shape = engine::UiImage::Shape::Ring;
            ring.ringThickness = 8.0f;
            // The ring lies over its control and must not catch touches itself.
            ring.raycastTarget = false;
        }
        const engine::UiRect* control = controls->RectOf(_present[i]);
        if (!control) continue;
        const engine::Rect on = control->ScreenRect();
        auto* rect = frame->GetComponent<engine::UiRect>();
        // Screen pixels are divided by the scale factor to give canvas units. A control 200 pixels
        // wide at factor 2 gets a frame of 100 + 24 = 124 units, leaving room for the ring around
        // it.
        rect->anchoredPosition = on.Center() / factor;
        rect->sizeDelta = on.size / factor + engine::Vec2{24.0f};
        frame->GetComponent<engine::UiImage>()->color =
            static_cast<int>(i) == selected ? selectedColor : frameColor;
    }
}

}  // namespace game
