// SPDX-License-Identifier: MIT
#include "game/services/Analytics.h"

namespace game {
namespace {
// Keeps the two installed analytics services in one static and passes each game event to both.
// Either pointer may be null and that service is then skipped, so reporting also works before
// Install and after Uninstall.
struct Installed {
    std::shared_ptr<PrimaryAnalytics> primary;
    std::shared_ptr<SecondaryAnalytics> secondary;
};
Installed& Services() {
    static Installed installed;
    return installed;
}
}  // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "?";
}

void Analytics::Install(std::shared_ptr<PrimaryAnalytics> primary, std::shared_ptr<SecondaryAnalytics> secondary) {
    // Both are replaced together, so a null argument switches that service off. Raw pointers got
    // earlier from Primary() or Secondary() do not keep the old services alive.
    Services() = Installed{std::move(primary), std::move(secondary)};
}

void Analytics::Uninstall() { Services() = Installed{}; }
PrimaryAnalytics* Analytics::Primary() { return Services().primary.get(); }
SecondaryAnalytics* Analytics::Secondary() { return Services().secondary.get(); }

void Analytics::Report(const std::string& name) {
    if (auto* primary = Primary()) primary->CustomEvent(name);
    if (auto* secondary = Secondary()) {
        secondary->Event(name);
        // Asking for the send after each event keeps it from waiting in the buffer for a later
        // one.
        secondary->SendBuffered();
    }
}

void Analytics::Report(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (auto* primary = Primary()) primary->CustomEvent(name, parameters);
    if (auto* secondary = Secondary()) {
        secondary->Event(name, parameters);
        secondary->SendBuffered();
    }
}

// For "Lamp" the parameters are {"Lamp": "Lamp"}.
void Analytics::ReportObject(const std::string& objectName) { Report("ActionObject", {{objectName, objectName}}); }

}  // namespace game
