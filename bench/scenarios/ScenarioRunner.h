// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace scenarios {

class Scenario;

// How long a run is; a value below 0 takes the scenario's own.
struct RunOptions {
    int warmup = -1;  // ticks before the measured window
    int window = -1;  // measured ticks
};

// The result of one run: its line and whether every expectation held.
struct RunResult {
    nlohmann::ordered_json line;  // {"scenario", "ticks", "p50_ms", ..., "check": {...}}
    bool passed = false;
};

// Runs a scenario through the engine as the game runs: its scene built by a code scene source and loaded by
// the scene manager, then headless frames of a fixed 1/60 s back to back. Each tick's wall time runs from its
// start to the start of the next; the window's nearest-rank percentiles, mean and max are reported with the
// peak resident memory (VmHWM) at the end. Every tick must have run exactly one physics step.
RunResult RunScenario(Scenario& scenario, const RunOptions& options);

// The process's peak resident memory in KiB (VmHWM of /proc/self/status); 0 when it cannot be read.
long PeakResidentKib();

}  // namespace scenarios
