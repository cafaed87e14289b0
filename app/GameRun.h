// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

#include "app/Options.h"

namespace app {
// The last frame of the run when it is known before the run: --frames N, or --seconds S at a fixed step,
// which is round(S / step) frames (the nearer of the frames around S); the smaller when both are given.
std::optional<std::int64_t> LastFrame(const Options& options);
// Whether the run has reached its limit, by the frames run and the game clock.
bool ReachedLimit(const Options& options);

// Starts the game with these options and runs it until the player quits or the frame limit is reached.
// Returns the process exit code (0, or 1 when the game could not start).
int RunGame(const Options& options);
// The same as the whole life of the program: once the run has written what it leaves on disk (the settings
// flushed and synced, the run's files closed, the sound cache's writers joined), the window goes and the
// process ends at once, leaving the memory, the GL context, the window and the sound device to the system,
// which takes them back anyway. Returns (with everything torn down, as RunGame) only in the browser and in
// builds that check for leaks at exit.
int RunGameThenExit(const Options& options);
}  // namespace app
