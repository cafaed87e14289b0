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
}  // namespace app
