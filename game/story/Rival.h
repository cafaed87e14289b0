// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace game {

// The rival black cat as the household objects know it: mischief close to it puts it in suspense. The rival's
// behaviour implements it; the story house holds one, the sandbox none.
class Rival : public engine::Component {
public:
    // A mischief happened at `suspendPos` (world position); the rival decides whether it is close enough.
    virtual void Suspend(engine::Vec3 suspendPos) = 0;

    // The scene's active rival (on an active node and enabled), or null when there is none: a cut scene may
    // have hidden it, and the sandbox has none.
    static Rival* FindActive(const engine::Scene& scene) {
        for (Rival* rival : scene.FindAll<Rival>()) {
            if (rival->IsEnabled()) return rival;
        }
        return nullptr;
    }
};

}  // namespace game
