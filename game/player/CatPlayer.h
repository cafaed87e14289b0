// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"

namespace game {

// The player cat's shared state: whether it hides in a box and what it carries. It holds a caught fish at
// `fishPos` and tells the granny when the cat's body runs into her head (a collider tagged "GrannyHead").
// It sits on the cat's body with the capsule mover, the movement controller and the input record.
class CatPlayer final : public engine::Component {
public:
    static inline CatPlayer* Instance = nullptr;  // the player cat, set at creation

    bool inBox = false;                     // hiding in a box; read and written through InBox
    bool withFish = false;                  // carries a fish
    engine::Ref<engine::Node> catLegsMesh;  // the cat's visible legs, shown and hidden as a whole
    engine::Ref<engine::Node> catchedFish;  // the fish it carries, if any
    engine::Ref<engine::Node> fishPos;      // the holding point on the body

    bool InBox() const { return inBox; }
    // Hides the legs (true) or shows them (false), then stores the flag.
    void SetInBox(bool value);
    // The cat caught `fish`: it stops swimming and is held at fishPos.
    void CatchFish(engine::Node& fish);

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnMoverHit(const engine::MoverHit& hit) override;
};

}  // namespace game
