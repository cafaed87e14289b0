// SPDX-License-Identifier: MIT
#include "bench/scenarios/AgentsScenario.h"
#include "bench/scenarios/BoxesScenario.h"
#include "bench/scenarios/EmptyScenario.h"
#include "bench/scenarios/HouseScenario.h"
#include "bench/scenarios/RaysScenario.h"
#include "bench/scenarios/Scenario.h"

namespace scenarios {

// Ties the scenario names to the classes behind them: one function lists the names in run order,
// the other creates a new object that the caller owns. The two are kept in step by hand, so a new
// scenario needs an entry in both; a name added only to the list would get null from MakeScenario.
const std::vector<std::string>& ScenarioNames() {
    static const std::vector<std::string> names = {"empty", "boxes200", "boxes500", "agents20", "rays100", "house"};
    return names;
}

std::unique_ptr<Scenario> MakeScenario(const std::string& name) {
    if (name == "empty") return std::make_unique<EmptyScenario>();
    if (name == "boxes200") return std::make_unique<Boxes200Scenario>();
    if (name == "boxes500") return std::make_unique<Boxes500Scenario>();
    if (name == "agents20") return std::make_unique<AgentsScenario>();
    if (name == "rays100") return std::make_unique<RaysScenario>();
    if (name == "house") return std::make_unique<HouseScenario>();
    return nullptr;
}

}  // namespace scenarios
