// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"

namespace game {

// An on/off switch of the menu that writes a stored setting: "music_on" or "sound_on", 1 for on and 0 for
// off. When its scene is created, a missing key is written as 1 (on). The switch shows its state: its
// picture in onColor or offColor, and the `offMark` node (a stroke through the icon) while off. What it
// switches follows at once: the `music` source's volume, and with `master` the volume of all sound.
// The writes are not flushed; they persist with the store's own saving.
class SettingSwitch final : public engine::Component {
public:
    std::string key = "music_on";                      // the stored setting it writes
    engine::Ref<engine::UiImage> image;                // the switch's picture
    engine::Color onColor{1.0f};                       // the picture's colour while on
    engine::Color offColor{0.75f, 0.72f, 0.7f, 1.0f};  // the picture's colour while off
    engine::Ref<engine::Node> offMark;                 // shown while off (optional)
    engine::Ref<engine::AudioSource> music;            // a source whose volume follows the setting (optional)
    bool master = false;                               // all sound follows the setting

    int value = 1;  // the stored value, 1 on or 0 off

    // Flips the setting and stores it (bound to the switch's button).
    void Toggle();
    bool IsOn() const { return value != 0; }

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;

private:
    void ShowState();
    void Apply();
};

}  // namespace game
