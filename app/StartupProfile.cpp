// SPDX-License-Identifier: MIT
#include "app/StartupProfile.h"

#include <cstdio>

namespace app {
namespace {
// Splits elapsed time into back-to-back pieces around one shared timestamp, so the marked pieces
// add up to the total, and formats them as one line of text.
std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}
}  // namespace

void StartupProfile::Mark(std::string piece) {
    const Clock::time_point now = Clock::now();
    _pieces.push_back({std::move(piece), std::chrono::duration<double, std::milli>(now - _last).count(), {}});
    _last = now;
}

void StartupProfile::Beside(std::string label, const StartupProfile& other) {
    // The other profile is turned into text here, so marks it gets later do not show, and its time
    // stays out of this total.
    _pieces.push_back(
        {{}, 0.0, "[" + std::move(label) + ": " + other.List() + " = " + Ms(other.TotalMs()) + "]"});
}

double StartupProfile::TotalMs() const {
    // Ends at the last Mark rather than now, so it is zero until something is marked.
    return std::chrono::duration<double, std::milli>(_last - _started).count();
}

std::string StartupProfile::List() const {
    std::string list;
    for (const Piece& piece : _pieces) {
        if (!piece.beside.empty()) {
            list += (list.empty() ? "" : " ") + piece.beside;
        } else {
            list += (list.empty() ? "" : ", ") + piece.name + " " + Ms(piece.ms);
        }
    }
    return list;
}

std::string StartupProfile::Line() const {
    return "startup: " + List() + " = " + Ms(TotalMs());
}

}  // namespace app
