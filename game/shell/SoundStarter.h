// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// Fades the audio source on its node in when its scene starts: from the volume it has to 1 over 1 second.
// No fields.
class SoundStarter final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 1.0f;  // length of the fade-in

    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
};

}  // namespace game
