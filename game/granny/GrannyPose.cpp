// SPDX-License-Identifier: MIT
#include "engine/anim/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "game/granny/GrannyMechanics.h"
#include "game/objects/OwnComponent.h"

namespace game {

// Records where each ragdoll body is in the world and later tweens the bodies back there. Saving
// and restoring meet in rigPositions and rigRotations, matched by index, so both depend on
// BodyParts giving the same order each time.
std::vector<engine::RigidBody*> GrannyMechanics::BodyParts() const {
    return OwnComponent<engine::Ragdoll>(*this, "granny ragdoll").Bodies();
}

void GrannyMechanics::ActivateRigidbodies(bool isActive) {
    for (engine::RigidBody* body : BodyParts()) body->SetKinematic(!isActive);
}

void GrannyMechanics::SaveRigPositions() {
    const std::vector<engine::RigidBody*> parts = BodyParts();
    rigPositions.assign(parts.size(), engine::Vec3{0.0f});
    rigRotations.assign(parts.size(), engine::kIdentity);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const engine::Transform& t = parts[i]->GetTransform();
        rigPositions[i] = t.Position();
        rigRotations[i] = t.Rotation();
    }
}

void GrannyMechanics::RestorePositions(std::function<void()> onRestored) {
    const std::vector<engine::RigidBody*> parts = BodyParts();
    // A rig changed since the save restores only the parts both have.
    const std::size_t count = std::min(parts.size(), rigPositions.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Node& part = parts[i]->GetNode();
        engine::TweenHandle move = engine::tween::Move(part, rigPositions[i], kRestoreTime);
        engine::tween::Rotate(part, rigRotations[i], kRestoreTime);
        // The tweens all last kRestoreTime, so the last part's move can stand for the whole pose
        // and onRestored runs once. With no saved pose count is 0 and onRestored is not called.
        if (i + 1 == count) move.OnComplete(onRestored);
    }
}

}  // namespace game
