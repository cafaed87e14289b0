// SPDX-License-Identifier: MIT
#include "engine/anim/Ragdoll.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instance.h"
#include "game/granny/GrannySandbox.h"
#include "game/objects/OwnComponent.h"
#include "game/objects/Radio.h"

namespace game {

void GrannySandbox::HitByCat() {
    if (knockout) return;
    SaveRigPositions();
    DoRagdoll(true);
    Invoke(
        "RestorePositions", [this] { RestorePositions([this] { GetUp(); }); }, kKnockoutTime);
}

void GrannySandbox::DoRagdoll(bool isRagdoll) {
    // The ragdoll switches the animator and the bodies' kinematic state together.
    OwnComponent<engine::Ragdoll>(*this, "granny ragdoll").SetRagdoll(isRagdoll);
    // Standing, only her head can be touched; lying, her whole body meets the world.
    for (engine::Collider* collider : GetNode().GetComponentsInChildren<engine::Collider>()) {
        if (!collider->GetNode().CompareTag("GrannyHead")) collider->SetEnabled(isRagdoll);
    }
    ActivateRigidbodies(isRagdoll);
    if (!isRagdoll || knockout) return;
    knockout = true;
    engine::Audio::PlayClipAtPoint(GetScene(), grunt, GetTransform().Position());
    engine::The<Radio>().ChasingCat(false);
    Agent().SetStopped(true);
    catSpotted = false;
}

void GrannySandbox::GetUp() {
    DoRagdoll(false);
    Agent().SetStopped(false);
    CallGranny(GetTransform().Position());
    knockout = false;
}

}  // namespace game
