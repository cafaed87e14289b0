// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"

namespace engine {
class Scene;
}

namespace game {

// A fade through a colour across a scene change. It lives on its own canvas, on a node that survives the
// load: the overlay darkens over half the duration, holds full for one frame while the scene loads at the end
// of that frame, clears over the other half in the new scene, stays clear for one frame, and then the overlay
// and its canvas go. The overlay takes every press while it is up, so nothing is pressed twice mid-fade.
//
// Made in code by Begin (not placed in scenes), so it has run-time state only.
class SceneFade final : public engine::Component {
public:
    static constexpr int kSortOrder = 1000;  // above every canvas of the game

    std::string scene;                            // the scene it loads at its middle
    float duration = 1.0f;                        // the whole fade, seconds
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};  // the overlay's colour at full opacity
    float opacity = 0.0f;                         // how far the overlay covers the screen, 0..1
    engine::Ref<engine::UiImage> overlay;         // the full-screen image

    // Puts up the overlay at opacity 0 on a canvas of its own and starts the fade to `sceneName`.
    static SceneFade& Begin(engine::Scene& scene, const std::string& sceneName, float duration,
                            engine::Color color);

    static const engine::FieldTable& Fields();

private:
    engine::Task Run();
    void SetOpacity(float value);
};

}  // namespace game
