// SPDX-License-Identifier: MIT
#include "tests/support/RecordingAnalytics.h"

#include <sstream>

namespace testing_support {
namespace {
std::string Join(const std::map<std::string, std::string>& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) out += " " + key + "=" + value;
    return out;
}
std::string Number(double value) {
    std::ostringstream out;
    // Stream formatting keeps six significant digits and drops trailing zeros: 0.5 gives "0.5",
    // where std::to_string would give "0.500000".
    out << value;
    return out.str();
}
}  // namespace

struct RecordingAnalytics::Primary final : game::PrimaryAnalytics {
    RecordingAnalytics* owner;
    explicit Primary(RecordingAnalytics* o) : owner(o) {}
    void Start() override { owner->primaryStarted = true; }
    void CustomEvent(const std::string& name) override { owner->Add("1 custom " + name); }
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& p) override {
        owner->Add("1 custom " + name + Join(p));
    }
    void AdEvent(game::AdKind kind, const std::string& provider, const std::string& unit,
                 double revenue) override {
        owner->Add(std::string("1 ad ") + game::AdKindName(kind) + " " + provider + " " + unit + " " +
                   Number(revenue));
    }
};

struct RecordingAnalytics::Secondary final : game::SecondaryAnalytics {
    RecordingAnalytics* owner;
    explicit Secondary(RecordingAnalytics* o) : owner(o) {}
    void Event(const std::string& name) override { owner->Add("2 event " + name); }
    void Event(const std::string& name, const std::map<std::string, std::string>& p) override {
        owner->Add("2 event " + name + Join(p));
    }
    void AdRevenue(const game::AdRevenueReport& r) override {
        // The unit name and placement are not spelled out; if either is set, the line ends in a
        // question mark, so an exact comparison notices it.
        owner->Add("2 adRevenue " + Number(r.revenue) + " " + r.currency + " " + game::AdKindName(r.kind) +
                   " " + r.network + " " + r.unitId +
                   (r.unitName.empty() && r.placement.empty() ? "" : " ?"));
    }
    void SendBuffered() override { owner->Add("2 send"); }
};

RecordingAnalytics::RecordingAnalytics() {
    game::Analytics::Install(std::make_shared<Primary>(this), std::make_shared<Secondary>(this));
}

RecordingAnalytics::~RecordingAnalytics() {
    game::Analytics::Uninstall();
}

void RecordingAnalytics::Add(std::string line) {
    lines.push_back(std::move(line));
    // The line is already in the list when the callback sees it, and the reference passed is good
    // only until the list grows again.
    if (onLine) onLine(lines.back());
}

}  // namespace testing_support
