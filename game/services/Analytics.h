// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The kind of ad an impression or ad event is about.
enum class AdKind { Banner, Interstitial, Rewarded };
const char* AdKindName(AdKind kind);

// The first analytics service: named custom events with text parameters, and ad events. It must be started
// before it records anything.
class PrimaryAnalytics {
public:
    virtual ~PrimaryAnalytics() = default;
    virtual void Start() = 0;
    virtual void CustomEvent(const std::string& name) = 0;
    virtual void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
    virtual void AdEvent(AdKind kind, const std::string& provider, const std::string& unit, double revenue) = 0;
};

// An ad revenue report to the second service. Fields the game has no value for stay empty.
struct AdRevenueReport {
    double revenue = 0.0;
    std::string currency;
    AdKind kind = AdKind::Banner;
    std::string network;
    std::string unitId;
    std::string unitName;
    std::string placement;
    std::string precision;
    std::string payload;
};

// The second analytics service: events with parameters, ad revenue reports, and a buffer it sends on request.
class SecondaryAnalytics {
public:
    virtual ~SecondaryAnalytics() = default;
    virtual void Event(const std::string& name) = 0;
    virtual void Event(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
    virtual void AdRevenue(const AdRevenueReport& report) = 0;
    virtual void SendBuffered() = 0;
};

// Where the game's analytics go. The app installs local stand-ins (JSON lines in the data folder); tests
// install recorders. With none installed, reports go nowhere.
class Analytics {
public:
    static void Install(std::shared_ptr<PrimaryAnalytics> primary, std::shared_ptr<SecondaryAnalytics> secondary);
    static void Uninstall();
    static PrimaryAnalytics* Primary();
    static SecondaryAnalytics* Secondary();

    // Reports a game event: the first service, then the second, then the second sends its buffer.
    static void Report(const std::string& name);
    static void Report(const std::string& name, const std::map<std::string, std::string>& parameters);
    // The object event of the household objects: "ActionObject" with one parameter, key and value `objectName`.
    static void ReportObject(const std::string& objectName);
};

}  // namespace game
