// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"
#include "game/objects/ActionObject.h"

namespace game {

// A gas burner the cat lights. Once lit it burns for good; acting again only starts the burning flame anew,
// with no visible change. The pan above reads whether it burns.
class GasFlame final : public ActionObject {
public:
    engine::Ref<engine::ParticleEmitter> flame;  // the burning gas

    void ActWithObject() override;

    static const engine::FieldTable& Fields();
};

}  // namespace game
