// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace game {

// In a cut-scene scene: the film's closing signal shows the scene's closing interface (the way on).
class EndSceneSignalReceiver final : public engine::Component {
public:
    engine::Ref<engine::Node> canvas;  // what the signal shows, inactive until then

    void ActivateUI();

    static const engine::FieldTable& Fields();
};

}  // namespace game
