// SPDX-License-Identifier: MIT
#include "bench/scenarios/Level.h"

#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scenarios {

using engine::Vec3;

// Supplies the parts the scenarios assemble their levels from: world settings, box nodes, a room,
// navigation settings and a count of awake bodies. Everything solid goes through AddStaticBox, and
// a dynamic cube is such a box with a rigid body added, so all share one surface. The scenarios
// configure the world before they add anything to it.
void ConfigureWorld(engine::Scene& scene) {
    engine::PhysicsWorld& world = engine::Physics::World(scene);
    world.SetFixedStep(kTickSeconds);
    world.SetGravity(Vec3{0.0f, -kGravity, 0.0f});
}

engine::Node& AddStaticBox(engine::Scene& scene, std::string name, Vec3 centre, Vec3 size) {
    engine::Node& node = scene.CreateNode(std::move(name));
    node.GetTransform().SetPosition(centre);
    auto& box = node.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.friction = 1.0f;
    box.bounciness = 0.0f;
    return node;
}

engine::RigidBody& AddDynamicCube(engine::Scene& scene, std::string name, Vec3 centre, float edge, bool canSleep) {
    // The single value fills all three components, which makes the box a cube.
    engine::Node& node = AddStaticBox(scene, std::move(name), centre, Vec3{edge});
    auto& body = node.AddComponent<engine::RigidBody>();
    // The mass is fixed and does not follow the edge length.
    body.mass = 1.0f;
    body.angularDrag = 0.0f;
    body.canSleep = canSleep;
    return body;
}

// Centred half its thickness below zero, so the top face is at y = 0, the level other heights are
// measured from.
void AddRoomFloor(engine::Scene& scene) { AddStaticBox(scene, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }

void AddRoomWalls(engine::Scene& scene) {
    // The inner face is at 10.1 - 0.1 = 10, flush with the floor's edge. The length of 20.4 is the
    // floor's 20 plus a wall thickness at each end, so the corners are closed.
    AddStaticBox(scene, "WallNorth", {0.0f, 1.0f, 10.1f}, {20.4f, 2.0f, 0.2f});
    AddStaticBox(scene, "WallSouth", {0.0f, 1.0f, -10.1f}, {20.4f, 2.0f, 0.2f});
    AddStaticBox(scene, "WallEast", {10.1f, 1.0f, 0.0f}, {0.2f, 2.0f, 20.4f});
    AddStaticBox(scene, "WallWest", {-10.1f, 1.0f, 0.0f}, {0.2f, 2.0f, 20.4f});
}

void AddNavSettings(engine::Scene& scene) {
    auto& settings = scene.CreateNode("NavSettings").AddComponent<engine::NavMeshSettings>();
    constexpr float kCell = 0.1f;
    // Radius and height equal those of the capsule in HouseScenario.
    settings.agentRadius = 0.3f;
    settings.agentHeight = 1.6f;
    settings.agentClimb = 0.2f;
    settings.agentSlope = 45.0f;
    settings.cellSize = kCell;
    settings.cellHeight = kCell;
    // Areas in square metres, written as squares of cells: 8 by 8 cells of 0.1 m are 0.64, and 20
    // by 20 are 4.
    settings.minRegionArea = 8.0f * 8.0f * kCell * kCell;
    settings.mergeRegionArea = 20.0f * 20.0f * kCell * kCell;
}

int CountAwake(const std::vector<engine::RigidBody*>& bodies) {
    int awake = 0;
    // The || binds tighter than the ?:, so a body that is kinematic or asleep adds 0 and any other
    // adds 1.
    for (const engine::RigidBody* body : bodies) awake += body->IsKinematic() || body->IsSleeping() ? 0 : 1;
    return awake;
}

}  // namespace scenarios
