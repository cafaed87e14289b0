// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"

namespace game {

// Base of the components that make an aquarium fish swim by itself. A fish the cat catches loses every one of
// them (and its animator), so that it stops moving on its own.
class FishSwimming : public engine::Component {};

}  // namespace game
