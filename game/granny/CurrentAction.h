// SPDX-License-Identifier: MIT
#pragma once

namespace game {

// The routine point the granny is heading for or staying at; the value is the point's index in her routine.
enum class CurrentAction : int { SittingOnChairAtKitchen = 0, LookAtTheWindow = 1, SittingOnCouch = 2 };

}  // namespace game
