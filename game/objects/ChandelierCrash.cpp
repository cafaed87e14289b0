// SPDX-License-Identifier: MIT
#include "game/objects/ChandelierCrash.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"

namespace game {

// Turns the release of a kinematic body into a tumble and its first hard landing into a break-up.
// OnUpdate polls the body until it is dynamic and sets its spin once; OnContactBegin filters the
// contacts and lets one through to Break, which gives the active children of `pieces` a new parent
// and bodies of their own. Break records them in `_loose`, which IsLoosePiece searches to tell the
// pieces' knocks from real landings.
const engine::FieldTable& ChandelierCrash::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ChandelierCrash>()
                                                .Config("pieces", &ChandelierCrash::pieces)
                                                .Config("tumble", &ChandelierCrash::tumble)
                                                .Unit("rad/s")
                                                .Config("scatter", &ChandelierCrash::scatter)
                                                .Unit("units/s")
                                                .AtLeast(0.0)
                                                .Config("breakSpeed", &ChandelierCrash::breakSpeed)
                                                .Unit("units/s")
                                                .AtLeast(0.0)
                                                .Config("pieceMass", &ChandelierCrash::pieceMass)
                                                .Unit("kg")
                                                .AtLeast(0.0)
                                                .State("released", &ChandelierCrash::released)
                                                .State("broken", &ChandelierCrash::broken)
                                                .Build();
    return table;
}

// Compares node addresses one by one; before the break the list is empty and the answer is false.
bool ChandelierCrash::IsLoosePiece(const engine::Node& node) const {
    for (const engine::Ref<engine::Node>& piece : _loose) {
        if (piece.Get() == &node) return true;
    }
    return false;
}

void ChandelierCrash::OnUpdate() {
    if (released) return;
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    if (!body || body->IsKinematic()) return;
    // Latched so that the spin is given once; setting it every frame would override what
    // collisions do to the rotation.
    released = true;
    body->SetAngularVelocity(tumble);
}

void ChandelierCrash::OnContactBegin(const engine::Contact& contact) {
    if (broken || contact.isTrigger) return;
    if (contact.otherNode && IsLoosePiece(*contact.otherNode)) return;
    // A slow contact leaves `broken` unset, so a later, harder one can still break it. With the
    // default 2.0, a contact at 1.9 does nothing and one at exactly 2.0 breaks.
    if (contact.relativeSpeed < breakSpeed) return;
    Break();
}

void ChandelierCrash::Break() {
    broken = true;
    engine::Node& group = *pieces;
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    const engine::Vec3 bodyVelocity = body ? body->Velocity() : engine::Vec3{0.0f};
    const engine::Vec3 centre = GetTransform().Position();
    // Off the body and under the chandelier's own node, so they lie where they fall as the body rolls on.
    engine::Node* keeper = GetNode().Parent();
    // Copied first, since SetParent takes each piece out of the group and would disturb a loop
    // over its live child list.
    const std::vector<engine::Node*> hanging(group.Children().begin(), group.Children().end());
    for (engine::Node* piece : hanging) {
        if (!piece->IsActiveSelf()) continue;
        piece->SetParent(keeper, true);
        // The body first, so its colliders join it rather than stand in the world.
        auto& loose = piece->AddComponent<engine::RigidBody>();
        loose.mass = pieceMass;
        loose.angularDrag = 0.3f;
        loose.continuousCollision = true;
        for (engine::Collider* collider : piece->GetComponents<engine::Collider>())
            collider->SetEnabled(true);
        // Pieces fly out level from the body's centre. With `scatter` 1.5 and the body moving at
        // (1, 0, 0), a piece on the +X side leaves at (1.7, 0.9, 0).
        engine::Vec3 out = piece->GetTransform().Position() - centre;
        out.y = 0.0f;
        // A piece straight above or below the centre has no level direction to normalise, so it
        // goes along +X.
        out = glm::length(out) > 1e-4f ? glm::normalize(out) : engine::Vec3{1.0f, 0.0f, 0.0f};
        // The landing's speed is spent on the floor; what is left throws them out and a little up.
        loose.SetVelocity(0.2f * bodyVelocity + scatter * out + engine::Vec3{0.0f, 0.6f * scatter, 0.0f});
        _loose.emplace_back(piece);
    }
}

}  // namespace game
