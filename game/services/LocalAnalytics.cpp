// SPDX-License-Identifier: MIT
#include "game/services/LocalAnalytics.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/shell/GameSettings.h"

namespace game {
namespace {
// Turns analytics calls into JSON lines appended to one file per service. The primary service
// writes each event as it arrives, while the secondary collects lines until SendBuffered writes
// them as a batch. Consent is checked when an event arrives, and again by the secondary when it
// sends. The file is opened in append mode for each call, so lines from earlier runs stay.
void AppendLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::app);
    if (!out) {
        // Analytics failing must change nothing in the game; one line says why nothing is recorded.
        static bool reported = false;
        // The flag is shared by both services' files, so one warning covers the whole run.
        if (!reported) engine::Log::Warning("analytics: cannot write " + file.string());
        reported = true;
        return;
    }
    for (const std::string& line : lines) out << line << '\n';
}
// Pairs that start with a string make the JSON library build an object, not an array; the callers
// need that to add their own keys.
nlohmann::json Stamp(const std::string& type) {
    return {{"type", type}, {"gameTime", engine::Time::Now()}};
}
}  // namespace

void LocalPrimaryAnalytics::Append(const std::string& line) {
    // Both conditions are read for each line, so a change of consent takes effect with the next
    // event. The line is already built by then and is simply dropped.
    if (_started && settings::AnalyticsConsented()) AppendLines(_file, {line});
}

void LocalSecondaryAnalytics::Hold(std::string line) {
    if (settings::AnalyticsConsented()) _buffer.push_back(std::move(line));
}

void LocalPrimaryAnalytics::CustomEvent(const std::string& name) {
    nlohmann::json j = Stamp("custom");
    j["name"] = name;
    // Without an indent argument dump() gives a single line and escapes line breaks inside
    // strings, which keeps one event to a line. It throws on text that is not valid UTF-8.
    Append(j.dump());
}

void LocalPrimaryAnalytics::CustomEvent(const std::string& name,
                                        const std::map<std::string, std::string>& parameters) {
    nlohmann::json j = Stamp("custom");
    j["name"] = name;
    j["parameters"] = parameters;
    Append(j.dump());
}

void LocalPrimaryAnalytics::AdEvent(AdKind kind, const std::string& provider, const std::string& unit,
                                    double revenue) {
    nlohmann::json j = Stamp("ad");
    // Stored as text, so reordering the enum does not change the meaning of lines already written.
    j["adType"] = AdKindName(kind);
    j["provider"] = provider;
    j["unit"] = unit;
    j["revenue"] = revenue;
    Append(j.dump());
}

// Lines still held at this point are discarded; only SendBuffered writes them.
LocalSecondaryAnalytics::~LocalSecondaryAnalytics() = default;

void LocalSecondaryAnalytics::Event(const std::string& name) {
    nlohmann::json j = Stamp("event");
    j["name"] = name;
    Hold(j.dump());
}

void LocalSecondaryAnalytics::Event(const std::string& name,
                                    const std::map<std::string, std::string>& parameters) {
    nlohmann::json j = Stamp("event");
    j["name"] = name;
    j["parameters"] = parameters;
    Hold(j.dump());
}

void LocalSecondaryAnalytics::AdRevenue(const AdRevenueReport& report) {
    // Every field is written, empty ones as empty strings, so all revenue lines have the same
    // keys.
    nlohmann::json j = Stamp("adRevenue");
    j["revenue"] = report.revenue;
    j["currency"] = report.currency;
    j["adType"] = AdKindName(report.kind);
    j["network"] = report.network;
    j["unitId"] = report.unitId;
    j["unitName"] = report.unitName;
    j["placement"] = report.placement;
    j["precision"] = report.precision;
    j["payload"] = report.payload;
    Hold(j.dump());
}

void LocalSecondaryAnalytics::SendBuffered() {
    // Leaves before the file is opened, so an empty send does not create it.
    if (_buffer.empty()) return;
    // Consent taken back while events waited: they are dropped, not sent.
    if (settings::AnalyticsConsented()) AppendLines(_file, _buffer);
    // Cleared even when the file could not be written, so failed batches are not retried and the
    // buffer does not grow from them.
    _buffer.clear();
}

bool AnalyticsWanted(bool commandLineOff) {
    // The command line wins over the environment.
    if (commandLineOff) return false;
    const char* env = std::getenv("GINGERPAW_ANALYTICS");
    // The match is exact: "off" and "0" switch analytics off, while "OFF", an empty value or an
    // unset variable leaves them on.
    return !(env && (std::string(env) == "off" || std::string(env) == "0"));
}

void InstallLocalAnalytics(const std::filesystem::path& dataDir, bool enabled) {
    if (!enabled) {
        Analytics::Uninstall();
        return;
    }
    // The folder must already exist, since opening a file does not create it. The primary service
    // is installed unstarted and drops events until its Start() is called.
    Analytics::Install(std::make_shared<LocalPrimaryAnalytics>(dataDir / "analytics-primary.jsonl"),
                       std::make_shared<LocalSecondaryAnalytics>(dataDir / "analytics-secondary.jsonl"));
}

}  // namespace game
