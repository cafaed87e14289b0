// SPDX-License-Identifier: MIT
#include "game/objects/TV.h"

#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instance.h"
#include "game/objects/Mischief.h"
#include "game/objects/MischiefDone.h"
#include "game/objects/OwnComponent.h"
#include "game/player/CatPlayer.h"
#include "game/services/Analytics.h"

namespace game {

const engine::FieldTable& TV::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<TV>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("sandbox", &TV::sandbox)
                                                .Config("tvFall", &TV::tvFall)
                                                .Config("broken", &TV::broken)
                                                .State("isCollided", &TV::isCollided)
                                                .Build();
    return table;
}

engine::Vec3 TV::PushImpulse() const {
    const engine::Transform& transform = GetTransform();
    const engine::Vec3 right = transform.Right();
    const CatPlayer* player = engine::TheIfAny<CatPlayer>();
    if (!player) return kPushImpulse * right;
    const engine::Vec3 position = transform.Position();
    const engine::Vec3 cat = player->GetNode().GetTransform().Position();
    engine::Vec3 away{position.x - cat.x, 0.0f, position.z - cat.z};
    const float apart = glm::length(away);
    if (apart < 0.05f || apart > mischief::kPushReach) return kPushImpulse * right;
    away /= apart;
    const engine::Vec3 front =
        glm::normalize(engine::Vec3{transform.Forward().x, 0.0f, transform.Forward().z});
    const engine::Vec3 side = glm::normalize(engine::Vec3{right.x, 0.0f, right.z});
    // Off the front is the quickest way off the stand (the set overhangs it there) and lands the screen in
    // the room; along the stand is left for a cat in front. Never a side that has the cat in it.
    const engine::Vec3 candidates[] = {front, glm::normalize(front + side), glm::normalize(front - side),
                                       side, -side};
    engine::Vec3 chosen = side;
    float best = -2.0f;
    for (const engine::Vec3& candidate : candidates) {
        const float towardCat = -glm::dot(candidate, away);
        if (towardCat > kSquare) continue;
        // Off the front first; among sides, the one farther from the cat.
        const float score = glm::dot(candidate, front) - 0.01f * towardCat;
        if (score > best + 1e-4f) {
            best = score;
            chosen = candidate;
        }
    }
    // Along the stand it has farther to slide before it tips off the end.
    const bool alongStand = glm::dot(chosen, front) < 0.1f;
    return (alongStand ? kSlideImpulse : kPushImpulse) * chosen;
}

void TV::ActWithObject() {
    activated = true;
    auto& body = OwnComponent<engine::RigidBody>(*this, "TV rigid body");
    body.SetKinematic(false);
    body.AddImpulse(PushImpulse());
}

void TV::OnContactBegin(const engine::Contact& /*contact*/) {
    const engine::Vec3 position = GetTransform().Position();
    engine::Audio::PlayClipAtPoint(GetScene(), tvFall, position);
    if (isCollided) return;
    isCollided = true;
    mischief::TellRival(GetScene(), sandbox, position);
    broken->SetActive(true);
    Analytics::ReportObject("TV");
    mischief::Done(GetScene(), MischiefKind::TV);
    mischief::CallGranny(position);
}

}  // namespace game
