// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// The ears of the game: put it on the main camera's node. Each frame, after the camera rig has placed the
// camera, the sound listener takes this node's position and facing. With several, the first made that is
// live wins. It has no scene keys.
class AudioListener final : public Component {
public:
    static const FieldTable& Fields();

private:
    void OnEnable() override;
    void OnDisable() override;
    // A listener kept across a scene load brings the new scene's audio system back.
    void OnLateUpdate() override;
};

}  // namespace engine
