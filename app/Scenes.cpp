// SPDX-License-Identifier: MIT
#include "app/Scenes.h"

#include "engine/render/ShowcaseScene.h"
#include "engine/scene/Scene.h"

namespace app {

GameScenes::GameScenes() {
    _source.Add("Hello", [](engine::Scene& scene) {
        engine::Node& world = scene.CreateNode("World");
        scene.CreateNode("Floor", &world);
    });
    _source.Add(engine::ShowcaseScene::kName, engine::ShowcaseScene::Build);
    _buildList = {"Hello"};
}

}  // namespace app
