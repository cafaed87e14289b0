// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the audio components (AudioSource, AudioListener) and asset kind (sound recipes,
// content/sounds/NAME.json, rendered at load) with the registry, once at start-up.
void RegisterAudio();
}  // namespace engine
