// SPDX-License-Identifier: MIT
#pragma once
// Header-only and free of the test framework, so the benchmarks build their boxes with it too.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace testing_support {

// A model of one box part, `size` across, in `color`; with `material` its faces draw in that material.
// Null with `error` when the box cannot be built.
inline std::shared_ptr<engine::Model> BoxModel(engine::Vec3 size, engine::Color color, std::string& error,
                                               std::shared_ptr<const engine::Material> material = nullptr) {
    engine::ModelPart part;
    part.primitive.shape = engine::PrimitiveShape::Box;
    part.primitive.size = size;
    part.color = color;
    part.material = std::move(material);
    return engine::Model::Build({part}, {}, error);
}

// A node `name` under `parent` (the scene's root when null), centred at `centre`, drawing a static box of
// `size` in `color`: merged with the scene's other static geometry. Null with `error`, and no node, when the
// box cannot be built.
inline engine::MeshRenderer* AddStaticBox(engine::Scene& scene, engine::Node* parent, const std::string& name,
                                          engine::Vec3 centre, engine::Vec3 size, engine::Color color,
                                          std::string& error) {
    std::shared_ptr<engine::Model> model = BoxModel(size, color, error);
    if (!model) return nullptr;
    engine::Node& node = scene.CreateNode(name, parent);
    node.GetTransform().SetPosition(centre);
    auto& renderer = node.AddComponent<engine::MeshRenderer>();
    renderer.model = std::move(model);
    renderer.isStatic = true;
    return &renderer;
}

}  // namespace testing_support
