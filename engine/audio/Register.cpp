// SPDX-License-Identifier: MIT
#include "engine/audio/Register.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Adds both audio components to the component registry by name, then registers sound clips as an
// asset kind that LoadSoundClip loads from .json files.
void RegisterAudio() {
    ComponentRegistry::Add<AudioSource>("AudioSource");
    ComponentRegistry::Add<AudioListener>("AudioListener");
    Assets::RegisterKind<SoundClip>("sound recipe", LoadSoundClip, ".json", "sounds");
}

}  // namespace engine
