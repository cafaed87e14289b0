// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// The device's vibration, where the platform has one: a phone's motor, a gamepad's rumble, the browser's
// vibrate. The platform installs its device when the window opens and removes it when it closes; with none
// installed (headless runs, a desktop without a rumbling pad) a pulse does nothing and logs nothing.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    // Whether a pulse would be felt now (a pad may come and go).
    virtual bool IsAvailable() = 0;
    // Vibrates at `strength` (0..1) for `durationMs` milliseconds, cutting short any pulse still running.
    virtual void Pulse(float strength, int durationMs) = 0;
};

class Haptics {
public:
    // The device pulses go to, or null for none. The caller keeps it alive while installed.
    static void Install(HapticsDevice* device);
    static bool IsAvailable();
    // A pulse, clamped to 0..1 and 1..1000 ms; nothing without a device.
    static void Pulse(float strength, int durationMs);
};

}  // namespace engine
