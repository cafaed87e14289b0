// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// Applies the stored music and sound settings when its scene starts: the audio source on its node plays at
// the stored "music_on" (absent: 1) and all sound at the stored "sound_on" (absent: 1).
//
// No scene keys.
class MenuMusic final : public engine::Component {
public:
    engine::Ref<engine::AudioSource> m_audioSource;  // the music: its node's own source, taken at the start

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
};

}  // namespace game
