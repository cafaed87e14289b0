// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/services/Analytics.h"
#include "game/services/LocalAnalytics.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/TempDir.h"

using game::Analytics;
using testing_support::RecordingAnalytics;

TEST(Analytics, AReportGoesToTheFirstServiceThenTheSecondThenASend) {
    RecordingAnalytics analytics;
    Analytics::Report("StartStoryScene");
    Analytics::ReportObject("FlowerPot");
    // Each report gives three lines. An object report goes out as ActionObject, with the object's
    // name as both key and value.
    EXPECT_EQ(analytics.lines,
              (std::vector<std::string>{"1 custom StartStoryScene", "2 event StartStoryScene", "2 send",
                                        "1 custom ActionObject FlowerPot=FlowerPot",
                                        "2 event ActionObject FlowerPot=FlowerPot", "2 send"}));
}

TEST(Analytics, WithNoServicesInstalledReportsGoNowhere) {
    // Clears whatever services an earlier test may have left installed, since they are global.
    Analytics::Uninstall();
    Analytics::Report("HintUsed");  // must not crash
    SUCCEED();
}

TEST(LocalAnalytics, WritesJsonLinesTheSecondServiceOnlyWhenSent) {
    testing_support::TempDir dir;
    const testing_support::ScopedSettings agreed(dir.Path());
    // Without a stored yes the local services write nothing, so consent comes before the first
    // report.
    engine::Prefs::SetInt("analytics_consent", 1);
    game::InstallLocalAnalytics(dir.Path(), true);
    // Before its start the first service records nothing.
    Analytics::Report("Early");
    Analytics::Primary()->Start();
    // Calling the service directly skips the send that Analytics::Report makes at its end, so this
    // event stays in memory.
    Analytics::Secondary()->Event("Buffered");
    std::ifstream none(dir.Path() / "analytics-secondary.jsonl");
    std::string text((std::istreambuf_iterator<char>(none)), std::istreambuf_iterator<char>());
    // The search is for this one name, not for an empty file, because the report of "Early" has
    // already been sent.
    EXPECT_EQ(text.find("Buffered"), std::string::npos);
    // This report's send also writes out the event still held, ahead of its own.
    Analytics::Report("StartSandboxScene");

    std::vector<nlohmann::json> primary;
    std::ifstream p(dir.Path() / "analytics-primary.jsonl");
    for (std::string line; std::getline(p, line);) primary.push_back(nlohmann::json::parse(line));
    // One line shows that "Early" was dropped, not kept until Start. It is an assert because
    // primary[0] is read next.
    ASSERT_EQ(primary.size(), 1u);
    EXPECT_EQ(primary[0]["name"], "StartSandboxScene");

    std::vector<std::string> secondary;
    std::ifstream s(dir.Path() / "analytics-secondary.jsonl");
    for (std::string line; std::getline(s, line);) secondary.push_back(nlohmann::json::parse(line)["name"]);
    EXPECT_EQ(secondary, (std::vector<std::string>{"Early", "Buffered", "StartSandboxScene"}));
    Analytics::Uninstall();
}

TEST(LocalAnalytics, CanBeTurnedOff) {
    EXPECT_FALSE(game::AnalyticsWanted(true));
    testing_support::TempDir dir;
    game::InstallLocalAnalytics(dir.Path(), false);
    Analytics::Report("StartStoryScene");
    // The second service's file is the telling one: it records without a Start, while the first
    // would be silent here anyway.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics-secondary.jsonl"));
}
