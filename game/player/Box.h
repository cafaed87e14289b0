// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// A cardboard box the cat can hide in. Hiding takes its own mesh away (the view from inside shows no walls),
// puts the box-eyes overlay up and tells the cat's state that it hides; getting out undoes all three.
// The box's model is the mesh renderer on its node.
class Box final : public engine::Component {
public:
    int boxNumber = 0;  // index in the camera manager's list of the camera inside this box

    // Hides the cat in this box (true) or lets it out (false).
    void HideInBox(bool hide);

    static const engine::FieldTable& Fields();
};

}  // namespace game
