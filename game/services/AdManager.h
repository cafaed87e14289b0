// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "game/services/AdMediation.h"

namespace game {

// The ad gate: a long-lived service the game passes through before some scene changes, at the end of a cut
// scene and for a hint. It shows no ads: an interstitial continues at once, a rewarded request is granted at
// once, and the banner stays hidden. It starts the ad-mediation service, starts the first analytics service
// when that is ready, and reports the revenue of every impression the mediation service notifies.
// No scene keys: it is configured by nothing.
class AdManager final : public engine::Component {
public:
    static inline AdManager* Instance = nullptr;  // the one gate, set by the first one created

    int interstitialRequests = 0;  // run-time: interstitial requests passed through so far
    int rewardedRequests = 0;      // run-time: rewarded requests granted so far

    // Runs `action` at once, before returning.
    void ShowInterstitial(const std::function<void()>& action);
    // Calls `action(true)` at once, before returning.
    void ShowRewarded(const std::function<void(bool)>& action);
    // Hides the mediation service's banner view.
    void DisableAbs();

    static const engine::FieldTable& Fields();

    // Text of a revenue as the platform prints a double by default (shortest form that reads back the same).
    static std::string RevenueText(double revenue);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnMediationReady();
    static void ReportImpression(AdKind kind, const AdImpression& impression);
};

// Hides the banner when its scene starts. No fields.
class BannerActivator final : public engine::Component {
public:
    static const engine::FieldTable& Fields();

protected:
    void OnStart() override;
};

}  // namespace game
