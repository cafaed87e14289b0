// SPDX-License-Identifier: MIT
#include "game/shell/SettingSwitch.h"

#include "engine/audio/Audio.h"
#include "engine/core/Prefs.h"
#include "game/shell/GameSettings.h"

namespace game {

// Flips a stored on/off setting and makes the picture, and the sound where wired, follow it.
// Toggle works out the new value, stores it and calls Apply, which redraws through ShowState and
// then sets the volumes. OnCreate only reads the setting and draws it.
const engine::FieldTable& SettingSwitch::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SettingSwitch>()
                                                .Config("key", &SettingSwitch::key)
                                                .Config("image", &SettingSwitch::image)
                                                .Config("onColor", &SettingSwitch::onColor)
                                                .Config("offColor", &SettingSwitch::offColor)
                                                .Config("offMark", &SettingSwitch::offMark)
                                                .Config("music", &SettingSwitch::music)
                                                .Config("master", &SettingSwitch::master)
                                                .State("value", &SettingSwitch::value)
                                                .Operation("Toggle", &SettingSwitch::Toggle)
                                                .Build();
    return table;
}

void SettingSwitch::OnCreate() {
    // Written and not just assumed, so other readers of the key find 1 whatever default they pass.
    if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 1);
    value = engine::Prefs::GetInt(key, 1);
    // The look only: the sound itself is set by the music player when the scene starts.
    ShowState();
}

void SettingSwitch::Toggle() {
    // Nonzero counts as on, so a stored 5 goes to 0 first and to 1 on the next press.
    value = IsOn() ? 0 : 1;
    // Stored before Apply, because ApplySound there is handed no value and the store should
    // already hold the new one.
    engine::Prefs::SetInt(key, value);
    Apply();
}

void SettingSwitch::ShowState() {
    if (auto* picture = image.Get()) picture->color = IsOn() ? onColor : offColor;
    if (auto* mark = offMark.Get()) mark->SetActive(!IsOn());
}

void SettingSwitch::Apply() {
    ShowState();
    // This is the bare switch, 0 or 1. ApplySound has to come after it, or this line would
    // overwrite the level that takes in the player's music volume.
    if (auto* source = music.Get()) source->volume = static_cast<float>(value);
    if (master) engine::Audio::SetMasterVolume(static_cast<float>(value));
    // The music's level is the switch times the player's music volume.
    if (key == settings::kMusicOn) settings::ApplySound();
}

}  // namespace game
