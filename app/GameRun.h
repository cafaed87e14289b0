// SPDX-License-Identifier: MIT
#pragma once
#include "app/Options.h"

namespace app {
// Starts the game with these options and runs it until the player quits or the frame limit is reached.
// Returns the process exit code (0, or 1 when the game could not start).
int RunGame(const Options& options);
}  // namespace app
