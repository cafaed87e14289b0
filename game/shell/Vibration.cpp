// SPDX-License-Identifier: MIT
#include "game/shell/Vibration.h"

#include "engine/core/Haptics.h"
#include "game/shell/GameSettings.h"

namespace game {

// Plays one haptic pulse per call, with larger values for a bump than for a tick, and does nothing
// while the setting reads 0.
void Vibrate(Buzz buzz) {
    if (settings::Read(settings::kHaptics, 0, 1, 1) == 0) return;
    switch (buzz) {
        case Buzz::Tick:
            engine::Haptics::Pulse(0.3f, 25);
            return;
        case Buzz::Bump:
            engine::Haptics::Pulse(0.9f, 220);
            return;
    }
}

}  // namespace game
