// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiRect.h"
#include "game/shell/ControlsLayout.h"

namespace engine {
class Node;
class UiRect;
}  // namespace engine

namespace game {

class SoundCaptions;

// The layout editor, opened from the settings in play: over the frozen house each on-screen control shows a
// frame; a finger put on a control drags it, and the panel's buttons make the last one touched smaller or
// bigger, put the screen shape's layout back as the game was made, or close the editor. A move or a size
// that would put a control partly off the screen, over another control, over a caption's card or the
// list's toast, or under the panel is refused for either hand (the control stops at the last place that was
// clear, sliding along what it meets). Every accepted change is stored at once for the screen's shape;
// closing writes the settings to disk. While it is open every control shows, even one hidden in play.
class ControlsLayoutEditor final : public engine::UiControl {
public:
    engine::Ref<ControlsLayout> layout;   // the controls it moves
    engine::Ref<SoundCaptions> captions;  // whose cards the controls keep clear of (optional)
    // Paths under the layout's node of more rectangles no control covers: the list's toast, the tally, the
    // tutorial's instructions. A path with no node is left out.
    std::vector<std::string> keepClear;
    engine::Ref<engine::UiRect> panel;                      // the editor's buttons, kept clear too
    engine::Ref<engine::Node> frames;                       // where the controls' frames are made
    engine::Color frameColor{1.0f, 1.0f, 1.0f, 0.85f};      // a control's frame
    engine::Color selectedColor{1.0f, 0.54f, 0.24f, 1.0f};  // the frame of the control last touched
    engine::UiEvent onClose;                                // called after it closes

    int selected = -1;  // the control last touched, by ControlsLayout::Present(); -1 none
    int touchId = -1;   // the finger dragging it

    static constexpr float kScreenMargin = 4.0f;  // pixels a control keeps from the screen's edge
    static constexpr int kScaleStep = 10;         // percent a tap on smaller or bigger changes

    static const engine::FieldTable& Fields();

    void Open();
    void Close();
    void Smaller();
    void Bigger();
    // The screen shape's layout as the game was made.
    void Reset();

    // Whether `edits` (right-handed, by ControlsLayout::Present()) keep every control wholly on the screen
    // and clear of each other and of every kept-clear rectangle, for both hands. Places nothing in the end.
    bool IsClear(const std::vector<ControlsLayout::Edit>& edits);
    // The rectangles no control may cover, in screen pixels.
    std::vector<engine::Rect> KeptClear() const;

    void OnInputFrame() override;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    // Takes `edits` if clear: stores and places them. False (nothing changed) otherwise.
    bool TryEdits(const std::vector<ControlsLayout::Edit>& edits);
    // The dragging finger is `screenMove` pixels from where it landed.
    void Drag(engine::Vec2 screenMove);
    void Resize(int percent);
    void ShowFrames();
    bool LeftHanded() const;

    std::vector<ControlsLayout::Edit> _edits;        // the layout being edited, by Present()
    std::vector<std::string> _present;               // the controls, by Present()
    std::vector<engine::Ref<engine::Node>> _hidden;  // controls hidden in play, shown while editing
    engine::Vec2 _dragStart{0.0f};                   // where the dragging finger landed, pixels
    engine::Vec2 _dragStartOffset{0.0f};             // the dragged control's move then, canvas units
};

}  // namespace game
