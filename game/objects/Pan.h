// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/objects/ActionObject.h"
#include "game/objects/GasFlame.h"

namespace game {

// The frying pan on the stove. Acting on the empty pan puts in the fish the cat carries (lit gas or not) and
// fries it: over 5 s its colour and glow turn to the fried ones. Acting on the fried fish eats it: an eating
// sound, the granny looks at once, the pan is empty again for the next fish. It is on offer only when the gas
// burns and the cat brings a fish to the empty pan, or when the fish in it is fried.
class Pan final : public ActionObject {
public:
    static constexpr float kFryingTime = 5.0f;  // seconds from raw to fried

    engine::Ref<GasFlame> gasFlame;                                // the burner under the pan
    engine::Ref<engine::Node> fish;                                // the fish lying in the pan
    bool cooked = false;                                           // that fish is fried
    engine::Color fryedFishColor{0.85f, 0.6f, 0.25f, 1.0f};        // the fried main colour
    engine::Color fryedFishEmissionColor{0.4f, 0.2f, 0.0f, 1.0f};  // the fried glow
    std::vector<engine::AssetRef<engine::SoundClip>> eat;          // eating sounds

    void ActWithObject() override;
    // Fries the fish in the pan: both colours turn over kFryingTime, and then it is cooked.
    void StartFrying();

    static const engine::FieldTable& Fields();

protected:
    void OnUpdate() override;

private:
    void TakeFish();
    void EatFish();
};

}  // namespace game
