// SPDX-License-Identifier: MIT
#include "app/StartupProfile.h"

#include <cstdio>

namespace app {
namespace {
std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}
}  // namespace

void StartupProfile::Mark(std::string piece) {
    const Clock::time_point now = Clock::now();
    _pieces.emplace_back(std::move(piece), std::chrono::duration<double, std::milli>(now - _last).count());
    _last = now;
}

double StartupProfile::TotalMs() const {
    return std::chrono::duration<double, std::milli>(_last - _started).count();
}

std::string StartupProfile::Line() const {
    std::string line = "startup:";
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        line += (i ? ", " : " ") + _pieces[i].first + " " + Ms(_pieces[i].second);
    return line + " = " + Ms(TotalMs());
}

}  // namespace app
