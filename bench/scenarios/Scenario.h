// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace scenarios {

// What a scenario really did, as the `check` object of its line, and the expectations it failed.
struct ScenarioCheck {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();  // figures, in the order they were set
    std::vector<std::string> failures;                                  // one line per failed expectation

    // Records a failed expectation unless `ok`.
    void Expect(bool ok, std::string what) {
        if (!ok) failures.push_back(std::move(what));
    }
};

// One fixed benchmark level: how many ticks warm it up and how many are measured, how it is built (as scene
// nodes and components, through the engine's scene load), and what it must have done by the end. The per-tick
// work is done by the level's components inside the engine's frame; the scenario object only builds and checks.
class Scenario {
public:
    virtual ~Scenario() = default;

    virtual const char* Name() const = 0;
    virtual int DefaultWarmup() const = 0;
    virtual int DefaultWindow() const { return 600; }

    // The run about to be made: `warmup` ticks, then `window` measured ones (set before Build).
    void SetRun(int warmup, int window) {
        _warmup = warmup;
        _window = window;
    }
    int Warmup() const { return _warmup; }
    int Window() const { return _window; }

    // Builds the level into the scene being loaded (the physics world's step and gravity included).
    virtual void Build(engine::Scene& scene) = 0;
    // Just before the first measured tick `warmup` runs.
    virtual void AtWindowStart(engine::Scene& /*scene*/) {}
    // After the last tick: what was done and whether it met the expectations. `ticks` is warm-up plus window.
    virtual void Finish(engine::Scene& scene, int warmup, int window, ScenarioCheck& check) = 0;

private:
    int _warmup = 0;  // ticks of this run before the window
    int _window = 0;  // measured ticks of this run
};

// The scenario called `name`, or null.
std::unique_ptr<Scenario> MakeScenario(const std::string& name);
// Every scenario name, in the order a full run goes through them.
const std::vector<std::string>& ScenarioNames();

}  // namespace scenarios
