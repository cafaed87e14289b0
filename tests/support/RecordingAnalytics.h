// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/Analytics.h"

namespace testing_support {

// Both analytics services as one journal of lines, in the order the game called them:
//   "1 custom StartStoryScene", "1 custom ActionObject FlowerPot=FlowerPot", "1 ad interstitial Local unit
//   0.5", "2 event ActionObject FlowerPot=FlowerPot", "2 adRevenue 0.5 USD interstitial Local unit", "2
//   send".
class RecordingAnalytics {
public:
    RecordingAnalytics();
    ~RecordingAnalytics();
    std::vector<std::string> lines;
    bool primaryStarted = false;
    // Called with each line as it is journaled: a test looks at the game at the moment of a report.
    std::function<void(const std::string&)> onLine;

private:
    void Add(std::string line);
    struct Primary;
    struct Secondary;
};

}  // namespace testing_support
