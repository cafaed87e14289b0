// SPDX-License-Identifier: MIT
#include "game/objects/FishMotion.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace game {

// Steers a fish through a box in the local space of a water node. OnStart picks the first target;
// OnUpdate then counts down the timer, picks anew when needed, turns the body by a limited step,
// moves it along its own forward direction and clamps the result to the box. The target and the
// box are tank-local while the body's position is in world space, so points are converted every
// frame and a moved tank takes both along.
const engine::FieldTable& FishMotion::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<FishMotion>()
                                                .Config("tank", &FishMotion::tank)
                                                .Config("swimExtents", &FishMotion::swimExtents)
                                                .Unit("tank units")
                                                .Config("speed", &FishMotion::speed)
                                                .Unit("units/s")
                                                .AtLeast(0.0)
                                                .Config("turnSpeed", &FishMotion::turnSpeed)
                                                .Unit("degrees/s")
                                                .AtLeast(0.0)
                                                .Config("retargetTime", &FishMotion::retargetTime)
                                                .Unit("s")
                                                .AtLeast(0.0)
                                                .State("target", &FishMotion::target)
                                                .State("retargetTimer", &FishMotion::retargetTimer)
                                                .Unit("s")
                                                .Operation("PickTarget", &FishMotion::PickTarget)
                                                .Build();
    return table;
}

void FishMotion::PickTarget() {
    // The absolute value keeps each range ordered from low to high even for a negative extent.
    // With the default x extent of 0.3, targets fall between -0.27 and 0.27.
    const engine::Vec3 reach = glm::abs(swimExtents) * 0.9f;
    target = {engine::Random::Range(-reach.x, reach.x), engine::Random::Range(-reach.y, reach.y),
              engine::Random::Range(-reach.z, reach.z)};
    retargetTimer = retargetTime;
}

void FishMotion::OnStart() {
    PickTarget();
}

const engine::Node* FishMotion::Water() const {
    return tank ? tank.Get() : GetNode().Parent();
}

void FishMotion::OnUpdate() {
    const engine::Node* waterNode = Water();
    if (!waterNode) return;
    const engine::Transform& water = waterNode->GetTransform();
    engine::Transform& body = GetTransform();
    const float dt = engine::Time::DeltaTime();

    retargetTimer -= dt;
    engine::Vec3 toTarget = water.TransformPoint(target) - body.Position();
    // The 0.03 is a world distance, measured before the climb is flattened below.
    if (glm::length(toTarget) < 0.03f || retargetTimer <= 0.0f) {
        PickTarget();
        // Taken again, or the fish would steer toward the old point for this frame.
        toTarget = water.TransformPoint(target) - body.Position();
    }
    // Fish swim mostly level: climbs and dives are flattened so the fish does not stand on its tail.
    toTarget.y *= 0.4f;
    // A direction this short gives nothing to face, so the fish keeps its rotation and still swims
    // forward.
    if (glm::length(toTarget) > 1e-5f) {
        const engine::Quat goal = engine::LookRotation(toTarget, water.Up());
        // At the default 110 degrees a second, a 0.02 s frame turns the fish by at most 2.2
        // degrees.
        body.SetRotation(engine::RotateTowards(body.Rotation(), goal, turnSpeed * dt));
    }

    // Swim forward, then keep the fish inside the water box.
    engine::Vec3 local = water.InverseTransformPoint(body.Position() + body.Forward() * speed * dt);
    // Each axis is clamped by itself, so a fish heading into a side slides along it while it
    // turns.
    const engine::Vec3 limit = glm::abs(swimExtents);
    local = glm::clamp(local, -limit, limit);
    body.SetPosition(water.TransformPoint(local));
}

}  // namespace game
