// SPDX-License-Identifier: MIT
#include "bench/scenarios/ScenarioRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numeric>
#include <vector>

#include "bench/scenarios/Scenario.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"

namespace scenarios {

namespace {

using Clock = std::chrono::steady_clock;

// Runs one scenario in a headless engine, times each measured frame and turns the timings and
// checks into one JSON line. RunScenario fixes the tick counts, loads the scene, steps through the
// warm-up untimed and then takes a clock stamp before each frame of the window. The counts are
// handed over before the load, because the scenario's Build is called from the scene source and
// may read them. Failures found here and by the scenario go into one list, and the run passes only
// if it stays empty.
constexpr float kTick = 1.0f / 60.0f;  // seconds per tick, one physics step each

// Nearest rank: the smallest value with at least `percent` of the values at or below it.
double NearestRank(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) return 0.0;
    // With 10 values, 50 percent gives rank 5 (index 4), and 95 percent gives 9.5, rounded up to
    // rank 10, the largest. The clamp below lifts rank 0 to 1, so subtracting 1 cannot wrap round.
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// To four decimals, as the nearest double to the decimal (so the line prints 0.0421, not 0.042100000000000005).
double Round4(double value) { return std::round(value * 1e4) / 1e4; }

}  // namespace

long PeakResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 matches only at the start of the line. The label is 6 characters
        // long; stol skips the blanks after it and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

RunResult RunScenario(Scenario& scenario, const RunOptions& options) {
    // Zero is a valid warm-up, so only a negative value takes the default. A window of 0 takes it
    // too, as at least one tick must be measured.
    const int warmup = options.warmup >= 0 ? options.warmup : scenario.DefaultWarmup();
    const int window = options.window > 0 ? options.window : scenario.DefaultWindow();
    const std::string name = scenario.Name();
    scenario.SetRun(warmup, window);

    engine::CodeSceneSource source;
    source.Add(name, [&scenario](engine::Scene& scene) { scenario.Build(scene); });
    engine::EngineConfig config;
    config.headless = true;
    config.fixedStep = kTick;
    engine::Engine engine(source, config);

    RunResult result;
    ScenarioCheck check;
    std::vector<double> ticks;
    if (!engine.Scenes().LoadNow(name)) {
        check.failures.push_back("the level did not load");
    } else {
        engine::Scene& scene = engine.GetScene();
        const engine::PhysicsWorld& world = engine::Physics::World(scene);
        // One stamp more than there are ticks: each tick ends where the next begins, so 3 ticks
        // need 4 stamps.
        std::vector<Clock::time_point> starts(static_cast<std::size_t>(window) + 1);
        int offStep = 0;  // ticks after which the step count was not the tick count
        const int total = warmup + window;
        for (int tick = 0; tick < total; ++tick) {
            // Called before the first stamp is taken, so the scenario's own counting is not timed.
            if (tick == warmup) scenario.AtWindowStart(scene);
            if (tick >= warmup) starts[static_cast<std::size_t>(tick - warmup)] = Clock::now();
            engine.Frame();
            // Compares running totals, so a single skipped step also marks the ticks after it,
            // until an extra step evens the count.
            if (world.StepCount() != tick + 1) ++offStep;
        }
        starts.back() = Clock::now();
        ticks.reserve(static_cast<std::size_t>(window));
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            ticks.push_back(std::chrono::duration<double, std::milli>(starts[i + 1] - starts[i]).count());
        }
        check.values["physics_steps"] = world.StepCount();
        check.Expect(offStep == 0, std::to_string(offStep) + " ticks did not run exactly one physics step");
        scenario.Finish(scene, warmup, window, check);
    }

    // Sorted once for the percentiles and the maximum. If the level did not load there are no
    // ticks, and the timing figures come out as 0.
    std::vector<double> sorted = ticks;
    std::sort(sorted.begin(), sorted.end());
    const double mean = sorted.empty() ? 0.0 : std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
    // Stored only now, after the last Expect call, because this copies the list as it stands.
    check.values["failed"] = check.failures;
    result.line["scenario"] = name;
    result.line["ticks"] = ticks.size();
    result.line["p50_ms"] = Round4(NearestRank(sorted, 50.0));
    result.line["p95_ms"] = Round4(NearestRank(sorted, 95.0));
    result.line["mean_ms"] = Round4(mean);
    result.line["max_ms"] = Round4(sorted.empty() ? 0.0 : sorted.back());
    result.line["peak_rss_kb"] = PeakResidentKib();
    result.line["check"] = check.values;
    result.passed = check.failures.empty();
    return result;
}

}  // namespace scenarios
