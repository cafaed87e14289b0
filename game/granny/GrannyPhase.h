// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "game/granny/Granny.h"

namespace game {

// What the granny is doing, named once: both behaviours keep their state in the flags their design names
// (chasingCat, catSpotted, lookout, chased, aimed, ...), and her phase follows from them and her mood. Tests,
// --dump ("phase") and the F3 debug view read this one value.
enum class GrannyPhase : int {
    WaitingForTutorial = 0,  // story, calm, the tutorial not done: she stands where the scene put her
    Routine = 1,             // calm: chair, window, couch
    FrozenAlert = 2,         // story, angry before the tutorial is done: angry face and speed, no steps
    Investigating = 3,       // walks to the noise, looking
    LookingOut = 4,          // looks around at the noise
    Chasing = 5,             // follows the cat she saw
    Aiming = 6,              // sandbox: within reach, turning to strike (the story's catch takes no frame)
    Striking = 7,            // sandbox: the pan swings
    Caught = 8,              // story: she has the cat; the cut scene takes over
    FistThreat = 9,          // the chase ran out: she shakes her fist at the cat until she calms down
    KnockedOut = 10,         // sandbox: she lies as a ragdoll
    Kind = 11,               // story, the scene's start mood Kind: kind face, nothing else
};

// The phase names as --dump writes them, in enum order.
const std::vector<std::string>& GrannyPhaseNames();
const std::string& GrannyPhaseName(GrannyPhase phase);

// What her phase follows from: her working mood and her flags.
struct GrannyPhaseInputs {
    GrannyMood mood = GrannyMood::Normal;
    bool tutorialComplete = true;  // story: the house's tutorial is done (the sandbox has none)
    bool knockout = false;         // sandbox: she lies as a ragdoll
    bool catches = false;          // her final move is a catch (story), not the pan's strike (sandbox)
    bool chasingCat = false;
    bool catSpotted = false;
    bool lookout = false;
    bool chased = false;
    bool aimed = false;
};

// The one rule from mood and flags to phase, for both behaviours. A granny made angry with no alert running
// stands as in the fist threat.
GrannyPhase PhaseOf(const GrannyPhaseInputs& in);

}  // namespace game
