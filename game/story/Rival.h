// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace game {

// The rival black cat as the rest of the game knows it: mischief close to it puts it in suspense, the granny
// looks for it and may catch it, and the end of a cut scene sends it on its way. The rival's behaviour
// implements it; the story house holds one, the sandbox none. Its node is the cat's body: the granny's sight
// ray looks for that node's collider.
class Rival : public engine::Component {
public:
    // The scene's rival, set at its creation; null in a house without one (the sandbox). The granny reads it:
    // while she is active, so is the rival.
    static inline Rival* Instance = nullptr;

    // A mischief happened at `suspendPos` (world position); the rival decides whether it is close enough.
    virtual void Suspend(engine::Vec3 suspendPos) = 0;
    // A cut scene has ended: the rival leaves its suspense and walks on.
    virtual void SuspendStop() = 0;

    // The scene's active rival (on an active node and enabled), or null when there is none: a cut scene may
    // have hidden it, and the sandbox has none.
    static Rival* FindActive(const engine::Scene& scene) {
        for (Rival* rival : scene.FindAll<Rival>()) {
            if (rival->IsEnabled()) return rival;
        }
        return nullptr;
    }

protected:
    void OnCreate() override { Instance = this; }
    // The pointer would dangle once the scene that made it is gone.
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace game
