// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/services/Analytics.h"

namespace game {

// Local stand-ins for the two analytics services: each writes its events as JSON lines to a file in the
// player's data folder ("analytics-primary.jsonl", "analytics-secondary.jsonl"). The first records only once
// started; the second holds its events in a buffer until asked to send them. Nothing leaves the device.
// Both record nothing, and write nothing, unless the player agreed to analytics ("analytics_consent" 1):
// what happens before is dropped, not kept for later.
class LocalPrimaryAnalytics final : public PrimaryAnalytics {
public:
    explicit LocalPrimaryAnalytics(std::filesystem::path file) : _file(std::move(file)) {}
    void Start() override { _started = true; }
    void CustomEvent(const std::string& name) override;
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void AdEvent(AdKind kind, const std::string& provider, const std::string& unit, double revenue) override;
    bool IsStarted() const { return _started; }

private:
    void Append(const std::string& line);

    std::filesystem::path _file;  // where the lines go
    bool _started = false;        // events before Start() are dropped, as the real service would
};

class LocalSecondaryAnalytics final : public SecondaryAnalytics {
public:
    explicit LocalSecondaryAnalytics(std::filesystem::path file) : _file(std::move(file)) {}
    ~LocalSecondaryAnalytics() override;
    void Event(const std::string& name) override;
    void Event(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void AdRevenue(const AdRevenueReport& report) override;
    void SendBuffered() override;
    std::size_t Buffered() const { return _buffer.size(); }

private:
    // Keeps a line for the next send, if the player agreed.
    void Hold(std::string line);

    std::filesystem::path _file;       // where sent lines go
    std::vector<std::string> _buffer;  // events waiting to be sent
};

// Whether analytics are on: off with --no-analytics, or with GINGERPAW_ANALYTICS=off in the environment.
bool AnalyticsWanted(bool commandLineOff);
// Installs the local stand-ins writing to `dataDir` (or nothing when `enabled` is false).
void InstallLocalAnalytics(const std::filesystem::path& dataDir, bool enabled);

}  // namespace game
