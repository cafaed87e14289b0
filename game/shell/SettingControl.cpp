// SPDX-License-Identifier: MIT
#include "game/shell/SettingControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"
#include "game/shell/GameSettings.h"

namespace game {

// Ties one stored integer to a slider, a switch or a list of choices. Input comes through the
// slider's listener or Toggle, and both lead to Store, which brings the value into range, writes
// it, applies the settings and calls Show. Show works from the store and not from the input: it
// reads the value back and redraws the widgets of its kind. Creation and each enabling call it
// too, which picks up values changed elsewhere.
const engine::FieldTable& SettingControl::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<SettingControl>()
            .Config("key", &SettingControl::key)
            .Enum("kind", &SettingControl::kind, {"Level", "Switch", "Choice"})
            .Config("choices", &SettingControl::choices)
            .Config("choiceLabels", &SettingControl::choiceLabels)
            .Config("minValue", &SettingControl::minValue)
            .Config("maxValue", &SettingControl::maxValue)
            .Config("defaultValue", &SettingControl::defaultValue)
            .Config("step", &SettingControl::step)
            .Config("slider", &SettingControl::slider)
            .Config("switchImage", &SettingControl::switchImage)
            .Config("switchKnob", &SettingControl::switchKnob)
            .Config("valueText", &SettingControl::valueText)
            .Config("onColor", &SettingControl::onColor)
            .Config("offColor", &SettingControl::offColor)
            .State("value", &SettingControl::value)
            .Operation("Toggle", &SettingControl::Toggle)
            .Build();
    return table;
}

void SettingControl::OnCreate() {
    if (auto* bar = slider.Get()) {
        bar->onValue.AddListener([this](float fraction) {
            // The fraction is a share of the way from minValue to maxValue, rounded to the nearest
            // whole value: from 20 to 120, 0.256 gives 25.6, then 26, and so 46.
            Store(minValue +
                  static_cast<int>(std::lround(fraction * static_cast<float>(maxValue - minValue))));
        });
    }
    Show();
}

void SettingControl::OnEnable() {
    Show();
}

void SettingControl::Toggle() {
    if (kind == Kind::Switch) Store(value == 1 ? 0 : 1);
    if (kind == Kind::Choice && !choices.empty()) {
        const auto at = std::find(choices.begin(), choices.end(), value);
        // Both the last choice and a value not in the list lead to the first: with 0, 30, 60, 30
        // goes to 60 and 60 to 0. The test for end() comes first because at + 1 is not valid
        // there.
        const auto next = at == choices.end() || at + 1 == choices.end() ? choices.begin() : at + 1;
        Store(*next);
    }
}

void SettingControl::Store(int next) {
    if (kind == Kind::Choice) {
        // Only one of the choices is ever stored: another value counts as the first.
        if (choices.empty()) return;
        value = std::find(choices.begin(), choices.end(), next) != choices.end() ? next : choices.front();
        engine::Prefs::SetInt(key, value);
        settings::ApplyAll();
        Show();
        return;
    }
    // The ends are put in order because std::clamp needs low to be no greater than high, while
    // minValue may be the larger for a slider that runs backwards.
    const int low = kind == Kind::Switch ? 0 : std::min(minValue, maxValue);
    const int high = kind == Kind::Switch ? 1 : std::max(minValue, maxValue);
    if (kind == Kind::Level && step > 1) {
        // The nearest stop: minValue plus a whole number of steps, within the range.
        next = minValue +
               static_cast<int>(std::lround(static_cast<float>(next - minValue) / static_cast<float>(step))) *
                   step;
    }
    // Clamping comes after the rounding to steps, which can pass the end: with 0 to 100 and step
    // 40, 100 is 2.5 steps, rounds to 3 and gives 120, brought back to 100 here.
    value = std::clamp(next, low, high);
    engine::Prefs::SetInt(key, value);
    settings::ApplyAll();
    Show();
}

void SettingControl::Show() {
    if (kind == Kind::Choice) {
        const int stored = engine::Prefs::GetInt(key, defaultValue);
        const auto at = std::find(choices.begin(), choices.end(), stored);
        // A stored value that is not among the choices shows as the first one, but the store keeps
        // it until Store runs.
        value = at != choices.end() ? stored : (choices.empty() ? defaultValue : choices.front());
        // Index 0 goes with the fallback to the first choice. A choice with no label shows its
        // number.
        const std::size_t index = at != choices.end() ? static_cast<std::size_t>(at - choices.begin()) : 0;
        if (auto* text = valueText.Get())
            text->text = index < choiceLabels.size() ? choiceLabels[index] : std::to_string(value);
        return;
    }
    if (kind == Kind::Switch) {
        value = settings::Read(key, 0, 1, defaultValue == 1 ? 1 : 0);
        if (auto* body = switchImage.Get()) body->color = value == 1 ? onColor : offColor;
        if (auto* knob = switchKnob.Get()) {
            // The pivot moves with the anchors, so the knob lines up its own edge with its
            // parent's, not its middle: right edges while on, left edges while off.
            const float side = value == 1 ? 1.0f : 0.0f;
            knob->anchorMin.x = side;
            knob->anchorMax.x = side;
            knob->pivot.x = side;
        }
        if (auto* text = valueText.Get()) text->text = value == 1 ? "On" : "Off";
        return;
    }
    const int low = std::min(minValue, maxValue);
    const int high = std::max(minValue, maxValue);
    value = settings::Read(key, low, high, defaultValue);
    if (auto* bar = slider.Get()) {
        const float span = static_cast<float>(maxValue - minValue);
        // The listener's sum turned round: 45 between 20 and 120 gives 0.25. Equal ends would
        // divide by zero, so the slider then stands at 0.
        bar->SetValue(span != 0.0f ? static_cast<float>(value - minValue) / span : 0.0f);
    }
    // The text is the value itself, not its share of the range: 45 between 20 and 120 reads "45%".
    if (auto* text = valueText.Get()) text->text = std::to_string(value) + "%";
}

}  // namespace game
