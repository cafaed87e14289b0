// SPDX-License-Identifier: MIT
#include "game/objects/Mischief.h"

#include <glm/geometric.hpp>

#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/granny/Granny.h"
#include "game/player/CatPlayer.h"
#include "game/story/Rival.h"

namespace game::mischief {

void CallGranny(engine::Vec3 position) {
    engine::The<Granny>().CallGranny(position);
}

void TellRival(const engine::Scene& scene, bool sandbox, engine::Vec3 position) {
    if (sandbox) return;
    if (Rival* rival = Rival::FindActive(scene)) rival->Suspend(position);
}

engine::Vec3 AwayFromCat(engine::Node& object, engine::Vec3 push) {
    constexpr float kOverhead = 0.05f;  // units: a cat this near in plan is over the object; no side is away
    constexpr float kProbeLift = 0.1f;  // units over the object's origin the room is looked for at
    const CatPlayer* player = engine::TheIfAny<CatPlayer>();
    if (!player) return push;
    const engine::Vec3 position = object.GetTransform().Position();
    const engine::Vec3 cat = player->GetNode().GetTransform().Position();
    const engine::Vec3 away{position.x - cat.x, 0.0f, position.z - cat.z};
    const float apart = glm::length(away);
    const float level = glm::length(engine::Vec3{push.x, 0.0f, push.z});
    if (apart < kOverhead || apart > kPushReach || level <= 0.0f) return push;

    engine::Scene& scene = object.GetScene();
    const engine::Vec3 origin = position + engine::Vec3{0.0f, kProbeLift, 0.0f};
    std::vector<engine::RaycastHit> hits;
    auto clear = [&](engine::Vec3 direction) {
        engine::Physics::World(scene).RaycastAll(origin, direction, kClearance, hits, engine::Layers::kAll,
                                                 engine::QueryTriggers::Ignore);
        for (const engine::RaycastHit& hit : hits) {
            const engine::Node* node = hit.node.Get();
            if (node && node != &object && !node->IsDescendantOf(object)) return false;
        }
        return true;
    };
    const engine::Vec3 ahead = away / apart;
    // Boxed in on every side but the cat's, it goes straight away, as good as any.
    engine::Vec3 chosen = ahead;
    for (const float degrees : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f}) {
        const engine::Vec3 turned = engine::EulerDegrees(0.0f, degrees, 0.0f) * ahead;
        if (clear(turned)) {
            chosen = turned;
            break;
        }
    }
    return {chosen.x * level, push.y, chosen.z * level};
}

}  // namespace game::mischief
