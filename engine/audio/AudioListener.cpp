// SPDX-License-Identifier: MIT
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps the listener registered with its scene's AudioSystem while enabled; OnDisable looks the
// system up with FindSystem, which may give null, and OnLateUpdate calls System just for its side
// effect.
const FieldTable& AudioListener::Fields() {
    static const FieldTable table = FieldTable::Of<AudioListener>().Build();
    return table;
}

void AudioListener::OnEnable() {
    GetScene().System<AudioSystem>().Add(*this);
}

void AudioListener::OnDisable() {
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->Remove(*this);
}

void AudioListener::OnLateUpdate() {
    GetScene().System<AudioSystem>();
}

}  // namespace engine
