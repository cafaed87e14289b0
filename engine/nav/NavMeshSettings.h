// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldTable;

// What the scene's navigation mesh is built for: the walking agents' size and reach. One per scene, on any
// node; without one the defaults below serve. Read when the scene has loaded and the mesh is built.
//
// Scene keys:
//   agentRadius  number  how far walls stay from an agent's centre, units        = 0.4
//   agentHeight  number  lowest ceiling an agent passes under, units             = 1.8
//   agentClimb   number  highest ledge an agent steps up, units                  = 0.4
//   agentSlope   number  steepest walkable slope, degrees                        = 45
//   cellSize     number  horizontal resolution of the build, units (0: radius/3) = 0
//   cellHeight   number  vertical resolution, units (0: half the cell size)      = 0
//   minRegionArea number smallest island kept, square units                      = 0.5
//   mergeRegionArea number regions smaller than this merge into a neighbour, sq. units = 20
//   volumeCenter [x, y, z]  world centre of the box the mesh is built in              = [0, 0, 0]
//   volumeSize   [x, y, z]  its size, units; [0, 0, 0] builds on all static geometry  = [0, 0, 0]
//
// A volume keeps the mesh to where agents belong: geometry outside it (a garden's ground, the top of a roof)
// still collides but gets no walkable surface, and a point is never snapped onto it.
class NavMeshSettings final : public Component {
public:
    float agentRadius = 0.4f;       // units
    float agentHeight = 1.8f;       // units
    float agentClimb = 0.4f;        // units
    float agentSlope = 45.0f;       // degrees
    float cellSize = 0.0f;          // units; 0 picks one from the radius
    float cellHeight = 0.0f;        // units; 0 picks one from the cell size
    float minRegionArea = 0.5f;     // square units
    float mergeRegionArea = 20.0f;  // square units
    Vec3 volumeCenter{0.0f};        // world centre of the build box
    Vec3 volumeSize{0.0f};          // size of the build box, units; zero: no box

    static const FieldTable& Fields();

protected:
    // Makes the scene's navigation system, so that the mesh is built once the scene has loaded.
    void OnCreate() override;
};

}  // namespace engine
