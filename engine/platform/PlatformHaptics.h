// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Haptics.h"

struct _SDL_Haptic;

namespace engine {

// The platform's vibration. In the browser: navigator.vibrate, where the browser has it (phones' browsers
// mostly; durations only, no strength). Elsewhere: SDL's haptic device (a phone's motor), else the rumble of
// every open game controller that has one; none of them: not available. Needs SDL started.
class PlatformHaptics final : public HapticsDevice {
public:
    PlatformHaptics();
    ~PlatformHaptics() override;
    PlatformHaptics(const PlatformHaptics&) = delete;
    PlatformHaptics& operator=(const PlatformHaptics&) = delete;

    bool IsAvailable() override;
    void Pulse(float strength, int durationMs) override;

private:
    _SDL_Haptic* _motor = nullptr;  // SDL's first haptic device with a simple rumble, or null
};

}  // namespace engine
