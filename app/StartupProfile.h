// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What a start costs, piece by piece: each Mark names the work done since the one before it. The app marks
// the steps from the first line of the run to the first frame and logs the list once, at debug level, or at
// info level with --startup-profile ("startup: options 0.1 ms, content check 3.2 ms, ... = 41.0 ms").
class StartupProfile {
public:
    using Clock = std::chrono::steady_clock;

    explicit StartupProfile(Clock::time_point started = Clock::now()) : _started(started), _last(started) {}

    void Mark(std::string piece);
    // The pieces in order, with their milliseconds.
    const std::vector<std::pair<std::string, double>>& Pieces() const { return _pieces; }
    double TotalMs() const;
    // "startup: a 1.0 ms, b 2.5 ms = 3.5 ms".
    std::string Line() const;

private:
    Clock::time_point _started;
    Clock::time_point _last;
    std::vector<std::pair<std::string, double>> _pieces;
};

}  // namespace app
