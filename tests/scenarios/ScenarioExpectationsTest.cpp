// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "bench/scenarios/Scenario.h"
#include "bench/scenarios/ScenarioRunner.h"

namespace {

// Runs a level through the engine with its own warm-up and a short measured window.
scenarios::RunResult RunShort(const std::string& name, int window = 60, int warmup = -1) {
    const auto scenario = scenarios::MakeScenario(name);
    EXPECT_NE(scenario, nullptr) << name;
    if (!scenario) return {};
    scenarios::RunOptions options;
    options.window = window;
    options.warmup = warmup;
    return scenarios::RunScenario(*scenario, options);
}

class EveryLevel : public testing::TestWithParam<std::string> {};

TEST_P(EveryLevel, DoesItsWorkWithOnePhysicsStepPerTick) {
    const scenarios::RunResult result = RunShort(GetParam());
    const auto& check = result.line["check"];
    EXPECT_TRUE(result.passed) << check["failed"].dump();
    EXPECT_EQ(result.line["ticks"], 60);
    const auto scenario = scenarios::MakeScenario(GetParam());
    EXPECT_EQ(check["physics_steps"], scenario->DefaultWarmup() + 60);
    for (const char* key : {"p50_ms", "p95_ms", "mean_ms", "max_ms", "peak_rss_kb"}) {
        EXPECT_TRUE(result.line.contains(key)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EveryLevel, testing::ValuesIn(scenarios::ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& level) { return level.param; });

TEST(Scenarios, TheHouseIsBuiltAsWrittenDownToItsNavigationMesh) {
    const scenarios::RunResult result = RunShort("house");
    const auto& check = result.line["check"];
    EXPECT_EQ(check["walls"], 22);
    EXPECT_EQ(check["static_props"], 150);
    EXPECT_EQ(check["cubes_asleep_at_window_start"], 30);
    // The same walls, props and build settings give the same Recast surface another engine built from them.
    EXPECT_EQ(check["nav_detail_vertices"], 658);
    EXPECT_EQ(check["nav_detail_triangles"], 324);
    // 64 rays from the first tick on, warm-up included.
    EXPECT_EQ(check["rays_cast"], 64 * (240 + 60));
    EXPECT_EQ(check["capsule_ungrounded_moves"], 0);
}

TEST(Scenarios, TheRayLevelCastsOnlyInItsWindowAndHitsTheSettledBoxes) {
    const scenarios::RunResult result = RunShort("rays100", 30);
    const auto& check = result.line["check"];
    EXPECT_EQ(check["awake_at_window_start"], 0);
    EXPECT_EQ(check["rays_cast"], 3000);
    // Rays start inside a box now and then and do not hit it; most hit a box or a wall.
    EXPECT_GT(check["rays_hit"].get<int>(), 2900);
    EXPECT_LE(check["rays_hit"].get<int>(), 3000);
}

TEST(Scenarios, WalkersReplanOnArrivalAndKeepTheirSpeed) {
    const scenarios::RunResult result = RunShort("agents20", 240);
    const auto& check = result.line["check"];
    EXPECT_EQ(check["with_path"], 20);
    EXPECT_EQ(check["unreachable"], 0);
    // Every arrival asks for one new path; the first twenty are the agents' first targets.
    EXPECT_EQ(check["path_queries"].get<int>(), 20 + check["arrivals"].get<int>() + check["targets_rejected"].get<int>());
    EXPECT_NEAR(check["mean_speed"].get<double>(), 2.0, 0.02);
}

TEST(Scenarios, ALevelThatDidNotDoItsWorkFails) {
    // Measured before the boxes have settled: the ray level must refuse to give a figure.
    const scenarios::RunResult result = RunShort("rays100", 30, 60);
    EXPECT_FALSE(result.passed);
    ASSERT_FALSE(result.line["check"]["failed"].empty());
    EXPECT_NE(result.line["check"]["failed"][0].get<std::string>().find("still awake"), std::string::npos);
}

TEST(Scenarios, BoxesThatMayNotSleepStayAwakeAndStanding) {
    const scenarios::RunResult result = RunShort("boxes500", 120);
    const auto& check = result.line["check"];
    EXPECT_EQ(check["awake_at_end"], 500);
    EXPECT_EQ(check["columns_standing"], 100);
}

}  // namespace
