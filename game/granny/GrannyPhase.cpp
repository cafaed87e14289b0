// SPDX-License-Identifier: MIT
#include "game/granny/GrannyPhase.h"

namespace game {

// Gives each phase its printed name and works out the single phase that her mood and flags add up
// to. A name is looked up by the enum's number, so the list must keep the enum's order, and a
// number past its end throws. PhaseOf reads nothing but its argument; its first matching test
// decides.
const std::vector<std::string>& GrannyPhaseNames() {
    static const std::vector<std::string> names = {
        "WaitingForTutorial", "Routine", "FrozenAlert", "Investigating", "LookingOut", "Chasing", "Aiming",
        "Striking",           "Caught",  "FistThreat",  "KnockedOut",    "Kind"};
    return names;
}

const std::string& GrannyPhaseName(GrannyPhase phase) {
    return GrannyPhaseNames().at(static_cast<std::size_t>(phase));
}

GrannyPhase PhaseOf(const GrannyPhaseInputs& in) {
    if (in.knockout) return GrannyPhase::KnockedOut;
    switch (in.mood) {
        case GrannyMood::Kind:
            return GrannyPhase::Kind;
        case GrannyMood::Normal:
            return in.tutorialComplete ? GrannyPhase::Routine : GrannyPhase::WaitingForTutorial;
        case GrannyMood::Angry:
            break;
    }
    // Until the tutorial is done her alert stands still, whatever it was.
    if (!in.tutorialComplete) return GrannyPhase::FrozenAlert;
    // chased is tested before chasingCat and catSpotted because those can still be set: with all
    // three true and aimed false, the answer is Aiming, not Chasing.
    if (in.chased && in.aimed) return in.catches ? GrannyPhase::Caught : GrannyPhase::Striking;
    if (in.chased) return GrannyPhase::Aiming;
    if (!in.chasingCat) return GrannyPhase::FistThreat;
    if (in.catSpotted) return GrannyPhase::Chasing;
    return in.lookout ? GrannyPhase::LookingOut : GrannyPhase::Investigating;
}

}  // namespace game
