// SPDX-License-Identifier: MIT
#include "game/services/AdManager.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "game/services/LongLivedService.h"

namespace game {

// Runs the ad side of the game from one long-lived component: it starts the mediation, polls it
// every update and, once that is ready, forwards each ad impression to the analytics. Requests for
// interstitial and rewarded ads are only counted and answered at once. The banner is switched off
// at start, and BannerActivator does so again from its own start.
const engine::FieldTable& AdManager::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<AdManager>()
            .State("interstitialRequests", &AdManager::interstitialRequests)
            .State("rewardedRequests", &AdManager::rewardedRequests)
            .Operation("DisableAbs", &AdManager::DisableAbs)
            .Build();
    return table;
}

void AdManager::OnCreate() {
    // An instance that does not get the claim stops here, so the mediation is not initialized a
    // second time.
    if (!ClaimLongLivedInstance(Instance, *this)) return;
    // The service may outlive this gate (tests end the game while it is still starting): hold it weakly.
    AdMediation::Current().Initialize([link = Link()] {
        if (link->target) static_cast<AdManager*>(link->target)->OnMediationReady();
    });
}

void AdManager::OnStart() {
    DisableAbs();
}

void AdManager::OnUpdate() {
    AdMediation::Current().Poll();
}

void AdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdManager::OnMediationReady() {
    // The primary analytics starts before the subscriptions are made, so no impression reaches it
    // through them earlier.
    if (auto* primary = Analytics::Primary()) primary->Start();
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        AdMediation::Current().SubscribeImpressions(
            kind, [kind](const AdImpression& impression) { ReportImpression(kind, impression); });
    }
}

void AdManager::ShowInterstitial(const std::function<void()>& action) {
    ++interstitialRequests;
    // The action runs before this call returns; an empty one is skipped, but the request still
    // counts.
    if (action) action();
}

void AdManager::ShowRewarded(const std::function<void(bool)>& action) {
    ++rewardedRequests;
    // Every request is answered with true, without waiting for the mediation.
    if (action) action(true);
}

void AdManager::DisableAbs() {
    AdMediation::Current().SetBannerActive(false);
}

std::string AdManager::RevenueText(double revenue) {
#if defined(__EMSCRIPTEN__)
    // The browser toolchain's library has no to_chars for doubles; JSON's writer gives the same shortest
    // text.
    std::string text = nlohmann::json(revenue).dump();
    // JSON writes a whole number as 5.0 where to_chars gives 5, so the ending is cut; 0.5 stays as
    // it is.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
#else
    // The shortest text of a double takes at most 24 characters, so the buffer cannot run out.
    // to_chars writes no terminator, hence the string built from the end pointer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, revenue);
    return std::string(buffer, result.ptr);
#endif
}

void AdManager::ReportImpression(AdKind kind, const AdImpression& impression) {
    // Indexed by the numeric value of AdKind, so the order here must follow the enum.
    static const char* kRevenueKey[] = {"bannerRevenue", "interstitialRevenue", "rewardedRevenue"};
    if (auto* primary = Analytics::Primary()) {
        primary->AdEvent(kind, impression.network, impression.unitId, impression.revenue);
        primary->CustomEvent("adRevenue",
                             {{kRevenueKey[static_cast<int>(kind)], RevenueText(impression.revenue)}});
    }
    if (auto* secondary = Analytics::Secondary()) {
        AdRevenueReport report;
        report.revenue = impression.revenue;
        report.currency = "USD";
        report.kind = kind;
        report.network = impression.network;
        report.unitId = impression.unitId;
        secondary->AdRevenue(report);
        secondary->SendBuffered();
    }
}

const engine::FieldTable& BannerActivator::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<BannerActivator>().Build();
    return table;
}

void BannerActivator::OnStart() {
    // With no gate in the game there is no banner to hide.
    if (AdManager* ads = engine::TheIfAny<AdManager>()) ads->DisableAbs();
}

}  // namespace game
