// SPDX-License-Identifier: MIT
#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace testing_support {

// What a test floor is like beyond its being flat, static and level with its top at y = 0.
struct FloorOptions {
    float width = 40.0f;      // along x and z, centred on the origin
    float bounciness = 0.0f;  // of its collider
};

// A static floor, a box one unit thick whose top is at y = 0, named and tagged "Floor" (contacts with it
// say so).
inline engine::Node& AddFloor(engine::Scene& scene, const FloorOptions& options = {}) {
    engine::Node& floor = scene.CreateNode("Floor");
    floor.SetTag("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    auto& collider = floor.AddComponent<engine::BoxCollider>();
    collider.size = {options.width, 1.0f, options.width};
    collider.bounciness = options.bounciness;
    return floor;
}

}  // namespace testing_support
