// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The relay on each in-house film of the story house: the film's last signal calls it, and it tells the
// house's director that the film is over. One relay serves both films.
class CutSceneAnimationEventHandler final : public engine::Component {
public:
    void CutSceneEnded();

    static const engine::FieldTable& Fields();
};

}  // namespace game
