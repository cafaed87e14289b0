// SPDX-License-Identifier: MIT
#include "engine/core/Haptics.h"

#include <algorithm>

namespace engine {
namespace {
// Forwards pulses to one installed device that it does not own, dropping those of zero or negative
// strength and fitting the length, so 0 ms becomes 1 and 5000 becomes 1000.
HapticsDevice* gDevice = nullptr;  // the platform's, or none
}  // namespace

void Haptics::Install(HapticsDevice* device) {
    gDevice = device;
}

bool Haptics::IsAvailable() {
    return gDevice && gDevice->IsAvailable();
}

void Haptics::Pulse(float strength, int durationMs) {
    if (!gDevice) return;
    const float level = std::clamp(strength, 0.0f, 1.0f);
    if (level <= 0.0f) return;
    gDevice->Pulse(level, std::clamp(durationMs, 1, 1000));
}

}  // namespace engine
