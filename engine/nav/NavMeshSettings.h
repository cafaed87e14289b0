// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldTable;

// What the scene's navigation mesh is built for: the walking agents' size and reach. One per scene, on any
// node; without one the defaults below serve. Read when the scene has loaded and the mesh is built.
//
// A volume keeps the mesh to where agents belong: geometry outside it (a garden's ground, the top of a roof)
// still collides but gets no walkable surface, and a point is never snapped onto it.
class NavMeshSettings final : public Component {
public:
    float agentRadius = 0.4f;       // how far walls stay from an agent's centre
    float agentHeight = 1.8f;       // lowest ceiling an agent passes under
    float agentClimb = 0.4f;        // highest ledge an agent steps up
    float agentSlope = 45.0f;       // steepest walkable slope
    float cellSize = 0.0f;          // horizontal resolution of the build; 0: a third of the radius
    float cellHeight = 0.0f;        // vertical resolution; 0: half the cell size
    float minRegionArea = 0.5f;     // smallest island kept
    float mergeRegionArea = 20.0f;  // regions smaller than this merge into a neighbour
    Vec3 volumeCenter{0.0f};        // world centre of the build box
    Vec3 volumeSize{0.0f};          // size of the build box; zero: no box, all static geometry

    static const FieldTable& Fields();

protected:
    // Makes the scene's navigation system, so that the mesh is built once the scene has loaded.
    void OnCreate() override;
};

}  // namespace engine
