// SPDX-License-Identifier: MIT
#include "game/player/Box.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instance.h"
#include "game/player/BoxEyes.h"
#include "game/player/CatPlayer.h"

namespace game {

// Switches three things together from one flag: the box's mesh, the overlay and the cat's state.
const engine::FieldTable& Box::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<Box>().Config("boxNumber", &Box::boxNumber).AtLeast(0).Build();
    return table;
}

void Box::HideInBox(bool hide) {
    // The mesh gets the opposite of hide, and a node without a renderer skips this step.
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(!hide);
    // A scene without the overlay still hides the cat.
    if (BoxEyes* eyes = engine::TheIfAny<BoxEyes>()) eyes->Activate(hide);
    engine::The<CatPlayer>().SetInBox(hide);
}

}  // namespace game
