// SPDX-License-Identifier: MIT
#include "game/shell/MenuMusic.h"

#include "engine/audio/Audio.h"
#include "engine/core/Prefs.h"

namespace game {

// Sets two sound levels once, at scene start, from stored integers; it does not follow later
// changes to them.
const engine::FieldTable& MenuMusic::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<MenuMusic>().State("m_audioSource", &MenuMusic::m_audioSource).Build();
    return table;
}

void MenuMusic::OnStart() {
    // The node needs an AudioSource of its own, since the volume below is set with no test for a
    // missing one.
    m_audioSource = GetComponent<engine::AudioSource>();
    m_audioSource.SetFieldName("m_audioSource");
    m_audioSource->volume = static_cast<float>(engine::Prefs::GetInt("music_on", 1));
    engine::Audio::SetMasterVolume(static_cast<float>(engine::Prefs::GetInt("sound_on", 1)));
}

}  // namespace game
