// SPDX-License-Identifier: MIT
#include "game/player/EyeClearance.h"

#include <glm/geometric.hpp>

#include <vector>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeDistance.h"
#include "engine/scene/Node.h"
#include "game/granny/Granny.h"

namespace game {
namespace {
// Measures how deep a point lies within the granny's solid shapes, each widened by `clearance`,
// and moves the eye node until that depth is zero. OnStart records the eyes' local rest position,
// and OnLateUpdate starts from it in every frame, so one frame's shift never adds to the next. The
// search samples the line to the middle of the capsule first and falls back to pushes along the
// outward direction of the deepest shape.
constexpr int kSteps = 12;  // spots tried on the way back to the cat's middle
constexpr int kPushes = 4;  // rounds of pushing out when no spot on the way is clear
}  // namespace

const engine::FieldTable& EyeClearance::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<EyeClearance>()
                                                .Config("eyes", &EyeClearance::eyes)
                                                .Config("clearance", &EyeClearance::clearance)
                                                .State("drawnBack", &EyeClearance::drawnBack)
                                                .Build();
    return table;
}

void EyeClearance::OnStart() {
    if (!eyes) throw engine::MissingReference("EyeClearance.eyes");
    _rest = eyes->GetTransform().LocalPosition();
}

void EyeClearance::OnLateUpdate() {
    engine::Transform& eye = eyes->GetTransform();
    // Done before the early returns below, so the eyes are back at rest as soon as nothing is in
    // their way.
    eye.SetLocalPosition(_rest);
    drawnBack = 0.0f;
    if (!Granny::Instance) return;

    std::vector<const engine::Collider*> body;
    for (const engine::Collider* collider :
         Granny::Instance->GetNode().GetComponentsInChildren<engine::Collider>()) {
        if (!collider->isTrigger && !collider->IsMover() && collider->GetNode().IsActiveInHierarchy())
            body.push_back(collider);
    }
    // How much deeper than `clearance` the spot is in her, and the way out of the deepest shape.
    auto depth = [&](engine::Vec3 at, engine::Vec3* out) {
        float deepest = 0.0f;
        for (const engine::Collider* collider : body) {
            const auto d = engine::DistanceToShape(*collider, at);
            // With a clearance of 0.03, a shape 0.01 away gives a depth of 0.02. A shape that
            // yields no distance is passed over.
            if (d && clearance - d->distance > deepest) {
                deepest = clearance - d->distance;
                if (out) *out = d->outward;
            }
        }
        return deepest;
    };
    const engine::Vec3 rest = eye.Position();
    if (depth(rest, nullptr) <= 0.0f) return;

    const auto* mover = GetComponent<engine::CharacterMover>();
    const engine::Vec3 middle = GetTransform().TransformPoint(mover ? mover->center : engine::Vec3{0.0f});
    engine::Vec3 to = rest;
    bool clear = false;
    for (int i = 1; i <= kSteps && !clear; ++i) {
        // Step 1 is a twelfth of the way and step 12 is the middle itself; stopping at the first
        // clear step keeps the shift small.
        to = glm::mix(rest, middle, static_cast<float>(i) / kSteps);
        clear = depth(to, nullptr) <= 0.0f;
    }
    if (!clear) {
        to = rest;
        for (int i = 0; i < kPushes; ++i) {
            engine::Vec3 out{0.0f};
            const float deeper = depth(to, &out);
            if (deeper <= 0.0f) break;
            // The small extra carries the spot past the boundary, so rounding does not leave it a
            // hair too deep.
            to += out * (deeper + 1e-4f);
        }
    }
    eye.SetPosition(to);
    drawnBack = glm::distance(rest, to);
}

}  // namespace game
