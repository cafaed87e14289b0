// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the timeline component (TimelinePlayer) and asset kind (timelines) with the registry, once at
// start-up.
void RegisterTimeline();
}  // namespace engine
