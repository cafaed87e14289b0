// SPDX-License-Identifier: MIT
#include "game/shell/SceneFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace game {

// Covers the screen with an image built in code and drives its opacity by a coroutine that spans a
// scene change. Begin makes the canvas node and its child image, fills in the component and starts
// Run as its task. Run raises the opacity, asks for the load, lowers the opacity again and
// destroys the node. Opacity changes go through SetOpacity, so the `opacity` field and the image's
// colour stay equal.
const engine::FieldTable& SceneFade::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SceneFade>()
                                                .State("scene", &SceneFade::scene)
                                                .State("duration", &SceneFade::duration)
                                                .State("color", &SceneFade::color)
                                                .State("opacity", &SceneFade::opacity)
                                                .Build();
    return table;
}

SceneFade& SceneFade::Begin(engine::Scene& scene, const std::string& sceneName, float duration,
                            engine::Color color) {
    engine::Node& root = scene.CreateNode("SceneFade");
    // The task belongs to a component on this node, so the node has to outlive the load for the
    // second half of the fade to run.
    root.MarkPersistent();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = kSortOrder;

    engine::Node& cover = scene.CreateNode("Overlay", &root);
    auto& rect = cover.AddComponent<engine::UiRect>();
    // Anchors in opposite corners with no added size stretch the image over its whole parent,
    // whatever the screen's size.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& image = cover.AddComponent<engine::UiImage>();

    auto& fade = root.AddComponent<SceneFade>();
    fade.scene = sceneName;
    fade.duration = duration;
    fade.color = color;
    // SetOpacity writes through `overlay` and reads `color`, so both are set before it, and the
    // task starts last.
    fade.overlay = &image;
    fade.SetOpacity(0.0f);
    fade.StartTask(fade.Run());
    return fade;
}

void SceneFade::SetOpacity(float value) {
    opacity = value;
    // The colour's own alpha is the ceiling: alpha 0.8 at opacity 0.5 gives 0.4.
    overlay->color = {color.r, color.g, color.b, color.a * value};
}

engine::Task SceneFade::Run() {
    const float half = duration * 0.5f;
    float t = 0.0f;
    while (t < half) {
        // Waiting before adding time keeps the frame that called Begin out of the count. A
        // duration of 0 skips both loops, yet the cover still goes full before the load.
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
        SetOpacity(half > 0.0f ? std::min(1.0f, t / half) : 1.0f);
    }
    // Full for one frame; the new scene replaces the old one at the end of it.
    co_await engine::NextFrame();
    SetOpacity(1.0f);
    if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(scene);

    // Counting from 0 again keeps the first half's overshoot out of the second. With a duration of
    // 2, t = 0.25 then gives opacity 0.75.
    t = 0.0f;
    while (t < half) {
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
        SetOpacity(half > 0.0f ? std::max(0.0f, 1.0f - t / half) : 0.0f);
    }
    co_await engine::NextFrame();
    SetOpacity(0.0f);
    GetNode().Destroy();
}

}  // namespace game
