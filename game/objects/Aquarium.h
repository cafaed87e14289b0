// SPDX-License-Identifier: MIT
#pragma once
#include "game/objects/ActionObject.h"

namespace game {

// The aquarium the cat fishes in. It is on offer while the cat carries no fish; acting catches the first fish
// swimming in it (in tree order) that is not tagged "FishBlow", hands it to the cat to carry and reports the
// catch. A tap while carrying catches another one. With no catchable fish left, acting does nothing.
//
// Its fish are the FishMotion components on its node and below.
class Aquarium final : public ActionObject {
public:
    void ActWithObject() override;

    static const engine::FieldTable& Fields();

protected:
    void OnUpdate() override;
};

}  // namespace game
