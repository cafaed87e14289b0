// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "game/shell/SceneLoader.h"

namespace game {

// What a cut-scene scene plays until its film exists: the stage holds for `length` seconds, then the scene
// ends through its scene change, as the film's last signal will. The skip button ends it sooner.
//
// Scene keys: "length" (float, seconds, 6), "sceneLoader" (SceneLoader path: the change at the end).
class FilmStandIn final : public engine::Component {
public:
    float length = 6.0f;                   // seconds the stage holds
    engine::Ref<SceneLoader> sceneLoader;  // the scene change at the end

    // The end of the film: the scene change.
    void FilmEnded();

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
};

}  // namespace game
