// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the audio components (AudioSource, AudioListener) and the sound recipe asset kind
// (content/sounds/NAME.json, rendered at load). Called once at start-up.
void RegisterAudio();
}  // namespace engine
