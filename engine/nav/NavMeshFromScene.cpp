// SPDX-License-Identifier: MIT
// What the navigation system takes from its scene, on every platform: the mesh is built from the scene's
// static colliders when the scene has loaded, with the scene's own settings, and the agents move each frame;
// the debug view draws the mesh.
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Scene.h"

namespace engine {

void NavMeshSystem::OnSceneLoaded() {
    Build();
}

void NavMeshSystem::OnFrameStep(FrameStep /*step*/) {
    UpdateAgents(Time::DeltaTime());
    // The debug view (F3) shows the mesh's edges and each agent's way ahead.
    if (DebugLines::IsEnabled() && IsBuilt()) {
        DebugDrawList drawn;
        DebugDraw(drawn);
        for (const DebugDrawList::Line& line : drawn.lines) DebugLines::Add(line.from, line.to, line.color);
    }
}

bool NavMeshSystem::Build() {
    NavMeshBuildSettings settings;
    if (const NavMeshSettings* own = _scene->FindFirst<NavMeshSettings>()) {
        settings.agentRadius = own->agentRadius;
        settings.agentHeight = own->agentHeight;
        settings.agentClimb = own->agentClimb;
        settings.agentSlope = own->agentSlope;
        settings.cellSize = own->cellSize;
        settings.cellHeight = own->cellHeight;
        settings.minRegionArea = own->minRegionArea;
        settings.mergeRegionArea = own->mergeRegionArea;
        settings.volumeCenter = own->volumeCenter;
        settings.volumeSize = own->volumeSize;
    }
    // Static geometry: solid, enabled colliders that no rigid body carries; movers are characters, not level.
    Physics::World(*_scene).Refresh();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (Collider* collider : _scene->FindAll<Collider>()) {
        if (!collider->IsLive() || collider->isTrigger || collider->IsMover() ||
            collider->AttachedRigidBody())
            continue;
        collider->AppendTriangles(vertices, indices);
    }
    return Build(vertices, indices, settings);
}

}  // namespace engine
