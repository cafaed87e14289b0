// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

enum class GrannyMood : int { Normal = 0, Angry = 1, Kind = 2 };

// The granny as the rest of the game knows her: the scene's one granny, her mood, and what household objects,
// the player cat and the cut-scene director may ask of her. The story and sandbox behaviours implement it.
// Her head's collider carries the tag "GrannyHead".
class Granny : public engine::Component {
public:
    static inline Granny* Instance = nullptr;  // the scene's granny, set by the behaviour at creation

    GrannyMood grannyMood = GrannyMood::Normal;  // the mood other parts of the game read

    // Starts an alert without a sighting and turns her angry.
    virtual void ChasePlayerCat() = 0;
    // An immediate sight test; a seen cat is chased as already spotted.
    virtual void ForceCheckForCat() = 0;
    // A noise at `callPoint` (world position): she turns angry and heads there. A later call replaces the
    // point.
    virtual void CallGranny(engine::Vec3 callPoint) = 0;
    virtual void MakeGrannyAngry() = 0;
    // She calms down: mood Normal, alert over, back to her routine.
    virtual void MakeGrannyNormal() = 0;
    // Sets the mood to Normal (not Kind); the sandbox also puts the pan away.
    virtual void MakeGrannyKind() = 0;
    // The cat bumped her head.
    virtual void HitByCat() = 0;

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override { Instance = this; }
    // The pointer would dangle once the scene that made her is gone.
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace game
