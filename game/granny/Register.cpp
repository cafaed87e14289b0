// SPDX-License-Identifier: MIT
#include "game/granny/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/granny/ChaseMusic.h"
#include "game/granny/GrannySandbox.h"
#include "game/granny/GrannyStory.h"

namespace game {
// Adds the two granny components and the chase music to the component registry, each under a
// string equal to its class name.
void RegisterGranny() {
    engine::ComponentRegistry::Add<GrannySandbox>("GrannySandbox");
    engine::ComponentRegistry::Add<GrannyStory>("GrannyStory");
    engine::ComponentRegistry::Add<ChaseMusic>("ChaseMusic");
}
}  // namespace game
