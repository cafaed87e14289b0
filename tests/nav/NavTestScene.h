// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace nav_test {

using engine::Vec3;

inline engine::Node& AddBox(engine::Scene& scene, const std::string& name, Vec3 position, Vec3 size) {
    engine::Node& node = scene.CreateNode(name);
    node.GetTransform().SetPosition(position);
    node.AddComponent<engine::BoxCollider>().size = size;
    return node;
}

// A 20 x 20 floor (top at y 0) split by a wall along x = 0 that leaves a gap only beyond z = 6, and the scene's
// navigation settings.
inline void BuildRoomWithWall(engine::Scene& scene) {
    AddBox(scene, "Floor", Vec3{0.0f, -0.5f, 0.0f}, Vec3{20.0f, 1.0f, 20.0f});
    AddBox(scene, "Wall", Vec3{0.0f, 1.0f, -2.0f}, Vec3{0.4f, 2.0f, 16.0f});
    engine::Node& settings = scene.CreateNode("Navigation");
    auto& nav = settings.AddComponent<engine::NavMeshSettings>();
    nav.agentRadius = 0.4f;
    nav.cellSize = 0.1f;
}

inline engine::NavAgent& AddAgent(engine::Scene& scene, const std::string& name, Vec3 position) {
    engine::Node& node = scene.CreateNode(name);
    node.GetTransform().SetPosition(position);
    return node.AddComponent<engine::NavAgent>();
}

}  // namespace nav_test
