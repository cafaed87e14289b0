// SPDX-License-Identifier: MIT
#include "engine/timeline/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/Timeline.h"
#include "engine/timeline/TimelinePlayer.h"

namespace engine {

// Makes timelines loadable as an asset kind, then adds TimelinePlayer to the component registry
// under its name.
void RegisterTimeline() {
    Timeline::RegisterAssetKind();
    ComponentRegistry::Add<TimelinePlayer>("TimelinePlayer");
}

}  // namespace engine
