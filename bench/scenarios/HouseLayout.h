// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RigidBody;
class Scene;
}  // namespace engine

namespace scenarios {

// The five-room house: floor, 22 wall pieces split at junctions and 1.2 m doorways, 150 static props
// scattered by LCG seed 777 (30 a room, kept clear of doorways, waypoints and the walking square) and 30
// small cubes resting on every fifth prop.
struct HouseLayout {
    static constexpr float kWallHeight = 2.5f;
    static constexpr float kWallThickness = 0.2f;
    static constexpr float kDoorWidth = 1.2f;
    static constexpr int kPropsPerRoom = 30;
    static constexpr float kCubeEdge = 0.25f;

    // Waypoints the walkers visit in turn: rooms A, B, C, E, D.
    static const std::vector<engine::Vec3>& Waypoints();
    // The corners of the square the character walks in room B.
    static const std::vector<engine::Vec3>& Square();

    // A box of the house: its centre and full edges.
    struct Box {
        engine::Vec3 centre;
        engine::Vec3 size;
    };
    // The house as boxes, in build order: the floor, the wall pieces, the static props, the resting cubes.
    struct Plan {
        Box floor;
        std::vector<Box> walls;
        std::vector<Box> props;
        std::vector<Box> cubes;
    };
    static Plan MakePlan();

    // Builds everything into the scene (static colliders, the cubes as sleeping bodies).
    void Build(engine::Scene& scene);

    int walls = 0;                          // wall pieces built
    std::vector<engine::Vec3> propCentres;  // static props, rooms A..E in order
    std::vector<engine::Vec3> propSizes;    // their full edges
    std::vector<engine::RigidBody*> cubes;  // the resting cubes
};

}  // namespace scenarios
