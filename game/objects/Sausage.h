// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/audio/SoundClip.h"
#include "game/objects/ActionObject.h"

namespace game {

// One sausage of the bunch (below a Sausages node). While the bunch hangs it is on offer but acting does
// nothing; once the bunch is down, acting eats it: an eating sound, the granny looks at once, and the sausage
// disappears for good.
class Sausage final : public ActionObject {
public:
    std::vector<engine::AssetRef<engine::SoundClip>> eat;  // eating sounds

    void ActWithObject() override;

    static const engine::FieldTable& Fields();
};

}  // namespace game
