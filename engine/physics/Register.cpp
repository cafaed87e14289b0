// SPDX-License-Identifier: MIT
#include "engine/physics/Register.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Pairs each physics component class with a text name in the component registry, one Add call per
// class. The name is a separate string literal, so renaming a class does not change it, and a
// further component type needs its own Add call here.
void RegisterPhysics() {
    ComponentRegistry::Add<RigidBody>("RigidBody");
    ComponentRegistry::Add<BoxCollider>("BoxCollider");
    ComponentRegistry::Add<SphereCollider>("SphereCollider");
    ComponentRegistry::Add<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Add<MeshCollider>("MeshCollider");
    ComponentRegistry::Add<CharacterMover>("CharacterMover");
    ComponentRegistry::Add<Joint>("Joint");
    ComponentRegistry::Add<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
