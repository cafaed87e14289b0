// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {
class Node;
}

namespace game {

// The on-screen controls mirrored left to right for a left-handed player ("left_handed" 1 in the settings):
// the stick on the right, jump and sprint on the left, each as far from its new edge as it was from its old
// one. It follows the stored choice from the first frame and whenever the settings change it.
//
// Scene keys: controls list of node paths (each with a UiRect). Run-time state: mirrored.
class ControlsMirror final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> controls;  // what moves to the other side

    bool mirrored = false;  // the controls stand mirrored now

    static const engine::FieldTable& Fields();

    // Mirrors the controls or puts them back, as the settings say.
    void Apply();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Flip();
};

}  // namespace game
