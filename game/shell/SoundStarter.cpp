// SPDX-License-Identifier: MIT
#include "game/shell/SoundStarter.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTween.h"

namespace game {

// Hands the node's audio source to the engine's volume tween once at start, so the component needs
// no update of its own and registers an empty field table.
const engine::FieldTable& SoundStarter::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SoundStarter>().Build();
    return table;
}

void SoundStarter::OnStart() {
    engine::Ref<engine::AudioSource> source = GetComponent<engine::AudioSource>();
    source.SetFieldName("audioSource");
    engine::tween::Volume(*source, 1.0f, kFadeSeconds);
}

}  // namespace game
