// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"

namespace game {

// Marks a body whose fall is worth recording; it has no fields and no behaviour of its own.
class RecordRigidbodyFall final : public engine::Component {};

}  // namespace game
