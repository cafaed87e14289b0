// SPDX-License-Identifier: MIT
#include "game/objects/Mischief.h"

#include "engine/scene/Scene.h"
#include "game/granny/Granny.h"
#include "game/story/Rival.h"

namespace game::mischief {

void CallGranny(engine::Vec3 position) { Granny::Current().CallGranny(position); }

void TellRival(const engine::Scene& scene, bool sandbox, engine::Vec3 position) {
    if (sandbox) return;
    if (Rival* rival = Rival::FindActive(scene)) rival->Suspend(position);
}

}  // namespace game::mischief
