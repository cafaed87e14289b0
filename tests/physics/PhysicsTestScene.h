// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Contact.h"
#include "engine/physics/MoverHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Floor.h"

namespace physics_test {

using engine::Vec3;

// Keeps every contact its node is sent.
class ContactLog final : public engine::Component {
public:
    std::vector<engine::Contact> contacts;

protected:
    void OnContactBegin(const engine::Contact& contact) override { contacts.push_back(contact); }
};

// Keeps every mover hit its node is sent, with the move it came in.
class HitLog final : public engine::Component {
public:
    std::vector<engine::MoverHit> hits;

protected:
    void OnMoverHit(const engine::MoverHit& hit) override { hits.push_back(hit); }
};

// A box of `size` centred at `position`, turned by `euler` degrees; static unless `mass` is above 0.
inline engine::Node& AddBox(engine::Scene& scene, const std::string& name, Vec3 position, Vec3 size,
                            float mass = 0.0f, Vec3 euler = Vec3{0.0f}, engine::Node* parent = nullptr) {
    engine::Node& node = scene.CreateNode(name, parent);
    node.SetTag(name);
    node.GetTransform().SetPosition(position);
    node.GetTransform().SetEulerAngles(euler);
    if (mass > 0.0f) node.AddComponent<engine::RigidBody>().mass = mass;
    node.AddComponent<engine::BoxCollider>().size = size;
    return node;
}

using testing_support::AddFloor;

}  // namespace physics_test
