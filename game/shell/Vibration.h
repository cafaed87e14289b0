// SPDX-License-Identifier: MIT
#pragma once

namespace game {

// What the player feels through the device, when "haptics" is on in the settings and the device can
// vibrate: a short light tick as the cat jumps, a heavy bump when she is caught.
enum class Buzz { Tick, Bump };

void Vibrate(Buzz buzz);

}  // namespace game
