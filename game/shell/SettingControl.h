// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace game {

// One line of the settings screen, tied to one stored setting: a level (a slider from minValue to
// maxValue, shown as its percentage), an on/off switch (1 on, 0 off) or a choice among a few values (each
// tap on it takes the next, shown by its words). It shows what is stored each time
// it comes on screen, writes every change at once and applies it (the sound levels follow as the finger
// drags). A switch tells its state by its words ("On", "Off") and the knob's side as well as its colour.
class SettingControl final : public engine::Component {
public:
    enum class Kind { Level, Switch, Choice };

    std::string key;                                    // the stored setting
    Kind kind = Kind::Level;                            // a slider, a switch or a choice
    int minValue = 0;                                   // the slider's left end
    int maxValue = 100;                                 // the slider's right end
    int defaultValue = 100;                             // what an absent key means (a switch: off unless 1)
    std::vector<int> choices;                           // a choice's values, in tap order
    std::vector<std::string> choiceLabels;              // their words, one for each
    int step = 1;                                       // a level stops at minValue plus whole steps
    engine::Ref<engine::UiSlider> slider;               // a level's slider
    engine::Ref<engine::UiImage> switchImage;           // a switch's body
    engine::Ref<engine::UiRect> switchKnob;             // a switch's knob: right while on
    engine::Ref<engine::UiText> valueText;              // "80%", "On", "Off"
    engine::Color onColor{1.0f, 0.54f, 0.24f, 1.0f};    // a switch's body while on
    engine::Color offColor{0.85f, 0.81f, 0.77f, 1.0f};  // a switch's body while off

    int value = 0;  // the stored value, within its range

    static const engine::FieldTable& Fields();

    // Flips a switch, or takes a choice's next value, and stores it.
    void Toggle();
    // Stores `next` (brought into range) and applies it.
    void Store(int next);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Show();
};

}  // namespace game
