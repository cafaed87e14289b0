// SPDX-License-Identifier: MIT
#include "game/objects/FishMotion.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace game {

const engine::FieldTable& FishMotion::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<FishMotion>()
                                                .Config("radius", &FishMotion::radius)
                                                .Config("swimSpeed", &FishMotion::swimSpeed)
                                                .Config("bobHeight", &FishMotion::bobHeight)
                                                .Config("clockwise", &FishMotion::clockwise)
                                                .Config("phase", &FishMotion::phase)
                                                .State("angle", &FishMotion::angle)
                                                .Build();
    return table;
}

namespace {
engine::Vec3 OnCircle(float degrees, float radius) {
    const float radians = degrees * engine::kDeg2Rad;
    return {radius * std::cos(radians), 0.0f, radius * std::sin(radians)};
}
}  // namespace

void FishMotion::OnStart() {
    angle = phase;
    // The fish is placed where it starts swimming: the circle runs through that point.
    _centre = GetTransform().LocalPosition() - OnCircle(angle, radius);
}

void FishMotion::OnUpdate() {
    if (radius <= 0.0f) return;
    const float turn = swimSpeed / radius * engine::kRad2Deg * engine::Time::DeltaTime();
    const float previous = angle;
    angle = std::fmod(angle + (clockwise ? -turn : turn) + 360.0f, 360.0f);
    const float bob = bobHeight * std::sin(engine::Time::Now() * 1.7f + phase * engine::kDeg2Rad);
    const engine::Vec3 next = _centre + OnCircle(angle, radius) + engine::Vec3{0.0f, bob, 0.0f};
    const engine::Vec3 heading = OnCircle(angle, radius) - OnCircle(previous, radius);
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(next);
    if (heading.x * heading.x + heading.z * heading.z > 1e-12f) {
        transform.SetLocalRotation(engine::LookRotation(heading, engine::kUp));
    }
}

}  // namespace game
