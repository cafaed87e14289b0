// SPDX-License-Identifier: MIT
#include "engine/platform/PlatformHaptics.h"

#include <SDL.h>
#include <algorithm>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(int, gp_can_vibrate, (), { return typeof navigator === "object" && typeof navigator.vibrate === "function" ? 1 : 0; });
EM_JS(void, gp_vibrate, (int ms), { if (typeof navigator === "object" && navigator.vibrate) navigator.vibrate(ms); });
// clang-format on

PlatformHaptics::PlatformHaptics() = default;
PlatformHaptics::~PlatformHaptics() = default;

bool PlatformHaptics::IsAvailable() {
    return gp_can_vibrate() != 0;
}

void PlatformHaptics::Pulse(float /*strength*/, int durationMs) {
    gp_vibrate(durationMs);
}
#else
namespace {
// Visits every open game controller that can rumble.
template <class Visit>
void EachRumblingPad(Visit visit) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Joystick indices are turned into instance ids, which find only controllers that are
        // already open, so a pad nobody opened comes back null and is skipped.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && SDL_GameControllerHasRumble(pad)) visit(pad);
    }
}
}  // namespace

PlatformHaptics::PlatformHaptics() {
    // No haptic subsystem (a build or a machine without one) leaves only the pads' rumble.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // Stops at the first device that both opens and accepts a simple rumble; one that fails the
    // rumble setup is closed again and the search goes on.
    for (int i = 0; i < SDL_NumHaptics() && !_motor; ++i) {
        _motor = SDL_HapticOpen(i);
        if (_motor && SDL_HapticRumbleInit(_motor) != 0) {
            SDL_HapticClose(_motor);
            _motor = nullptr;
        }
    }
}

PlatformHaptics::~PlatformHaptics() {
    if (_motor) SDL_HapticClose(_motor);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool PlatformHaptics::IsAvailable() {
    // The pads are looked over on each call, so one plugged in and opened later counts too.
    bool pad = false;
    EachRumblingPad([&](SDL_GameController*) { pad = true; });
    return _motor || pad;
}

void PlatformHaptics::Pulse(float strength, int durationMs) {
    // At least 1 ms: a negative duration cast straight to Uint32 would become enormous, -5 turning
    // into 4294967291.
    const auto ms = static_cast<Uint32>(std::max(durationMs, 1));
    if (_motor) SDL_HapticRumblePlay(_motor, strength, ms);
    // Clamped before scaling so the value fits 16 bits: 0.5 gives 32767, and 1.5 gives 65535 just
    // as 1.0 does.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    EachRumblingPad([&](SDL_GameController* pad) { SDL_GameControllerRumble(pad, level, level, ms); });
}
#endif

}  // namespace engine
