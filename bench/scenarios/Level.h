// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
class RigidBody;
class Scene;
}  // namespace engine

// Building blocks of the fixed levels: static and dynamic boxes as scene nodes with colliders, the room's floor
// and walls, the physics world's settings and the navigation build settings every level uses.
namespace scenarios {

constexpr float kTickSeconds = 1.0f / 60.0f;  // one tick, one physics step
constexpr float kGravity = 9.8f;              // metres per second squared, downward

// The level's world: one physics step per 1/60 s tick, gravity 9.8.
void ConfigureWorld(engine::Scene& scene);
// A static box `size` (full edges) centred at `centre`, friction 1, bounce 0.
engine::Node& AddStaticBox(engine::Scene& scene, std::string name, engine::Vec3 centre, engine::Vec3 size);
// A dynamic cube of edge `edge` and mass 1 centred at `centre`.
engine::RigidBody& AddDynamicCube(engine::Scene& scene, std::string name, engine::Vec3 centre, float edge,
                                  bool canSleep);
// The 20 x 1 x 20 floor centred at (0, -0.5, 0).
void AddRoomFloor(engine::Scene& scene);
// The four 2 m walls with inner faces on x = +-10 and z = +-10.
void AddRoomWalls(engine::Scene& scene);
// The navigation build the levels are baked with (cell 0.1, agent 0.3 x 1.6, climb 0.2, slope 45, regions of
// 8 x 8 and 20 x 20 cells).
void AddNavSettings(engine::Scene& scene);

// How many of the bodies are awake (neither asleep nor kinematic).
int CountAwake(const std::vector<engine::RigidBody*>& bodies);

}  // namespace scenarios
