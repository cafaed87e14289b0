// SPDX-License-Identifier: MIT
#include "engine/anim/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// A field of the humanoid shape, read and written through the component.
template <float HumanoidRagdollShape::*Member>
float GetShape(const Ragdoll& ragdoll) {
    // Member is fixed at compile time, so each instantiation is a plain function without captured
    // state that Property can take. The keys need this detour because the numbers sit inside
    // `shape`, not directly in the component.
    return ragdoll.shape.*Member;
}
template <float HumanoidRagdollShape::*Member>
void SetShape(Ragdoll& ragdoll, const float& value) {
    // Writes the stored number and rebuilds nothing. OnCreate hands the shape to the builder, so a
    // value has to be set before then to size the bodies.
    ragdoll.shape.*Member = value;
}
}  // namespace

const FieldTable& Ragdoll::Fields() {
    static const FieldTable table =
        FieldTable::Of<Ragdoll>()
            .Config("startAsRagdoll", &Ragdoll::startAsRagdoll)
            .Config("humanoid", &Ragdoll::humanoid)
            .Property<float>("totalMass", GetShape<&HumanoidRagdollShape::totalMass>,
                             SetShape<&HumanoidRagdollShape::totalMass>)
            .Unit("kg")
            .AtLeast(0.0)
            .Property<float>("headRadius", GetShape<&HumanoidRagdollShape::headRadius>,
                             SetShape<&HumanoidRagdollShape::headRadius>)
            .Unit("units")
            .AtLeast(0.0)
            .Property<float>("armRadius", GetShape<&HumanoidRagdollShape::armRadius>,
                             SetShape<&HumanoidRagdollShape::armRadius>)
            .Unit("units")
            .AtLeast(0.0)
            .Property<float>("legRadius", GetShape<&HumanoidRagdollShape::legRadius>,
                             SetShape<&HumanoidRagdollShape::legRadius>)
            .Unit("units")
            .AtLeast(0.0)
            .Property<float>("torsoDepth", GetShape<&HumanoidRagdollShape::torsoDepth>,
                             SetShape<&HumanoidRagdollShape::torsoDepth>)
            .Unit("units")
            .AtLeast(0.0)
            .Property<bool>(
                "isRagdoll", [](const Ragdoll& r) { return r.IsRagdoll(); }, nullptr)
            .Property<int>(
                "bodyCount", [](const Ragdoll& r) { return static_cast<int>(r.Bodies().size()); }, nullptr)
            .Build();
    return table;
}

void Ragdoll::OnCreate() {
    // The warning needs both conditions: nothing was built and no body was there already. A rig
    // with bodies of its own still works when the build returns 0.
    if (humanoid && BuildHumanoidRagdoll(GetNode(), shape) == 0 && Bodies().empty()) {
        Log::Warning("anim: Ragdoll on " + GetNode().Path() +
                     ": \"humanoid\" needs a Skeleton with hips on the same node; the ragdoll has no bodies");
    }
    // Recorded after the humanoid build, so that its bodies are included, and before Apply can
    // hand them to the physics. A body added later is still switched by Apply, but has no rest
    // pose to return to.
    _rest.clear();
    for (RigidBody* body : Bodies()) {
        const Transform& t = body->GetTransform();
        _rest.push_back({Ref<Node>(body->GetNode()), t.LocalPosition(), t.LocalRotation()});
    }
    // Calls Apply directly because `_ragdoll` starts false: SetRagdoll(false) would see no change
    // and leave the bodies as they were created, not kinematic.
    Apply(startAsRagdoll);
}

std::vector<RigidBody*> Ragdoll::Bodies() const {
    return GetNode().GetComponentsInChildren<RigidBody>();
}

void Ragdoll::SetRagdoll(bool ragdoll) {
    if (ragdoll != _ragdoll) Apply(ragdoll);
}

void Ragdoll::Apply(bool ragdoll) {
    _ragdoll = ragdoll;
    Animator* animator = GetComponent<Animator>();
    // The animator stops first, so it no longer drives the bones once their bodies are simulated.
    if (ragdoll && animator) animator->SetEnabled(false);
    for (RigidBody* body : Bodies()) {
        if (!ragdoll) {
            body->SetKinematic(true);
            continue;
        }
        // A character knocked over mid-stride falls on with the speed its parts had.
        const bool wasKinematic = body->IsKinematic();
        // Both speeds are read while the body is still in its old mode and written back after the
        // switch, so the change of mode cannot lose them. A body that was already simulated is not
        // written to.
        const Vec3 velocity = body->Velocity();
        const Vec3 angularVelocity = body->AngularVelocity();
        body->SetKinematic(false);
        if (wasKinematic) {
            body->SetVelocity(velocity);
            body->SetAngularVelocity(angularVelocity);
        }
    }
    if (!ragdoll) {
        // Runs once every body is kinematic and before the animator is enabled, so the animator
        // starts from the rest pose. A bone whose node no longer exists is skipped.
        for (const RestPose& rest : _rest) {
            if (Node* bone = rest.bone.Get()) {
                bone->GetTransform().SetLocalPosition(rest.position);
                bone->GetTransform().SetLocalRotation(rest.rotation);
            }
        }
        if (animator) animator->SetEnabled(true);
    }
}

}  // namespace engine
