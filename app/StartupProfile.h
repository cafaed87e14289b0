// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What a start costs, piece by piece: each Mark names the work done since the one before it. The app marks
// the steps from the first line of the run to the first frame and logs the list once, at debug level, or at
// info level with --startup-profile ("startup: options 0.1 ms, content check 3.2 ms, ... = 41.0 ms"). Work
// done on another thread meanwhile keeps a profile of its own, shown in brackets where it was joined.
class StartupProfile {
public:
    using Clock = std::chrono::steady_clock;

    explicit StartupProfile(Clock::time_point started = Clock::now()) : _started(started), _last(started) {}

    void Mark(std::string piece);
    // `other`, the pieces of work that ran beside the ones marked so far, shown after them as "[label: ...]".
    void Beside(std::string label, const StartupProfile& other);
    double TotalMs() const;
    // "startup: a 1.0 ms, b 2.5 ms [beside: c 2.0 ms = 2.0 ms], d 1.0 ms = 4.5 ms".
    std::string Line() const;

private:
    struct Piece {
        std::string name;
        double ms = 0.0;
        std::string beside;  // a whole other profile in brackets instead, when not empty
    };
    // "a 1.0 ms, b 2.5 ms".
    std::string List() const;

    Clock::time_point _started;
    Clock::time_point _last;
    std::vector<Piece> _pieces;
};

}  // namespace app
