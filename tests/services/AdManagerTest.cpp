// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/services/AdManager.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/SceneFixture.h"

using game::AdKind;
using game::AdManager;
using game::LocalAdMediation;
using testing_support::RecordingAnalytics;
using testing_support::SceneFixture;

namespace {
// Every test starts with a fresh mediation stand-in and no gate.
struct AdGateFixture : ::testing::Test {
    // The fixture keeps its own pointer to the mediation it installs, so a test can go on driving
    // the object the gate talks to.
    std::shared_ptr<LocalAdMediation> mediation = std::make_shared<LocalAdMediation>();
    RecordingAnalytics analytics;
    AdGateFixture() {
        game::AdMediation::Install(mediation);
        // Instance is static and outlives each test. A pointer left from an earlier scene would
        // make the next gate look like a duplicate.
        AdManager::Instance = nullptr;
    }
    // The destructor body runs before the members go, so the mediation is uninstalled while this
    // fixture still holds it.
    ~AdGateFixture() override { game::AdMediation::Install(nullptr); }
    static void BuildWithGate(engine::Scene& s) {
        s.CreateNode("AdManager").AddComponent<AdManager>();
        s.CreateNode("Marker");
    }
};
}  // namespace

TEST_F(AdGateFixture, RequestsContinueOnceInTheSameCall) {
    SceneFixture scene(BuildWithGate);
    int continued = 0;
    // No frame is stepped between this call and the check, so the callback has to run before
    // ShowInterstitial returns.
    AdManager::Instance->ShowInterstitial([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    std::vector<bool> granted;
    AdManager::Instance->ShowRewarded([&](bool ok) { granted.push_back(ok); });
    // Comparing the whole list checks the answer and the number of calls together: a second
    // callback would give two entries.
    EXPECT_EQ(granted, std::vector<bool>{true});
}

TEST_F(AdGateFixture, ASecondGateDestroysItselfAndTheFirstSurvivesSceneChanges) {
    SceneFixture scene(BuildWithGate);
    scene.AddScene("Next", BuildWithGate);
    AdManager* first = AdManager::Instance;
    engine::SceneManager::Current()->LoadScene("Next");
    scene.Step(2);
    EXPECT_EQ(AdManager::Instance, first);
    int gates = 0;
    // A count of 2 would mean the new scene's gate stayed, 0 that the first was lost in the load.
    for (auto* node : scene.GetScene().Roots()) gates += node->Name() == "AdManager" ? 1 : 0;
    EXPECT_EQ(gates, 1);
}

TEST_F(AdGateFixture, StartsAnalyticsWhenTheMediationServiceIsReadyAndHidesTheBanner) {
    SceneFixture scene(BuildWithGate);
    EXPECT_FALSE(analytics.primaryStarted);
    EXPECT_EQ(mediation->Subscribers(AdKind::Banner), 0);
    scene.Step(1);
    EXPECT_FALSE(mediation->IsBannerActive());  // hidden when the gate's first scene starts
    scene.StepSeconds(LocalAdMediation::kStartUpSeconds + 0.05f);
    EXPECT_TRUE(analytics.primaryStarted);
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        // Exactly one subscriber matters: a second one would report each impression's revenue
        // twice.
        EXPECT_EQ(mediation->Subscribers(kind), 1);
    }
    // A banner activator in a later scene hides it again.
    mediation->SetBannerActive(true);
    // This scene has no gate of its own, so the banner cannot be hidden by a new gate starting.
    scene.AddScene("WithActivator", [](engine::Scene& s) { s.CreateNode("B").AddComponent<game::BannerActivator>(); });
    engine::SceneManager::Current()->LoadScene("WithActivator");
    scene.Step(2);
    EXPECT_FALSE(mediation->IsBannerActive());
}

TEST_F(AdGateFixture, EachImpressionReportsItsRevenueToBothServicesInOrder) {
    SceneFixture scene(BuildWithGate);
    // Impressions reach analytics through the subscriptions made once the mediation is ready, so
    // the half second has to cover its start-up.
    scene.StepSeconds(0.5f);
    analytics.lines.clear();
    mediation->SimulateImpression(AdKind::Interstitial, {"Local", "unit-7", 0.0125});
    mediation->SimulateImpression(AdKind::Rewarded, {"Local", "unit-9", 2.0});
    // The leading digit is the service, 1 for the primary and 2 for the secondary. Each impression
    // gives four lines, and the custom key carries the ad kind, as in rewardedRevenue=2.
    EXPECT_EQ(analytics.lines, (std::vector<std::string>{
                                   "1 ad interstitial Local unit-7 0.0125",
                                   "1 custom adRevenue interstitialRevenue=0.0125",
                                   "2 adRevenue 0.0125 USD interstitial Local unit-7",
                                   "2 send",
                                   "1 ad rewarded Local unit-9 2",
                                   "1 custom adRevenue rewardedRevenue=2",
                                   "2 adRevenue 2 USD rewarded Local unit-9",
                                   "2 send",
                               }));
}
