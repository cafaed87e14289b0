// SPDX-License-Identifier: MIT
#include "game/player/SleepEyes.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

// Moves the eye closure toward 1 or 0 by the frame's time and writes it to the overlay image on
// every update.
const engine::FieldTable& SleepEyes::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SleepEyes>()
                                                .State("sleep", &SleepEyes::sleep)
                                                .State("multiplier", &SleepEyes::multiplier)
                                                .Operation("Sleep", &SleepEyes::Sleep)
                                                .Build();
    return table;
}

void SleepEyes::OnCreate() {
    Instance = this;
    _image = GetComponent<engine::UiImage>();
    _image.SetFieldName("image");
}

void SleepEyes::OnUpdate() {
    const float step = kRate * engine::Time::DeltaTime();
    // At 60 frames a second a step is 3/60 = 0.05, so 20 updates close the eyes; the clamp absorbs
    // the overshoot of a long frame.
    multiplier = std::clamp(multiplier + (sleep ? step : -step), 0.0f, 1.0f);
    _image->SetFloat("_Multiplier", multiplier);
}

void SleepEyes::OnDestroy() {
    if (auto* image = _image.Get()) image->SetFloat("_Multiplier", 0.0f);
    // Instance is cleared only by its current holder, so a newer overlay that took it over stays
    // reachable.
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
