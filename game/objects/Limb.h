// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// A body part that tumbles freely (the granny's limbs when she falls): each knock against anything but the
// granny herself plays one of its knock sounds, at most one a second.
class Limb final : public engine::Component {
public:
    static constexpr float kCoolDown = 1.0f;  // seconds between two knock sounds at least

    std::vector<engine::AssetRef<engine::SoundClip>>
        clips;                  // knock sounds, one drawn per knock; none: silent
    double coolDownTime = 0.0;  // game time of the last knock sound

    static const engine::FieldTable& Fields();

protected:
    void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
