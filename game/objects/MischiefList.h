// SPDX-License-Identifier: MIT
#pragma once
#include <deque>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "game/objects/MischiefDone.h"

namespace engine {
class AudioSource;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class MischiefRow;

// The list of mischief to try, on the play screen: a round button in the top-left corner opens a panel beside
// it with one line (a MischiefRow) per mischief of the house, ticked once done on this device. The panel
// pauses nothing; it takes the touches that land on it, so none reaches the look or the room behind it, nor
// a control drawn under it. A tick that appears in play gives a flourish even while the panel is closed: the
// chime, the button's pop and, with the panel closed, a card beside the button naming the mischief (one card
// at a time, in the order they happened). Its rows are placed in columns, filled top to bottom in their
// sibling order.
//
// Its rows are the MischiefRows of its panel, which it closes when the scene starts. It draws itself just
// under `drawUnder`, a sibling (the action prompt), so that the prompt, the controls and the closing eyelids
// after it stay on top of the list and take their own touches.
class MischiefList final : public engine::Component {
public:
    static constexpr float kToastIn = 0.3f;   // seconds the card takes to spring in
    static constexpr float kToastOut = 0.2f;  // seconds it takes to shrink away

    engine::Ref<engine::Node> panel;         // the panel of rows
    engine::Ref<engine::UiImage> button;     // the list button; orange while the panel is open
    engine::Ref<engine::UiText> badge;       // "done/total" on the button
    engine::Ref<engine::UiText> count;       // "done of total done" in the panel
    engine::Ref<engine::Node> toast;         // the flourish card beside the button
    engine::Ref<engine::UiText> toastLabel;  // the card's line: the mischief's label
    engine::Ref<engine::UiImage> toastIcon;  // the card's picture: the mischief's icon
    engine::Ref<engine::AudioSource> tick;   // the chime of a new tick
    engine::Ref<engine::Node> drawUnder;     // optional: what the list is drawn under
    int columns = 2;                         // columns of rows
    float toastTime = 2.4f;                  // how long a card stays, springing in and out included

    bool open = false;       // the panel is shown
    int doneCount = 0;       // rows ticked
    int total = 0;           // rows
    float toastLeft = 0.0f;  // time the shown card has left; 0 when none is shown

    // The button's operation: opens the panel when closed, closes it when open.
    void Toggle();
    void Open();
    void Close();
    // `kind` has just been done for the first time on this device: tick its row with the flourish.
    void Ticked(MischiefKind kind);
    // The row of `kind`, or null when this list has none.
    MischiefRow* RowFor(MischiefKind kind) const;

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void LayOut();
    void ShowCounts();
    void ShowToast(MischiefKind kind);
    void ShowButtonState();

    std::deque<MischiefKind> _waiting;  // cards still to show, oldest first
    engine::Color _buttonColor{1.0f};   // the button's closed look, from the scene
    engine::Color _buttonIconColor{1.0f};
};

}  // namespace game
