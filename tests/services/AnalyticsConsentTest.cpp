// SPDX-License-Identifier: MIT
// Analytics wait for the player's yes: in the shipped menu, the first-run question, its "No" and the
// settings switch, with the local analytics files of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiRect.h"
#include "game/services/Analytics.h"
#include "game/services/LocalAnalytics.h"
#include "tests/player/PlayScene.h"

namespace {
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Tap(player_test::PlayScene& menu, const std::string& path) {
    auto* rect = menu.Find<engine::UiRect>(path);
    ASSERT_NE(rect, nullptr) << path;
    menu.Tap(rect->ScreenRect().Center());
}

// Every kind of record the game makes: a game event, an object event, an ad's revenue.
void ReportEverything() {
    game::Analytics::Report("StartSandboxScene");
    game::Analytics::ReportObject("FlowerPot");
    if (auto* primary = game::Analytics::Primary())
        primary->AdEvent(game::AdKind::Banner, "net", "unit", 0.01);
    if (auto* secondary = game::Analytics::Secondary()) {
        game::AdRevenueReport report;
        report.revenue = 0.01;
        report.currency = "USD";
        secondary->AdRevenue(report);
        secondary->SendBuffered();
    }
}
}  // namespace

TEST(AnalyticsConsent, NothingIsWrittenUntilThePlayerSaysYesAndNothingAfterTheyTakeItBack) {
    engine::Input::Current().Reset();
    player_test::PlayScene menu("MainMenu");
    ASSERT_TRUE(menu.loaded);
    const std::filesystem::path dir = menu.data.Path();
    game::InstallLocalAnalytics(dir, true);
    game::Analytics::Primary()->Start();
    const auto primary = dir / "analytics-primary.jsonl";
    const auto secondary = dir / "analytics-secondary.jsonl";
    menu.Step(2);

    // Not yet asked: the question stands over the menu, and nothing is recorded.
    ASSERT_TRUE(menu.Find("/UI/Consent")->IsActiveInHierarchy());
    ReportEverything();
    EXPECT_FALSE(std::filesystem::exists(primary));
    EXPECT_FALSE(std::filesystem::exists(secondary));

    // "No": still nothing, and the answer is on disk.
    Tap(menu, "/UI/Consent/Card/No");
    EXPECT_FALSE(menu.Find("/UI/Consent")->IsActiveInHierarchy());
    ReportEverything();
    EXPECT_FALSE(std::filesystem::exists(primary));
    EXPECT_FALSE(std::filesystem::exists(secondary));

    // The settings switch says yes: from then on the events go out as ever.
    Tap(menu, "/UI/SettingsButton");
    Tap(menu, "/UI/Settings/Card/Rows/Analytics/Switch");
    ReportEverything();
    EXPECT_NE(FileText(primary).find("\"FlowerPot\""), std::string::npos);
    EXPECT_NE(FileText(secondary).find("\"StartSandboxScene\""), std::string::npos);

    // Taken back: the files grow no more, and events held for the next send are dropped.
    Tap(menu, "/UI/Settings/Card/Rows/Analytics/Switch");
    const std::string before = FileText(primary) + FileText(secondary);
    game::Analytics::Secondary()->Event("HintUsed");
    ReportEverything();
    EXPECT_EQ(FileText(primary) + FileText(secondary), before);
    game::Analytics::Uninstall();
    engine::Input::Current().Reset();
}
