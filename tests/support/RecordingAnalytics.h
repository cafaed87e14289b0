// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/Analytics.h"

namespace testing_support {

// Both analytics services as one journal of lines, in the order the game called them:
//   "1 custom StartStoryScene", "1 custom ActionObject FlowerPot=FlowerPot", "1 ad interstitial Local unit 0.5",
//   "2 event ActionObject FlowerPot=FlowerPot", "2 adRevenue 0.5 USD interstitial Local unit", "2 send".
class RecordingAnalytics {
public:
    RecordingAnalytics();
    ~RecordingAnalytics();
    std::vector<std::string> lines;
    bool primaryStarted = false;

private:
    struct Primary;
    struct Secondary;
};

}  // namespace testing_support
