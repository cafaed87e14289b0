// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {
class Node;
class RigidBody;
}  // namespace engine

namespace game {

// How the chandelier's fall ends in a real crash: the moment its body is let go it starts to tumble (the
// chain gives way on one side), and its first hard landing breaks it: the hanging crystals and some of the
// candle holders come off, each a body of its own, skitter over the floor and stay where they stop. Sits on
// the falling body, beside ChandelierRigidbody, which leaves the pieces' knocks against it out of its
// crashes.
//
// Each child of `pieces` carries its collider, disabled while it hangs.
class ChandelierCrash final : public engine::Component {
public:
    engine::Ref<engine::Node> pieces;  // the group of what breaks off, below the body
    engine::Vec3 tumble{0.0f};         // spin about world axes given as the body is let go
    float scatter = 1.5f;              // speed the crystals fly out at
    float breakSpeed = 2.0f;           // a landing this fast knocks the crystals off
    float pieceMass = 0.05f;           // of each piece
    bool released = false;             // the body has been let go and given its tumble
    bool broken = false;               // the pieces are off

    static const engine::FieldTable& Fields();

    // Whether `node` is one of this chandelier's broken-off pieces.
    bool IsLoosePiece(const engine::Node& node) const;

protected:
    void OnUpdate() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    void Break();

    std::vector<engine::Ref<engine::Node>> _loose;  // pieces broken off, lying about
};

}  // namespace game
