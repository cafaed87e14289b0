// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiIcons.h"
#include "game/objects/MischiefDone.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// One line of the mischief list: the thing's icon on a sand disc, a short label, and a round check that
// fills orange with a white tick once that mischief is done. It draws itself (a rectangle of the list's line
// size) when it is created; the list places it and tells it when the mischief is done.
class MischiefRow final : public engine::Component {
public:
    MischiefKind mischief = MischiefKind::FlowerPot;  // what has to happen for the tick
    std::string label;                                // what the player reads ("Smash the flower pot")
    engine::UiIcon icon = engine::UiIcon::None;       // the thing, drawn on the sand disc

    bool done = false;  // ticked

    // Shows the row ticked or not; with `pop`, the tick springs in (the flourish of a tick in play).
    void ShowDone(bool isDone, bool pop);

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::UiText> _label;   // the label, dimmed once done
    engine::Ref<engine::UiImage> _check;  // the round check
};

}  // namespace game
